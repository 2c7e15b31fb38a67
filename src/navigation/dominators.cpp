#include "navigation/dominators.h"

#include <utility>

#include "navigation/known_warps.h"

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
    for (int x = 1; x <= n + 1; ++x) edges.start[x] += edges.start[x - 1];
    edges.items.resize(static_cast<std::size_t>(edges.start[n + 1]));
    std::vector<int> fill(edges.start.begin(), edges.start.end() - 1);
    eachEdge([&](int from, int to) { edges.items[fill[from]++] = to; });
}

// Postorder of a depth-first walk from root, without recursion: sectors by postorder number.
std::vector<int> Postorder(const PackedEdges& edges, int root, int n) {
    std::vector<int> byOrder;
    std::vector<bool> seen(n + 1, false);
    std::vector<std::pair<int, int>> stack;   // sector, next edge
    stack.emplace_back(root, edges.start[root]);
    seen[root] = true;
    while (!stack.empty()) {
        auto [s, e] = stack.back();
        if (e < edges.start[s + 1]) {
            ++stack.back().second;
            int t = edges.items[e];
            if (!seen[t]) {
                seen[t] = true;
                stack.emplace_back(t, edges.start[t]);
            }
        } else {
            byOrder.push_back(s);
            stack.pop_back();
        }
    }
    return byOrder;
}

}  // namespace

// The iterative algorithm of Cooper, Harvey and Kennedy: immediate dominators refined in reverse
// postorder until nothing changes; on graphs of this size it settles in a few passes.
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

    const std::vector<int> byOrder = Postorder(out, root, n);
    std::vector<int> order(n + 1, -1);   // postorder number by sector
    for (int i = 0; i < static_cast<int>(byOrder.size()); ++i) order[byOrder[i]] = i;

    std::vector<int> dom(n + 1, -1);   // immediate dominator by sector, as a postorder number
    const int rootOrder = order[root];
    dom[root] = rootOrder;
    auto intersect = [&](int a, int b) {
        while (a != b) {
            while (a < b) a = dom[byOrder[a]];
            while (b < a) b = dom[byOrder[b]];
        }
        return a;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = rootOrder - 1; i >= 0; --i) {
            int x = byOrder[i];
            int candidate = -1;
            for (int e = in.start[x]; e < in.start[x + 1]; ++e) {
                int p = in.items[e];
                if (dom[p] < 0) continue;
                candidate = candidate < 0 ? order[p] : intersect(order[p], candidate);
            }
            if (dom[x] != candidate) {
                dom[x] = candidate;
                changed = true;
            }
        }
    }

    // Preorder and postorder numbers of the tree make a dominance test two comparisons.
    PackedEdges children{std::vector<int>(n + 2, 0), {}};
    for (int s = 1; s <= n; ++s) {
        if (dom[s] < 0) continue;
        idom_[s] = static_cast<int16_t>(byOrder[dom[s]]);
        if (s != root) ++children.start[idom_[s] + 1];
    }
    PackEdges(children, n, [&](auto add) {
        for (int s = 1; s <= n; ++s)
            if (dom[s] >= 0 && s != root) add(idom_[s], s);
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
            post_[s] = postCount++;
            stack.pop_back();
        }
    }
}

}  // namespace corvane
