/*
 * Paints a finished layout onto a surface. The two entry points, for a sector map and a path map,
 * fill a MapLayout and pass it to DrawMap, which draws the lines and then the discs of placed
 * sectors. The surface's current colour is shared state: each drawing step sets the one it needs
 * and leaves another behind, so no step should count on what it finds.
 */
#include "maps/map_drawing.h"

#include "core/known_warps.h"

namespace corvane {

void PrepareMapSurface(Surface& surface) {
    surface.Reset();
    surface.SetTextJustify(HJustify::Center, VJustify::Center);
    surface.SetColour(DosColour::White);
}

std::vector<bool> LaneSectors(const Universe& u) {
    // One extra element lets a sector number serve directly as index; element 0 stays false.
    std::vector<bool> lanes(static_cast<std::size_t>(u.SectorCount) + 1, false);
    for (const LaneRow& row : u.SpaceLaneTable) {
        for (int16_t s : row) {
            if (u.IsSector(s)) lanes[static_cast<std::size_t>(s)] = true;
        }
    }
    return lanes;
}

void DrawWarpLine(Surface& surface, const Universe& u, const MapLayout& layout, const std::vector<bool>& lanes,
                  int a, int b) {
    auto onLane = [&](int s) { return u.IsSector(s) && static_cast<std::size_t>(s) < lanes.size() && lanes[static_cast<std::size_t>(s)]; };
    // Only the two ends are tested, so a warp between sectors of different lanes is also drawn in
    // the lane colour.
    surface.SetColour(onLane(a) && onLane(b) ? LaneLineColour : PlainLineColour);
    const MapPoint pa = layout.MapPosition[a];
    const MapPoint pb = layout.MapPosition[b];
    surface.Line(pa.X, pa.Y, pb.X, pb.Y);
    surface.SetColour(DosColour::White);
}

// A zero count adds no letter: fighters 500, armid mines -3 and limpet mines 0 give "Fm".
std::string MarkString(const SectorStatus& status) {
    std::string marks;
    auto mark = [&marks](int count, char confirmed, char older) {
        if (count > 0) marks += confirmed;
        if (count < 0) marks += older;
    };
    mark(status.Fighters, 'F', 'f');
    mark(status.ArmidMines, 'M', 'm');
    mark(status.LimpetMines, 'L', 'l');
    return marks;
}

// The class number is also the disc's fill colour in DrawSectorNode, so this picks text that
// contrasts with that fill.
int DiscTextColour(int portClass) {
    switch (portClass) {
        case 3: case 7: case 9: case 10: return ColourNumber(DosColour::Black);
        default: return ColourNumber(DosColour::White);
    }
}

void DrawSectorNode(Surface& surface, const Universe& u, const MapLayout& layout, int s) {
    const MapPoint p = layout.MapPosition[s];
    const int portClass = u.PortTable[s].PortClass;
    const int warpCount = KnownWarpCount(u, s);
    surface.SetColour(DosColour::White);
    if (warpCount >= 1) {
        surface.Circle(p.X, p.Y, DiscRadius);
        // The fill stops only at white, so the circle must be drawn in white first; the blue or
        // grey line ends inside it are painted over. The text has to follow, or the fill would
        // cover it.
        surface.FloodFill(p.X, p.Y, portClass, ColourNumber(DosColour::White));
    }
    if (warpCount == 1) surface.Circle(p.X, p.Y, DeadEndRingRadius);
    surface.SetColour(DiscTextColour(portClass));
    surface.OutTextXY(p.X, p.Y, std::to_string(s));
    const int h = surface.TextHeight("A");
    // Text is centred on its point, so with a height of 8 the marks sit 9 pixels above the number
    // and the class name 9 below.
    const std::string marks = MarkString(u.SectorStatusTable[s]);
    if (!marks.empty()) surface.OutTextXY(p.X, p.Y - h - 1, marks);
    if (portClass != 0) surface.OutTextXY(p.X, p.Y + h + 1, PortClassName(portClass));
    surface.SetColour(DosColour::LightGray);
}

// A warp known in both directions is reported twice, once from each end.
void ForEachMapLine(const Universe& u, const MapLayout& layout, const std::function<void(int, int)>& line) {
    for (int s = 1; s <= u.SectorCount; ++s) {
        if (!layout.Placed(s)) continue;
        const int count = KnownWarpCount(u, s);
        for (int k = 1; k <= count; ++k) {
            const int w = KnownWarp(u, s, k);
            if (w != 0 && layout.Placed(w)) line(s, w);
        }
    }
}

void DrawMap(Surface& surface, const Universe& u, const MapLayout& layout) {
    const std::vector<bool> lanes = LaneSectors(u);
    ForEachMapLine(u, layout, [&](int s, int w) { DrawWarpLine(surface, u, layout, lanes, s, w); });
    for (int s = 1; s <= u.SectorCount; ++s) {
        if (layout.Placed(s)) DrawSectorNode(surface, u, layout, s);
    }
}

Status DrawSectorMap(Surface& surface, const Universe& u, int centre, int depth) {
    MapLayout layout;
    // The reason is asked for only when the layout refused.
    if (!LayoutSectorMap(u, centre, depth, surface.MaxX(), surface.MaxY(), layout)) {
        // A centre that is no sector also fails the layout but passes this check; the layout is
        // then empty, so nothing is drawn and the result is Ok.
        Status check = CheckSectorMapDepth(u, centre, depth);
        if (!check) return check;
    }
    DrawMap(surface, u, layout);
    return Status::Ok();
}

void DrawPathMap(Surface& surface, const Universe& u, const MapRoute& route) {
    MapLayout layout;
    LayoutPathMap(u, route, surface.MaxX(), surface.MaxY(), layout);
    DrawMap(surface, u, layout);
    // Empty when the whole route is shown; otherwise the line explains why only the start sector,
    // if any, appears.
    const std::string noRoute = PathMapLine(route, surface.MaxX());
    if (!noRoute.empty()) {
        surface.SetColour(DosColour::White);
        surface.OutTextXY(surface.MaxX() / 2, surface.TextHeight("A"), noRoute);
        surface.SetColour(DosColour::LightGray);
    }
}

}  // namespace corvane
