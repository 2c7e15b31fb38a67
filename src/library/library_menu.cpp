// The library's menus and screens. They only write lines: the texts are in library_texts.h, the
// column layout in library_layout.h.

#include "library/library_menu.h"

#include <cctype>
#include <string>
#include <vector>

#include "ui/prompts.h"
#include "library/library_layout.h"
#include "library/library_texts.h"

namespace corvane {

namespace {

using library::MenuText;
using library::PlanetClassSheet;

constexpr const char* EnterPrompt = "Press [ENTER] to continue.";

void DrawMenu(Console& con, const MenuText& menu) {
    con.SetColor(12);
    con.ClearWindow();
    WriteCentered(con, menu.title);
    con.WriteLine();
    con.SetColor(7);
    for (const auto& group : menu.groups) {
        con.WriteLine();
        for (std::string_view line : group) WriteCentered(con, line);
    }
    con.WriteLine();
}

// The key of a menu; the screen it opens starts on a cleared screen with its title colour.
char ReadMenuKey(App& app) {
    app.MenuKey = static_cast<char>(std::toupper(app.con.ReadKey() & 0xFF));
    app.con.ClearWindow();
    app.con.SetColor(12);
    return app.MenuKey;
}

void WriteTitle(Console& con, std::string_view title) {
    con.SetColor(12);
    con.WriteLine(title);
    con.WriteLine();
    con.SetColor(7);
}

void WriteLines(Console& con, const auto& lines) {
    for (const auto& line : lines) con.WriteLine(line);
}

// The closing prompt of an information screen, written without a line end.
void EndScreen(Console& con, std::string_view prompt = EnterPrompt) {
    con.WriteLine();
    con.Write(prompt);
    WaitForEnter(con);
}

void PlanetClassScreen(App& app, const PlanetClassSheet& sheet) {
    WriteTitle(app.con, sheet.title);
    WriteLines(app.con, library::PlanetClassLines(sheet));
    EndScreen(app.con);
}

// The one screen whose prompt ends its line.
void GeneralNotesScreen(App& app) {
    Console& con = app.con;
    WriteTitle(con, "General Notes for Planet Building");
    bool first = true;
    for (const auto& paragraph : library::GeneralNotes()) {
        if (!first) con.WriteLine();
        first = false;
        WriteLines(con, paragraph);
    }
    con.WriteLine();
    con.WriteLine(EnterPrompt);
    WaitForEnter(con);
}

void ShipScreens(App& app, const library::ShipSheet& sheet) {
    bool first = true;
    for (const std::vector<std::string>& page : library::ShipPages(sheet)) {
        if (!first) {
            app.con.SetColor(12);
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
    app.con.SetWindow(1, 1, 80, 25);
    for (;;) {
        DrawMenu(app.con, library::LibraryMenuText());
        const char key = ReadMenuKey(app);
        if (key == 'Q') break;
        switch (key) {
            case 'C': PlanetUpgradeMenu(app); break;
            case 'F': FerrengiShipScreen(app); break;
            case 'P': PortClassScreen(app); break;
            case 'S': FederalShipScreens(app); break;
            default: break;
        }
    }
    app.MenuKey = 0;
    app.con.SetWindow(1, 1, 80, 21);
}

void PlanetUpgradeMenu(App& app) {
    for (;;) {
        DrawMenu(app.con, library::PlanetUpgradeMenuText());
        const char key = ReadMenuKey(app);
        if (key == 'Q') break;
        if (key == 'G') GeneralNotesScreen(app);
        else if (const PlanetClassSheet* sheet = library::FindPlanetClassSheet(key)) PlanetClassScreen(app, *sheet);
    }
    app.MenuKey = 0;
}

void FerrengiShipScreen(App& app) { ShipScreens(app, library::FerrengiShips()); }

void FederalShipScreens(App& app) { ShipScreens(app, library::FederalShips()); }

void PortClassScreen(App& app) {
    WriteTitle(app.con, "Trading Port Classifications");
    WriteLines(app.con, library::PortClassLines());
    EndScreen(app.con, "Press [ENTER] to continue");
}

}  // namespace corvane
