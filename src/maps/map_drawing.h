#pragma once
// Drawing a laid-out map on a Surface: warp lines first, then the sector discs over their ends.
// The surface is expected as a map screen leaves it: cleared, colour 15, text centred both ways.

#include <functional>
#include <string>
#include <vector>

#include "core/search.h"
#include "core/status.h"
#include "core/universe.h"
#include "maps/map_layout.h"
#include "platform/dos_colours.h"
#include "platform/surface.h"

namespace corvane {

constexpr int DiscRadius = 17;
constexpr int DeadEndRingRadius = 19;
constexpr int LaneLineColour = ColourNumber(DosColour::LightBlue);
constexpr int PlainLineColour = ColourNumber(DosColour::LightGray);

// The drawing state a map starts from: cleared, colour 15, text centred both ways.
void PrepareMapSurface(Surface& surface);

// Which sectors stand anywhere in the space lane table, indexed by sector.
std::vector<bool> LaneSectors(const Universe& u);

// A line between two placed sectors: light blue when both are on major space lanes, else grey.
void DrawWarpLine(Surface& surface, const Universe& u, const MapLayout& layout, const std::vector<bool>& lanes,
                  int a, int b);

// The disc of a placed sector, filled with its port class's colour, with its number, marks and
// class name. Unexplored sectors get the text only.
void DrawSectorNode(Surface& surface, const Universe& u, const MapLayout& layout, int s);

// "F"/"f", "M"/"m", "L"/"l" for confirmed (positive) and older (negative) fighters and mines.
std::string MarkString(const SectorStatus& status);

// The colour of the text on a disc of this port class.
int DiscTextColour(int portClass);

// Calls line(s, w) for each warp of a placed sector s to a placed sector w: s ascending, then
// its warp slots in order.
void ForEachMapLine(const Universe& u, const MapLayout& layout, const std::function<void(int, int)>& line);

// Every line between placed sectors, then every placed sector's disc, both in ascending order.
void DrawMap(Surface& surface, const Universe& u, const MapLayout& layout);

// The sector map: lays out and draws on a prepared surface. An error (nothing drawn) for a
// depth CheckSectorMapDepth refuses.
Status DrawSectorMap(Surface& surface, const Universe& u, int centre, int depth);

// The path map of a traced route; an unreachable one shows its start and the no-route line.
void DrawPathMap(Surface& surface, const Universe& u, const MapRoute& route);

}  // namespace corvane
