#pragma once
// Breadth-first search over the warp graph, and the shortest-route trace built on it.
//
// Distances in a hop table: 0 for the start sector, 1..251 warps, 255 unreachable. A sector first
// reached from one at distance 251 counts from 1 again, as the original tables did; every analysis
// that reads these tables relies on exactly these values.

#include <array>
#include <cstdint>

#include "core/table.h"
#include "core/universe.h"

namespace corvane {

using SectorTable = Table<int16_t, MaxSectors>;
using PathList = Table<int16_t, MaxSectors>;

constexpr int16_t Unreachable = 255;

// What a trace needs to know of one of its ends.
struct RouteEnd {
    int sector = 0;
    SectorTable hops;      // the search from it
    SectorTable toHere;    // true distances to it over the reversed warps, -1: cannot reach it
    int farthest = 0;      // the largest distance in hops (251 may be a wrapped one)
};

// Work space of the traces, kept with the search tables so a trace allocates nothing.
struct TraceScratch {
    SectorTable toTarget;                                   // true distance to the destination, or -1
    std::array<int32_t, MaxSectors + 2> reverseStart{};     // reversed warps, packed by target
    std::array<int32_t, MaxSectors + 2> reverseFill{};
    std::array<int16_t, MaxSectors * MaxWarps> reverseFrom{};
    std::array<int16_t, MaxSectors + 1> queue{};            // one spare slot for the branch-free append
    RouteEnd start, end;
};

struct SearchTables {
    SectorTable HopTable;        // result of the last search
    SectorTable DistanceTable;   // distances from the current sector
    TraceScratch trace;
};

// Fills hops[1..SectorCount] with the distances from start (1 <= start <= SectorCount).
// Warps outside 1..SectorCount are never followed. Allocates nothing.
void SearchFrom(const Universe& u, int start, SectorTable& hops);

// One shortest route: path[1] = from, path[D+1] = to, zeros elsewhere; where routes tie, each step
// takes the lowest-numbered next sector. An unreachable destination gives D = 255 with only
// path[1] and path[256] set. Leaves hops in an unspecified state.
void TracePath(const Universe& u, int from, int to, PathList& path, SectorTable& hops, TraceScratch& scratch);

inline void TracePath(const Universe& u, SearchTables& tables, int from, int to, PathList& path) {
    TracePath(u, from, to, path, tables.HopTable, tables.trace);
}

// True distances from every sector to target over the reversed warps, into scratch.toTarget
// (-1: cannot reach it). Unwrapped: WrappedDistance turns one into a hop-table value.
void DistancesTo(const Universe& u, int target, TraceScratch& scratch);

// The parts of TracePath, for callers that trace between the same sectors more than once: the
// reversed warps (into scratch, used by ReverseDistances and PrepareRouteEnd until the warps
// change), the true distances to a sector over them, one end prepared, and the trace between two
// prepared ends, which gives what TracePath gives (of the destination it reads only sector and
// toHere).
void ReverseWarps(const Universe& u, TraceScratch& scratch);
void ReverseDistances(const Universe& u, int target, TraceScratch& scratch, SectorTable& out);
void PrepareRouteEnd(const Universe& u, int sector, TraceScratch& scratch, RouteEnd& end);
void TraceBetween(const Universe& u, const RouteEnd& from, const RouteEnd& to, PathList& path, SectorTable& hops);

// Search from the current sector and keep the result as the distance table.
void RefreshDistances(const Universe& u, SearchTables& tables);

// The hop-table value of a sector whose true distance is d (d >= 0), with the 251 wrap.
inline int16_t WrappedDistance(int d) { return static_cast<int16_t>(d == 0 ? 0 : (d - 1) % 251 + 1); }

}  // namespace corvane
