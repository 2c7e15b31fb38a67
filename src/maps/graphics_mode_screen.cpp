/*
 * Runs the display side of a map, from detecting the adapter to returning to text. GraphicsDriver
 * carries the state: zero means not yet detected, and a later value picks a pixel surface, text
 * cells or no map. The surface lives in app.MapScreen from OpenMapScreen until CloseMapScreen.
 */
#include "maps/graphics_mode_screen.h"

#include <stdexcept>

namespace corvane {

namespace {

// The longest line the wait after the failure report takes in; the rest is ignored like the line.
constexpr int IgnoredLineLength = 255;

// Typed keys have nowhere to echo on a map; only ENTER counts.
void WaitForEnter(Console& con) {
    for (int key = con.ReadKey(); key != KeyEnter && key != '\n'; key = con.ReadKey()) {
    }
}

}  // namespace

void DetectGraphics(App& app) {
    Console& con = app.con;
    app.GraphicsDriver = con.StartGraphics();
    if (app.GraphicsDriver == GraphicsAdapter::Ega || app.GraphicsDriver == GraphicsAdapter::Vga ||
        app.GraphicsDriver == GraphicsAdapter::TextCells)
        return;

    // From here on detection has failed; the flag is cleared before the report, which waits for
    // the user.
    app.GraphicsEnabled = false;
    con.WriteLine("Disabled Graphics because Corvane ");
    switch (app.GraphicsDriver) {
        case GraphicsAdapter::NotFound: con.WriteLine("Cannot Detect a Graphics Card."); break;
        case GraphicsAdapter::InvalidDriver: con.WriteLine("Cannot find a valid Driver"); break;
        case GraphicsAdapter::NoMemory: con.WriteLine("Cannot find sufficient memory to load Graphics Driver."); break;
        default:
            // A positive value is an adapter that was found but has no map mode here; other codes
            // get no reason line, only the prompt.
            if (app.GraphicsDriver > 0) con.WriteLine("Cannot find a compatible Graphics Card found.");
            break;
    }
    con.Write("Press [ENTER] to continue.");
    con.ReadLine(IgnoredLineLength);
}

bool OpenMapScreen(App& app) {
    // A failure code is not zero, so a failed detection is not repeated or reported again.
    if (app.GraphicsDriver == 0) DetectGraphics(app);
    int height = 0;
    if (app.GraphicsDriver == GraphicsAdapter::Vga) height = 480;
    else if (app.GraphicsDriver == GraphicsAdapter::Ega) height = 350;
    else return TextMapMode(app);
    app.MapScreen.emplace(640, height);
    app.MapScreen->SetTextJustify(HJustify::Center, VJustify::Center);
    app.MapScreen->SetColour(DosColour::White);
    return true;
}

Surface& MapSurface(App& app) {
    // In text map mode OpenMapScreen returns true without a surface, so a caller that skips the
    // TextMapMode test ends up here.
    if (!app.MapScreen) throw std::logic_error("MapSurface: no map screen is open");
    return *app.MapScreen;
}

void CloseMapScreen(App& app) {
    Surface& surface = MapSurface(app);
    // With this justification the given point is the text's bottom-right corner, so the prompt
    // ends exactly at the screen's edge.
    surface.SetTextJustify(HJustify::Right, VJustify::Bottom);
    surface.OutTextXY(surface.MaxX(), surface.MaxY(), MapEnterPrompt);
    app.con.ShowPicture(surface);
    WaitForEnter(app.con);
    app.con.RemovePicture();
    app.MapScreen.reset();
}

bool TextMapMode(const App& app) { return app.GraphicsDriver == GraphicsAdapter::TextCells; }

void ShowTextMapUntilEnter(App& app, const TextMapRenderer& render) {
    app.con.ShowTextMap(render);
    WaitForEnter(app.con);
    app.con.RemoveTextMap();
}

}  // namespace corvane
