// The library's menus and screens. They only write lines: the texts are in library_texts.h, the
// column layout in library_layout.h.

#include "library/library_menu.h"

#include <string>
#include <vector>

#include "library/library_layout.h"
#include "library/library_texts.h"
#include "ui/menu.h"
#include "ui/prompts.h"
#include "ui/windows.h"

namespace corvane {

namespace {

using library::MenuText;
using library::PlanetClassSheet;

// Each group brings its own empty line, so the menu texts need none between their groups.
void DrawMenu(Console& con, const MenuText& menu) {
    con.SetColour(DosColour::LightRed);
    con.ClearWindow();
    WriteCentered(con, menu.title);
    con.WriteLine();
    con.SetColour(DosColour::LightGray);
    for (const auto& group : menu.groups) {
        con.WriteLine();
        for (std::string_view line : group) WriteCentered(con, line);
    }
    con.WriteLine();
}

// After a key of a menu, Q included, the screen it opens starts cleared, in its title colour.
void ClearForScreen(Console& con) {
    con.ClearWindow();
    con.SetColour(DosColour::LightRed);
}

// Leaves the colour at light gray, so the lines written after a title need not set it.
void WriteTitle(Console& con, std::string_view title) {
    con.SetColour(DosColour::LightRed);
    con.WriteLine(title);
    con.WriteLine();
    con.SetColour(DosColour::LightGray);
}

// Takes any range whose elements WriteLine accepts: the strings built by the layout code as well
// as the fixed texts.
void WriteLines(Console& con, const auto& lines) {
    for (const auto& line : lines) con.WriteLine(line);
}

// The closing prompt of an information screen, after an empty line.
void EndScreen(Console& con, EnterPrompt form = EnterPrompt::Dot) {
    con.WriteLine();
    PressEnterToContinue(con, form);
}

// Does not clear the window itself; PlanetUpgradeMenu has done that before it calls.
void PlanetClassScreen(App& app, const PlanetClassSheet& sheet) {
    WriteTitle(app.con, sheet.title);
    WriteLines(app.con, library::PlanetClassLines(sheet));
    EndScreen(app.con);
}

// The one screen whose prompt ends its line.
void GeneralNotesScreen(App& app) {
    Console& con = app.con;
    WriteTitle(con, "General Notes for Planet Building");
    // The title already leaves an empty line below it, so one is written only between paragraphs.
    bool first = true;
    for (const auto& paragraph : library::GeneralNotes()) {
        if (!first) con.WriteLine();
        first = false;
        WriteLines(con, paragraph);
    }
    EndScreen(con, EnterPrompt::DotLine);
}

void ShipScreens(App& app, const library::ShipSheet& sheet) {
    bool first = true;
    for (const std::vector<std::string>& page : library::ShipPages(sheet)) {
        // The first page goes into the window that LibraryMenu cleared after the key. Later pages
        // must clear it themselves, once Enter was pressed on the page before.
        if (!first) {
            app.con.SetColour(DosColour::LightRed);
            app.con.ClearWindow();
        }
        first = false;
        WriteTitle(app.con, sheet.title);
        WriteLines(app.con, page);
        EndScreen(app.con);
    }
}

}  // namespace

void LibraryMenu(App& app) {
    // The larger window has to be set before the menu is first drawn. It stays for the screens and
    // the planet menu opened from here, and the main window returns only after RunSubMenu has
    // ended.
    app.con.SetWindow(WholeScreen);
    RunSubMenu(app, [&app] { DrawMenu(app.con, library::LibraryMenuText()); }, [&app](char key) {
        ClearForScreen(app.con);
        switch (key) {
            case 'C': PlanetUpgradeMenu(app); break;
            case 'F': FerrengiShipScreen(app); break;
            case 'P': PortClassScreen(app); break;
            case 'S': FederalShipScreens(app); break;
            // The one key that returns false, which ends the menu. An unknown key returns true and
            // opens nothing.
            case 'Q': return false;
            default: break;
        }
        return true;
    });
    app.con.SetWindow(MainWindow);
}

void PlanetUpgradeMenu(App& app) {
    // Sets no window of its own and so draws in the one it finds, the whole screen when it comes
    // from LibraryMenu.
    RunSubMenu(app, [&app] { DrawMenu(app.con, library::PlanetUpgradeMenuText()); }, [&app](char key) {
        ClearForScreen(app.con);
        // Q and G are settled before the lookup, so a class sheet with either key could not be
        // reached. A key without a sheet opens nothing and the menu goes on.
        if (key == 'Q') return false;
        if (key == 'G') GeneralNotesScreen(app);
        else if (const PlanetClassSheet* sheet = library::FindPlanetClassSheet(key)) PlanetClassScreen(app, *sheet);
        return true;
    });
}

// Like the other screens here, this counts on a cleared window: ShipScreens clears only from its
// second page on.
void FerrengiShipScreen(App& app) { ShipScreens(app, library::FerrengiShips()); }

void FederalShipScreens(App& app) { ShipScreens(app, library::FederalShips()); }

void PortClassScreen(App& app) {
    WriteTitle(app.con, "Trading Port Classifications");
    WriteLines(app.con, library::PortClassLines());
    EndScreen(app.con, EnterPrompt::Bare);
}

}  // namespace corvane
