#pragma once
// The two route questions as plain results: the transwarp shortcut through a fighter sector, and
// the ports near each sector of a route. The screens in routes.h show them.

#include <vector>

#include "core/search.h"
#include "core/universe.h"

namespace corvane {

struct TranswarpRoute {
    int distance = Unreachable;   // hop-table distance begin -> destination
    int via = 0;                  // the fighter sector to jump to; 0 when none shortens anything
    int viaHops = 0;              // hop-table distance begin -> via
    int total = Unreachable;      // viaHops + the distance via -> destination
};

// Among the sectors with confirmed fighters (Fighters > 0), the one with the smallest
// begin -> via -> destination sum below 255, the lowest-numbered on a tie. Hop-table values are
// used as they are, with their 251 wrap. Leaves HopTable holding the search from the last
// fighter sector (from begin when there is none), as a search per fighter sector would.
TranswarpRoute FindTranswarpRoute(const Universe& u, SearchTables& tables, int begin, int destination);

// One shortest route into path (see TracePath); returns its distance D, 255 when the destination
// cannot be reached.
int TraceRoute(const Universe& u, SearchTables& tables, int begin, int destination, PathList& path);

// One shortest route by true distances, every sector of it from begin to destination; empty when
// the destination cannot be reached or a sector is outside the universe. Where routes tie each
// step takes the lowest-numbered next sector, as TraceRoute does, so up to 251 warps the two give
// the same route; past that TraceRoute's wrapped distances skip, and this one does not.
std::vector<int> TraceWholeRoute(const Universe& u, SearchTables& tables, int begin, int destination);

struct NearbyPort {
    int sector = 0;
    int hops = 0;
};

struct PathColumn {
    int sector = 0;                  // the route sector heading the column
    std::vector<NearbyPort> ports;   // ascending by sector, HopTable[s] <= cover and a port
};

// The columns of page j: route positions 6j+1 .. 6j+6 that hold a sector. Searches from each.
std::vector<PathColumn> NearestPortsPage(const Universe& u, SearchTables& tables, const PathList& path,
                                         int page, int cover);

}  // namespace corvane
