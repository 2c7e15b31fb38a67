/*
 * Runs sub-menus as a loop of draw, read and handle, and writes the headings above them.
 */
#include "ui/menu.h"

#include <cctype>

#include "ui/prompts.h"

namespace corvane {

// The mask keeps the argument in the range toupper accepts, even for a negative key.
char UpperKey(int key) { return static_cast<char>(std::toupper(key & 0xFF)); }

void WriteMenuHeading(Console& con, std::string_view title, std::string_view heading) {
    con.SetColour(DosColour::LightRed);
    con.ClearWindow();
    WriteCentered(con, title);
    con.WriteLine();
    con.SetColour(DosColour::LightBlue);
    con.WriteLine();
    WriteCentered(con, heading);
}

void RunSubMenu(App& app, const std::function<void()>& draw, const std::function<bool(char key)>& handle) {
    for (bool more = true; more;) {
        draw();
        // A pending quit skips the read, so nested menus unwind without waiting for another key.
        const int key = app.con.QuitRequested() ? KeyInterrupt : app.con.ReadKey();
        app.MenuKey = key == KeyInterrupt ? 'Q' : UpperKey(key);
        more = handle(app.MenuKey);
    }
    app.MenuKey = 0;
}

}  // namespace corvane
