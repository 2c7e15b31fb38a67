#include "navigation/search.h"

namespace corvane {

void SearchFrom(const Universe& u, int start, SectorTable& hops) {
    const int n = u.SectorCount;
    if (n < 1 || n > MaxSectors) return;
    if (start < 1 || start > n) TableIndexFault(start, n);

    // Raw pointers keep the inner loop free of range checks; every index is checked on entry.
    int16_t* hop = hops.items.data() - 1;
    const WarpList* warps = u.WarpTable.items.data() - 1;
    std::array<int16_t, MaxSectors + 1> queue;  // one spare slot for the branch-free append

    for (int s = 1; s <= n; ++s) hop[s] = 0;
    int head = 0, tail = 0;
    queue[tail++] = static_cast<int16_t>(start);
    hop[start] = 255;  // marks the start while the search runs
    const unsigned limit = static_cast<unsigned>(n);

    while (head != tail) {
        int s = queue[head++];
        int d = hop[s];
        if (d > 250) d = 0;
        const int16_t next = static_cast<int16_t>(d + 1);
        const int16_t* w = warps[s].Warp.items.data();
        for (int k = 0; k < MaxWarps; ++k) {
            int t = w[k];
            if (static_cast<unsigned>(t - 1) >= limit) continue;  // no warp, or outside 1..n
            // Whether a warp leads somewhere new is unpredictable, so decide it without a branch.
            bool fresh = hop[t] == 0;
            hop[t] = fresh ? next : hop[t];
            queue[tail] = static_cast<int16_t>(t);
            tail += fresh;
        }
    }
    for (int s = 1; s <= n; ++s) {
        if (hop[s] == 0)
            hop[s] = Unreachable;
        else if (hop[s] == 255)
            hop[s] = 0;
    }
}

void DistancesTo(const Universe& u, int target, TraceScratch& scratch) {
    const int n = u.SectorCount;
    auto& start = scratch.reverseStart;
    auto& from = scratch.reverseFrom;
    for (int t = 0; t <= n + 1; ++t) start[static_cast<std::size_t>(t)] = 0;
    for (int s = 1; s <= n; ++s)
        for (int k = 1; k <= MaxWarps; ++k) {
            int t = u.WarpTable[s].Warp[k];
            if (t > 0 && t <= n) ++start[static_cast<std::size_t>(t + 1)];
        }
    for (int t = 1; t <= n + 1; ++t) start[static_cast<std::size_t>(t)] += start[static_cast<std::size_t>(t - 1)];
    std::array<int32_t, MaxSectors + 2> fill = start;
    for (int s = 1; s <= n; ++s)
        for (int k = 1; k <= MaxWarps; ++k) {
            int t = u.WarpTable[s].Warp[k];
            if (t > 0 && t <= n) from[static_cast<std::size_t>(fill[static_cast<std::size_t>(t)]++)] = static_cast<int16_t>(s);
        }

    int16_t* dist = scratch.toTarget.items.data() - 1;
    for (int s = 1; s <= n; ++s) dist[s] = -1;
    int head = 0, tail = 0;
    scratch.queue[static_cast<std::size_t>(tail++)] = static_cast<int16_t>(target);
    dist[target] = 0;
    while (head != tail) {
        int t = scratch.queue[static_cast<std::size_t>(head++)];
        for (int i = start[static_cast<std::size_t>(t)]; i < start[static_cast<std::size_t>(t + 1)]; ++i) {
            int s = from[static_cast<std::size_t>(i)];
            if (dist[s] < 0) {
                dist[s] = static_cast<int16_t>(dist[t] + 1);
                scratch.queue[static_cast<std::size_t>(tail++)] = static_cast<int16_t>(s);
            }
        }
    }
}

void TracePath(const Universe& u, int from, int to, PathList& path, SectorTable& hops, TraceScratch& scratch) {
    const int n = u.SectorCount;
    path.Fill(0);
    path[1] = static_cast<int16_t>(from);
    SearchFrom(u, from, hops);
    scratch.work = hops;
    const int D = scratch.work[to];

    // Each candidate's search result is needed only at the destination: that value is the wrapped
    // true distance to it, which one reversed search gives for all candidates at once. The search
    // from the chosen sector is still run, because its ones name the next step's candidates.
    DistancesTo(u, to, scratch);
    for (int r = 1; r <= D; ++r) {
        const int want = D - r;
        for (int s = 1; s <= n; ++s) {
            if (scratch.work[s] != 1) continue;
            int d = scratch.toTarget[s];
            int16_t atTarget = d < 0 ? Unreachable : WrappedDistance(d);
            if (atTarget == want) {
                path[r + 1] = static_cast<int16_t>(s);
                SearchFrom(u, s, hops);
                scratch.work = hops;
                break;
            }
        }
    }
    path[D + 1] = static_cast<int16_t>(to);
}

void RefreshDistances(const Universe& u, SearchTables& tables) {
    SearchFrom(u, u.CurrentSector, tables.HopTable);
    tables.DistanceTable = tables.HopTable;
}

}  // namespace corvane
