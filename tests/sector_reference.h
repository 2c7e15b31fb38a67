#pragma once
// The Sector Functions analyses written the plain way, step by step as first described, to check
// the faster forms against and to measure them by.

#include <memory>
#include <vector>

#include "core/search.h"
#include "core/universe.h"
#include "literal_search.h"
#include "navigation/route_analysis.h"

namespace corvane::testing {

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
