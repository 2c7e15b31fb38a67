/*
 * Builds the dominator tree of the warp graph once, so that later dominance questions cost only
 * number comparisons. The constructor packs the known warps in both directions, numbers the
 * sectors reached from the root depth first, and derives immediate dominators from semidominators,
 * highest number first. It then walks the finished tree to give each sector its two order numbers.
 * The working arrays are indexed by preorder number, the member tables by sector, with byNumber
 * translating between them.
 */
#include "navigation/dominators.h"

#include <utility>

#include "core/known_warps.h"

namespace corvane {

namespace {

// Edges packed by source: the targets of x are items[start[x] .. start[x + 1]).
struct PackedEdges {
    std::vector<int> start;
    std::vector<int> items;
};

// From a count per source (in start[x + 1]) to offsets, then each edge put in place.
template <typename EachEdge>
void PackEdges(PackedEdges& edges, int n, EachEdge eachEdge) {
    // start needs n + 2 entries so that start[n + 1] closes the last source. Counts of 2 for
    // sector 1 and 3 for sector 2 become start[2] = 2 and start[3] = 5, so sector 2 owns items[2]
    // to items[4].
    for (int x = 1; x <= n + 1; ++x) edges.start[x] += edges.start[x - 1];
    edges.items.resize(static_cast<std::size_t>(edges.start[n + 1]));
    // A separate cursor per source moves while start stays intact. eachEdge must yield exactly the
    // edges that were counted, or a write lands in another source's range.
    std::vector<int> fill(edges.start.begin(), edges.start.end() - 1);
    eachEdge([&](int from, int to) { edges.items[fill[from]++] = to; });
}

// Depth-first preorder from root, without recursion: fills number (0 = not reached), the sectors
// by number (1-based) and each numbered sector's parent number in the walk.
void Preorder(const PackedEdges& edges, int root, std::vector<int>& number, std::vector<int>& byNumber,
              std::vector<int>& parent) {
    std::vector<std::pair<int, int>> stack;   // sector, next edge
    auto visit = [&](int s, int from) {
        byNumber.push_back(s);
        number[s] = static_cast<int>(byNumber.size()) - 1;
        parent.push_back(from);
        stack.emplace_back(s, edges.start[s]);
    };
    byNumber.push_back(0);
    parent.push_back(0);
    visit(root, 0);
    while (!stack.empty()) {
        // Copied, not referenced: visit pushes onto the stack and may move its storage.
        auto [s, e] = stack.back();
        if (e == edges.start[s + 1]) {
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
        int t = edges.items[e];
        if (number[t] == 0) visit(t, number[s]);
    }
}

}  // namespace

// Lengauer and Tarjan's algorithm with path compression: near-linear however deep the tree.
DominatorTree::DominatorTree(const Universe& u, int root) {
    const int n = u.SectorCount;
    if (!u.IsSector(root)) TableIndexFault(root, n);
    idom_.assign(n + 1, 0);
    pre_.assign(n + 1, -1);
    post_.assign(n + 1, -1);

    PackedEdges out{std::vector<int>(n + 2, 0), {}}, in{std::vector<int>(n + 2, 0), {}};
    for (int s = 1; s <= n; ++s)
        for (int k = 1; k <= MaxWarps; ++k)
            if (int t = KnownWarp(u, s, k)) {
                ++out.start[s + 1];
                ++in.start[t + 1];
            }
    auto eachWarp = [&](auto add) {
        for (int s = 1; s <= n; ++s)
            for (int k = 1; k <= MaxWarps; ++k)
                if (int t = KnownWarp(u, s, k)) add(s, t);
    };
    PackEdges(out, n, eachWarp);
    PackEdges(in, n, [&](auto add) { eachWarp([&](int s, int t) { add(t, s); }); });

    // From here on sectors are named by their preorder number 1..count.
    std::vector<int> number(n + 1, 0), byNumber, parent;
    Preorder(out, root, number, byNumber, parent);
    const int count = static_cast<int>(byNumber.size()) - 1;
    std::vector<int> semi(count + 1), label(count + 1), ancestor(count + 1, 0), dom(count + 1, 0);
    std::vector<int> bucketHead(count + 1, 0), bucketNext(count + 1, 0);
    for (int v = 1; v <= count; ++v) semi[v] = label[v] = v;

    std::vector<int> path;
    // Gives the vertex with the smallest semi on the linked path above v, the top of that path
    // excluded; an unlinked v answers for itself. Compression starts nearest the top, so each
    // ancestor is already shortened when the vertex below reads it.
    auto eval = [&](int v) {
        if (ancestor[v] == 0) return v;
        for (int x = v; ancestor[ancestor[x]] != 0; x = ancestor[x]) path.push_back(x);
        while (!path.empty()) {
            int x = path.back();
            path.pop_back();
            int a = ancestor[x];
            if (semi[label[a]] < semi[label[x]]) label[x] = label[a];
            ancestor[x] = ancestor[a];
        }
        return label[v];
    };
    for (int w = count; w >= 2; --w) {
        const int sector = byNumber[w];
        for (int e = in.start[sector]; e < in.start[sector + 1]; ++e) {
            int v = number[in.items[e]];
            // A source that the root never reaches lies on no route from it.
            if (v == 0) continue;
            int best = eval(v);
            if (semi[best] < semi[w]) semi[w] = semi[best];
        }
        // semi[w] is final here and smaller than w, so w waits in that vertex's bucket until the
        // path between them is linked.
        bucketNext[w] = bucketHead[semi[w]];
        bucketHead[semi[w]] = w;
        const int p = parent[w];
        ancestor[w] = p;
        for (int v = bucketHead[p]; v != 0; v = bucketNext[v]) {
            int best = eval(v);
            // A smaller semi on the path means v shares its dominator with best. That one may not
            // be known yet, so best is noted for the last pass to resolve.
            dom[v] = semi[best] < semi[v] ? best : p;
        }
        bucketHead[p] = 0;
    }
    // Ascending order matters: dom[w] is a smaller number, so its own entry is already final when
    // copied.
    for (int w = 2; w <= count; ++w)
        if (dom[w] != semi[w]) dom[w] = dom[dom[w]];
    dom[1] = 1;
    for (int w = 1; w <= count; ++w) idom_[byNumber[w]] = static_cast<int16_t>(byNumber[dom[w]]);

    // Preorder and postorder numbers of the tree make a dominance test two comparisons.
    PackedEdges children{std::vector<int>(n + 2, 0), {}};
    // The root is its own immediate dominator and is left out, or the walk below would enter it
    // again without end.
    for (int s = 1; s <= n; ++s)
        if (idom_[s] != 0 && s != root) ++children.start[idom_[s] + 1];
    PackEdges(children, n, [&](auto add) {
        for (int s = 1; s <= n; ++s)
            if (idom_[s] != 0 && s != root) add(idom_[s], s);
    });
    int preCount = 0, postCount = 0;
    std::vector<std::pair<int, int>> stack;   // sector, next child
    stack.emplace_back(root, children.start[root]);
    pre_[root] = preCount++;
    while (!stack.empty()) {
        auto [s, c] = stack.back();
        if (c < children.start[s + 1]) {
            ++stack.back().second;
            int child = children.items[c];
            pre_[child] = preCount++;
            stack.emplace_back(child, children.start[child]);
        } else {
            // In a chain 1, 2, 3 from root 1, pre_ is 0, 1, 2 and post_ is 2, 1, 0: a dominator's
            // numbers enclose those of the sectors below it.
            post_[s] = postCount++;
            stack.pop_back();
        }
    }
}

}  // namespace corvane
