/*
 * Answers route questions as plain data, with nothing drawn. Each function runs searches into the
 * caller's SearchTables and copies out what it needs, because the next search overwrites those
 * tables. FindTranswarpRoute weighs each fighter sector as a stop on the way, the two trace
 * functions give one shortest route, and NearestPortsPage collects the ports around six route
 * positions at a time.
 */
#include "navigation/route_analysis.h"

namespace corvane {

TranswarpRoute FindTranswarpRoute(const Universe& u, SearchTables& tables, int begin, int destination) {
    TranswarpRoute route;
    if (!u.IsSector(begin) || !u.IsSector(destination)) return route;
    SectorTable& hops = tables.HopTable;
    SearchFrom(u, begin, hops);
    route.distance = hops[destination];

    // A search from each fighter sector is read only at the destination, and that value is the
    // wrapped true distance to it: one search over the reversed warps gives them all.
    DistancesTo(u, destination, tables.trace);
    const SectorTable& toTarget = tables.trace.toTarget;
    int best = Unreachable, lastFighter = 0;
    for (int s = 1; s <= u.SectorCount; ++s) {
        if (u.SectorStatusTable[s].Fighters <= 0) continue;
        lastFighter = s;
        int onward = toTarget[s] < 0 ? Unreachable : WrappedDistance(toTarget[s]);
        int d = hops[s] + onward;
        // Starting from Unreachable and comparing strictly drops any sum of 255 or more and keeps
        // the lowest sector on a tie. With 4 hops to the fighters and 3 onward, d is 7.
        if (d < best) {
            best = d;
            route.via = s;
            route.viaHops = hops[s];
        }
    }
    route.total = best;
    if (lastFighter != 0) SearchFrom(u, lastFighter, hops);
    return route;
}

int TraceRoute(const Universe& u, SearchTables& tables, int begin, int destination, PathList& path) {
    // The scan below takes any nonzero entry as part of the route, so positions past its end must
    // be zero. With positions 1 to 4 filled it returns 3.
    path.Fill(0);
    if (!u.IsSector(begin) || !u.IsSector(destination)) return Unreachable;
    TracePath(u, tables, begin, destination, path);
    // The destination holds the last filled position, D + 1.
    int last = path.Capacity;
    while (last > 1 && path[last] == 0) --last;
    return last - 1;
}

std::vector<int> TraceWholeRoute(const Universe& u, SearchTables& tables, int begin, int destination) {
    if (!u.IsSector(begin) || !u.IsSector(destination)) return {};
    DistancesTo(u, destination, tables.trace);
    const SectorTable& toTarget = tables.trace.toTarget;
    if (toTarget[begin] < 0) return {};
    std::vector<int> route = {begin};
    for (int at = begin; at != destination;) {
        int step = 0;
        for (int k = 1; k <= MaxWarps; ++k) {
            const int t = u.WarpTable[at].Warp[k];
            // Any sector short of the destination has a neighbour one warp nearer, so a step is
            // always found and the loop ends after toTarget[begin] steps.
            if (u.IsSector(t) && toTarget[t] == toTarget[at] - 1 && (step == 0 || t < step)) step = t;
        }
        route.push_back(step);
        at = step;
    }
    return route;
}

std::vector<PathColumn> NearestPortsPage(const Universe& u, SearchTables& tables, const PathList& path,
                                         int page, int cover) {
    std::vector<PathColumn> columns;
    // Page 0 covers positions 1 to 6 and page 2 covers 13 to 18.
    for (int k = 6 * page + 1; k <= 6 * page + 6 && k <= path.Capacity; ++k) {
        int sector = path[k];
        if (!u.IsSector(sector)) continue;
        PathColumn column;
        column.sector = sector;
        SearchFrom(u, sector, tables.HopTable);
        for (int s = 1; s <= u.SectorCount; ++s)
            if (tables.HopTable[s] <= cover && u.PortTable[s].PortClass > 0)
                column.ports.push_back(NearbyPort{s, tables.HopTable[s]});
        columns.push_back(std::move(column));
    }
    return columns;
}

}  // namespace corvane
