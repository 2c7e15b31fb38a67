#pragma once
// Where the sectors of a map go: the radial layout of the sector map around its centre, and the
// left-to-right layout of the path map. Pure arithmetic on the database; nothing is drawn here.

#include <cstdint>
#include <string>
#include <vector>

#include "core/search.h"
#include "core/status.h"
#include "core/table.h"
#include "core/universe.h"

namespace corvane {

struct MapPoint {
    int16_t X = 0;
    int16_t Y = 0;
};

// One drawing's positions. A sector whose X is 0 has no place on the map.
struct MapLayout {
    Table<MapPoint, MaxSectors> MapPosition;
    int16_t MapDepth = 0;

    bool Placed(int s) const { return MapPosition[s].X != 0; }
    void Clear() { MapPosition.Fill(MapPoint{}); }
};

// The radial layout visits every walk of up to MapDepth warps that does not step straight back,
// so its cost grows exponentially with the depth. A map needing more laid-out sectors than this
// is refused instead of hanging the program.
constexpr long SectorMapWorkLimit = 250000;

// The number of sectors the radial layout of this depth lays out (one per RadialLayout call),
// counting no further than limit + 1. Needs no screen size: the walk does not depend on positions.
long SectorMapWork(const Universe& u, int centre, int depth, long limit = SectorMapWorkLimit);

// OK for a depth the sector map can draw: at least 1, and within the work limit.
Status CheckSectorMapDepth(const Universe& u, int centre, int depth);

// Places the neighbours of s (already placed) and, while d >= 2, lays them out in turn, depth
// first. Span and start are angles in radians. Walks iteratively, so a deep map cannot exhaust
// the stack. Returns false, with the layout incomplete, after more than workLimit calls.
bool RadialLayout(const Universe& u, MapLayout& layout, int maxY, int s, int d, int parent, double span,
                  double start, long workLimit = SectorMapWorkLimit);

// The whole sector map layout: the centre in the middle of a maxX x maxY screen, then the fan.
// False when the depth is refused by CheckSectorMapDepth.
bool LayoutSectorMap(const Universe& u, int centre, int depth, int maxX, int maxY, MapLayout& layout);

// A route for the path map: its sectors from the start to the destination; reachable false when
// the destination does not exist or cannot be reached, and then only the start sector is in it.
struct MapRoute {
    std::vector<int> sectors;
    bool reachable = true;
    int destination = 0;
};

// Traces one shortest route (leaving HopTable as the trace leaves it).
MapRoute TraceMapRoute(const Universe& u, SearchTables& tables, int from, int to);

// Whether the route's sectors get columns of their own across a screen maxX wide: a route of
// about 160 sectors or more would put them all in one.
bool PathMapFits(const MapRoute& route, int maxX);

// The route across the middle of the screen, and the side exits of its junctions above and below.
// An unreachable route, or one that does not fit, shows its start sector alone, without side exits.
void LayoutPathMap(const Universe& u, const MapRoute& route, int maxX, int maxY, MapLayout& layout);

// "No route to sector D." for a route that cannot be drawn; empty for one that can.
std::string NoRouteLine(const MapRoute& route);
// The line at the top of the path map: NoRouteLine, or "The route to sector D is too long to
// draw." for a route that does not fit; empty when the map shows the whole route.
std::string PathMapLine(const MapRoute& route, int maxX);

}  // namespace corvane
