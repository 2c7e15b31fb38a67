#pragma once
// The bracket around every map: into graphics mode, draw, wait for ENTER, back to text. The first
// map of a run finds out whether the display can show pictures at all; if not, it says why once
// and the maps are off for the rest of the run (App::GraphicsEnabled).
//
// A map calls OpenMapScreen; if true it draws on MapSurface and ends with CloseMapScreen, or, in
// TextMapMode (a display without pixels that shows the text map's characters), hands a drawing
// of the window's size to ShowTextMapUntilEnter instead. Tests
// pick the display with ScriptedConsole::SetGraphicsAdapter (GraphicsAdapter::Vga or Ega) and
// register the driver as start-up does (app.con.RegisterBuiltInGraphicsDriver()); the picture the
// user saw is ScriptedConsole::LastPicture().

#include <string_view>

#include "platform/surface.h"
#include "ui/app.h"

namespace corvane {

// What the map screen writes at its bottom-right corner.
constexpr std::string_view MapEnterPrompt = "Press [ENTER] to continue";

// Detects on the first call of the run (with its report on failure). True: MapSurface is a cleared
// surface of the mode's size (640 x 480 for VGA, 640 x 350 for EGA), colour 15, text centred both
// ways; or, in TextMapMode, there is no surface.
bool OpenMapScreen(App& app);

// The surface of the open map screen.
Surface& MapSurface(App& app);

// Writes "Press [ENTER] to continue" at the bottom-right corner in the current colour, shows the
// picture, waits for ENTER, removes it. The calling menu redraws the text screen.
void CloseMapScreen(App& app);

// The maps are drawn in text cells.
bool TextMapMode(const App& app);

// Shows the text map render draws for the window (again when the window changes size), waits for
// ENTER, takes it off. The calling menu redraws the text screen.
void ShowTextMapUntilEnter(App& app, const TextMapRenderer& render);

// Called by OpenMapScreen only: sets GraphicsDriver, and on failure turns the maps off and reports.
void DetectGraphics(App& app);

}  // namespace corvane
