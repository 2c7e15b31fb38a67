/*
 * Shows a sector map or a route map, choosing text cells or pixels once the map screen is open.
 * Text maps come from a callback given the window's columns and rows; pixel maps are drawn once,
 * then CloseMapScreen ends them.
 */
#include "maps/map_screen.h"

#include "maps/graphics_mode_screen.h"
#include "maps/map_drawing.h"
#include "maps/text_map.h"

namespace corvane {

void SectorMap(App& app, int centre, int depth) {
    if (!OpenMapScreen(app)) return;
    if (TextMapMode(app)) {
        // A refused depth needs no check here: SectorTextMap puts the reason on the map's top row
        // itself.
        ShowTextMapUntilEnter(app, [&app, centre, depth](int columns, int rows) {
            return SectorTextMap(app.u, centre, depth, columns, rows, MapEnterPrompt).frame;
        });
        return;
    }
    Surface& surface = MapSurface(app);
    Status drawn = DrawSectorMap(surface, app.u, centre, depth);
    if (!drawn) {
        surface.OutTextXY(surface.MaxX() / 2, surface.TextHeight("A"), drawn.message());
        surface.SetColour(DosColour::LightGray);
    }
    CloseMapScreen(app);
}

void PathMap(App& app, int from, int to) {
    // The trace runs while the text screen is still up.
    MapRoute route = TraceMapRoute(app.u, app.search, from, to);
    if (!OpenMapScreen(app)) return;
    if (TextMapMode(app)) {
        // Only the layout depends on columns and rows, so the callback reuses the one traced
        // route.
        ShowTextMapUntilEnter(app, [&app, &route](int columns, int rows) {
            return PathTextMap(app.u, route, columns, rows, MapEnterPrompt).frame;
        });
        return;
    }
    DrawPathMap(MapSurface(app), app.u, route);
    CloseMapScreen(app);
}

}  // namespace corvane
