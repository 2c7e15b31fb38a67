#include "core/search.h"

#include <algorithm>
#include <cstring>

namespace corvane {

void SearchFrom(const Universe& u, int start, SectorTable& hops) {
    const int n = u.SectorCount;
    if (n < 1 || n > MaxSectors) return;
    if (start < 1 || start > n) TableIndexFault(start, n);

    // The search runs on one byte per sector, the values the table will hold (0: not yet met,
    // 255: the start), so that it stays in the first-level cache. The queue is one level after
    // another, so a level's sectors all pass the same distance on.
    std::array<uint8_t, MaxSectors + 1 + MaxWarps> met;
    std::array<int16_t, MaxSectors + 1> queue;  // one spare slot for the branch-free append
    std::memset(met.data(), 0, static_cast<std::size_t>(n) + 1);
    const unsigned spare = static_cast<unsigned>(n) + 1;   // one slot per warp slot, so that they
    std::memset(met.data() + spare, 1, MaxWarps);          // do not wait for one another
    met[static_cast<std::size_t>(start)] = 255;
    const WarpList* warps = u.WarpTable.items.data() - 1;
    const unsigned limit = static_cast<unsigned>(n);
    uint8_t* seen = met.data();
    int16_t* q = queue.data();

    int head = 0, tail = 0;
    q[tail++] = static_cast<int16_t>(start);
    uint8_t next = 1;   // the distance given to the sectors the current level reaches
    while (head != tail) {
        for (const int levelEnd = tail; head < levelEnd; ++head) {
            const int16_t* w = warps[q[head]].Warp.items.data();
            for (int k = 0; k < MaxWarps; ++k) {
                // No warp, or one outside 1..n, goes to a spare slot of its own that is never new.
                // Whether a warp leads somewhere new is unpredictable, and so is where a sector's
                // warps end: both are decided without a branch.
                const unsigned warp = static_cast<unsigned>(w[k]);
                const unsigned t = warp - 1 < limit ? warp : spare + static_cast<unsigned>(k);
                const bool fresh = seen[t] == 0;
                seen[t] = fresh ? next : seen[t];
                q[tail] = static_cast<int16_t>(t);
                tail += fresh;
            }
        }
        next = next >= 251 ? 1 : static_cast<uint8_t>(next + 1);   // 251 warps, then 1 again
    }

    int16_t* hop = hops.items.data() - 1;
    for (int s = 1; s <= n; ++s) {
        const int value = seen[s];
        hop[s] = static_cast<int16_t>(value == 0 ? Unreachable : value == 255 ? 0 : value);
    }
}

void ReverseWarps(const Universe& u, TraceScratch& scratch) {
    const int n = u.SectorCount;
    int32_t* start = scratch.reverseStart.data();
    int16_t* from = scratch.reverseFrom.data();
    const WarpList* warps = u.WarpTable.items.data() - 1;
    const unsigned limit = static_cast<unsigned>(n);
    std::fill(start, start + n + 2, 0);
    for (int s = 1; s <= n; ++s)
        for (int k = 0; k < MaxWarps; ++k) {
            const unsigned t = static_cast<unsigned>(warps[s].Warp.items[static_cast<std::size_t>(k)]);
            if (t - 1 < limit) ++start[t + 1];
        }
    for (int t = 1; t <= n + 1; ++t) start[t] += start[t - 1];
    std::array<int32_t, MaxSectors + 2>& fill = scratch.reverseFill;
    std::copy(start, start + n + 2, fill.begin());
    for (int s = 1; s <= n; ++s)
        for (int k = 0; k < MaxWarps; ++k) {
            const unsigned t = static_cast<unsigned>(warps[s].Warp.items[static_cast<std::size_t>(k)]);
            if (t - 1 < limit) from[fill[t]++] = static_cast<int16_t>(s);
        }
}

void ReverseDistances(const Universe& u, int target, TraceScratch& scratch, SectorTable& out) {
    const int n = u.SectorCount;
    const int32_t* start = scratch.reverseStart.data();
    const int16_t* from = scratch.reverseFrom.data();
    int16_t* queue = scratch.queue.data();
    int16_t* dist = out.items.data() - 1;
    for (int s = 1; s <= n; ++s) dist[s] = -1;
    int head = 0, tail = 0;
    queue[tail++] = static_cast<int16_t>(target);
    dist[target] = 0;
    // One level after another, each new sector decided without a branch, as in SearchFrom.
    for (int16_t next = 1; head != tail; ++next) {
        for (const int levelEnd = tail; head < levelEnd; ++head) {
            const int t = queue[head];
            for (int i = start[t], end = start[t + 1]; i < end; ++i) {
                const int s = from[i];
                // Masks, all ones for a sector not yet met (-1): written as a condition, this
                // becomes an unpredictable branch.
                const int old = dist[s];
                const int fresh = old >> 15;
                dist[s] = static_cast<int16_t>((old & ~fresh) | (next & fresh));
                queue[tail] = static_cast<int16_t>(s);
                tail += fresh & 1;
            }
        }
    }
}

void DistancesTo(const Universe& u, int target, TraceScratch& scratch) {
    ReverseWarps(u, scratch);
    ReverseDistances(u, target, scratch, scratch.toTarget);
}

void PrepareRouteEnd(const Universe& u, int sector, TraceScratch& scratch, RouteEnd& end) {
    end.sector = sector;
    SearchFrom(u, sector, end.hops);
    end.farthest = 0;
    for (int s = 1; s <= u.SectorCount; ++s)
        if (end.hops[s] != Unreachable) end.farthest = std::max<int>(end.farthest, end.hops[s]);
    ReverseDistances(u, sector, scratch, end.toHere);
}

void TraceBetween(const Universe& u, const RouteEnd& from, const RouteEnd& to, PathList& path, SectorTable& hops) {
    const int n = u.SectorCount;
    path.Fill(0);
    path[1] = static_cast<int16_t>(from.sector);
    const int D = from.hops[to.sector];

    // A step takes the lowest-numbered sector whose search says 1 for it (one warp from the
    // sector the path reached) and D - r for the destination. The value at the destination is the
    // wrapped true distance to it, which the reversed search to the destination gives for every
    // candidate at once. The candidates are the sector's own warps, unless a search from it would
    // go past 251 warps and wrap: no sector is farther from it than the way back to the start and
    // on from there, which the reversed search to the start tells; only where that fails is the
    // search run.
    const auto atTarget = [&](int s) {
        const int d = to.toHere[s];
        return d < 0 ? Unreachable : WrappedDistance(d);
    };
    const bool startNeverWraps = from.farthest < 251;   // 251 may be a wrapped distance
    int at = from.sector;                 // the sector whose search names the candidates
    const SectorTable* searched = &from.hops;   // that search, when it has been run
    for (int r = 1; r <= D; ++r) {
        const int want = D - r;
        const int back = from.toHere[at];
        int step = 0;
        if (startNeverWraps && back >= 0 && back + from.farthest <= 251) {
            const WarpList& warps = u.WarpTable[at];
            for (int k = 1; k <= MaxWarps; ++k) {
                const int t = warps.Warp[k];
                if (t < 1 || t > n || t == at || (step != 0 && t > step)) continue;
                if (atTarget(t) == want) step = t;
            }
        } else {
            if (searched == nullptr) {
                SearchFrom(u, at, hops);
                searched = &hops;
            }
            for (int s = 1; s <= n && step == 0; ++s)
                if ((*searched)[s] == 1 && atTarget(s) == want) step = s;
        }
        if (step == 0) continue;   // no step: the position stays 0 and the candidates stay
        path[r + 1] = static_cast<int16_t>(step);
        at = step;
        searched = nullptr;
    }
    path[D + 1] = static_cast<int16_t>(to.sector);
}

void TracePath(const Universe& u, int from, int to, PathList& path, SectorTable& hops, TraceScratch& scratch) {
    ReverseWarps(u, scratch);
    PrepareRouteEnd(u, from, scratch, scratch.start);
    // Of the destination, a trace reads only the distances to it: its own search is not needed.
    scratch.end.sector = to;
    ReverseDistances(u, to, scratch, scratch.end.toHere);
    TraceBetween(u, scratch.start, scratch.end, path, hops);
}

void RefreshDistances(const Universe& u, SearchTables& tables) {
    SearchFrom(u, u.CurrentSector, tables.HopTable);
    tables.DistanceTable = tables.HopTable;
}

}  // namespace corvane
