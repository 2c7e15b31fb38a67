#pragma once
// The Sector Functions analyses written the plain way, step by step as first described, to check
// the faster forms against and to measure them by.

#include <memory>
#include <vector>

#include "core/universe.h"
#include "navigation/route_analysis.h"
#include "navigation/search.h"

namespace corvane::testing {

// The breadth-first search step by step, with its own queue circular over 1..SectorCount, 0 for a
// sector not yet met, 255 marking the start and a depth above 250 counting as 0 (the 251 wrap).
// Only a warp outside 1..SectorCount is passed over, as no analysis ever follows one.
inline void LiteralSearchFrom(const Universe& u, int start, SectorTable& hops) {
    const int n = u.SectorCount;
    auto slot = std::make_unique<Table<int16_t, MaxSectors>>();
    int head = 1, tail = 1;
    auto advance = [n](int& index) { index = index == n ? 1 : index + 1; };
    for (int s = 1; s <= n; ++s) hops[s] = 0;
    (*slot)[tail] = static_cast<int16_t>(start);
    advance(tail);
    hops[start] = 255;
    while (head != tail) {
        int s = (*slot)[head];
        advance(head);
        int d = hops[s];
        if (d > 250) d = 0;
        for (int k = 1; k <= MaxWarps; ++k) {
            int w = u.WarpTable[s].Warp[k];
            if (w > 0 && w <= n && hops[w] == 0) {
                (*slot)[tail] = static_cast<int16_t>(w);
                advance(tail);
                hops[w] = static_cast<int16_t>(d + 1);
            }
        }
    }
    for (int s = 1; s <= n; ++s) {
        if (hops[s] == 0)
            hops[s] = 255;
        else if (hops[s] == 255)
            hops[s] = 0;
    }
}

// For every unexplored sector, a scan of every known warp of every sector.
inline std::vector<int> ReferenceEtherProbeTargets(const Universe& u) {
    std::vector<int> targets;
    for (int s = 1; s <= u.SectorCount; ++s) {
        if (WarpCount(u, s) > 0) continue;
        bool found = false;
        for (int t = 1; t <= u.SectorCount; ++t)
            for (int k = 1; k <= WarpCount(u, t); ++k)
                if (u.WarpTable[t].Warp[k] == s) found = true;
        if (!found) targets.push_back(s);
    }
    return targets;
}

// A search from begin kept as T, then one search from every fighter sector.
inline TranswarpRoute ReferenceTranswarpRoute(const Universe& u, SearchTables& tables, int begin, int destination) {
    TranswarpRoute route;
    auto T = std::make_unique<SectorTable>();
    LiteralSearchFrom(u, begin, tables.HopTable);
    *T = tables.HopTable;
    route.distance = (*T)[destination];
    int best = 255;
    for (int s = 1; s <= u.SectorCount; ++s) {
        if (u.SectorStatusTable[s].Fighters <= 0) continue;
        LiteralSearchFrom(u, s, tables.HopTable);
        int d = (*T)[s] + tables.HopTable[destination];
        if (d < best) {
            best = d;
            route.via = s;
        }
    }
    if (route.via != 0) route.viaHops = (*T)[route.via];
    route.total = best;
    return route;
}

}  // namespace corvane::testing
