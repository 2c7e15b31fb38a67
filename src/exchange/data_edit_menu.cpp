/*
 * Lets the user change warps, planets and ports by hand, one dialog per menu key.
 * DirectDataEditMenu clears the window and runs the dialog for the key; the dialog asks for its
 * sector or planet name, then for the new values, and writes them into the universe in app. Each
 * dialog returns false when ESC ended it and true otherwise, and that result alone decides whether
 * the universe is marked as changed.
 */
#include "exchange/data_edit_menu.h"

#include <cstdint>
#include <string>

#include "exchange/port_edit.h"
#include "ui/menu.h"
#include "ui/prompts.h"
#include "ui/sector_fields.h"
#include "ui/sector_lines.h"

namespace corvane {

namespace {

void ShowDataEditMenu(Console& con) {
    WriteMenuHeading(con, "Direct Data Edit Functions Menu",
                     "Sector Data                  Port Editing             ");
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    WriteCentered(con, "(1) Change Sector Warps    (6) Change Port Class      ");
    WriteCentered(con, "                           (7) Change Port Quantities ");
    WriteCentered(con, "                           (8) Change Port Percentages");
    con.SetColour(DosColour::LightBlue);
    con.WriteLine();
    WriteCentered(con, "Planet Data                                           ");
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    WriteCentered(con, "(3) Change Population / Citadel Level                 ");
    con.WriteLine();
    WriteCentered(con, "(Q)uit to Main Menu                                   ");
    con.WriteLine();
}

// ReadNumber until the value lies in first..last; a value outside gets the reason on its own line
// and the prompt again. Nothing outside the range is ever stored. nullopt on ESC.
std::optional<int16_t> ReadInRange(App& app, std::string_view prompt, int first, int last, std::string_view reason) {
    for (;;) {
        app.con.Write(prompt);
        const std::optional<int16_t> value = ReadNumberOrEscape(app);
        // The test for no value comes first: it hands ESC back as nullopt and keeps the range test
        // from reading an empty optional.
        if (!value || (*value >= first && *value <= last)) return value;
        app.con.WriteLine(reason);
    }
}

// Each dialog edits a copy and stores it once every prompt is answered: ESC at any prompt leaves
// the data as it was, and returns false.

// What a product's value may be: its range and the line that asks again outside it.
struct ProductRange {
    int first, last;
    std::string_view reason;
};
// Any amount; a percentage the game can show, which the CIM export writes in its three columns.
constexpr ProductRange AnyAmount{INT16_MIN, INT16_MAX, {}};
// Both ends are accepted: 0 and 100 are stored, while 101 or -1 brings the reason and the prompt
// again.
constexpr ProductRange Percentages{0, 100, "Percentages are 0 to 100."};

// Per product: its current value, then the new one.
bool EditProducts(App& app, Table<int16_t, ProductCount>& values, std::string_view unit, std::string_view prompt,
                  const ProductRange& range) {
    Console& con = app.con;
    // Answers collect in this copy, so the caller's table stays whole until the last one is in.
    Table<int16_t, ProductCount> edited = values;
    for (int k = 1; k <= ProductCount; ++k) {
        con.WriteLine();
        con.Write("Port is currently has:  ");
        // Slot k has not been overwritten yet, so this still shows the stored value.
        con.WriteNumber(edited[k]);
        con.Write(unit);
        con.WriteLine(ProductNames[k]);
        const std::optional<int16_t> value = ReadInRange(app, prompt, range.first, range.last, range.reason);
        if (!value) return false;
        edited[k] = *value;
    }
    // Reached only after all three products are answered; ESC at the third also drops the first
    // two.
    values = edited;
    return true;
}

// Walks through all six warp slots of one sector in order, showing each old target before asking
// for the new one. Slots are kept as entered and not closed up: 5, 0, 9, 0, 0, 0 is stored that
// way, and WarpCount then gives 3.
bool ChangeSectorWarps(App& app) {
    Console& con = app.con;
    Universe& u = app.u;
    WriteListingTitle(con, "Sector Editing");
    const std::optional<int16_t> sector = ReadSectorOrEscape(app, "Enter the sector to change the warps of:  ");
    if (!sector) return false;
    const int s = *sector;
    con.WriteLine();
    con.WriteLine("Enter a sector number of 0 for no warp.");
    con.WriteLine();
    WriteWarpLine(app, s);
    // Kept in a local string because ReadInRange takes only a view of it, which must stay valid
    // through every pass of the loop.
    const std::string reason = "Warps lead to sectors 1 to " + std::to_string(u.SectorCount) + ", or 0 for none.";
    WarpList edited = u.WarpTable[s];
    for (int i = 1; i <= MaxWarps; ++i) {
        con.WriteLine();
        con.Write("Warp ");
        con.WriteNumber(i, 4);
        con.Write(" from sector ");
        con.WriteNumber(s);
        con.Write(" goes to:  ");
        WriteSector(app, edited.Warp[i]);
        con.WriteLine();
        // The range starts at 0, not 1, because 0 marks an empty slot; the upper end is this
        // universe's sector count, not MaxSectors.
        const std::optional<int16_t> warp = ReadInRange(app, "Enter the new warp:  ", 0, u.SectorCount, reason);
        if (!warp) return false;
        edited.Warp[i] = *warp;
    }
    // Replaces the six warps in one step, so the sector never holds a mix of old and new ones.
    u.WarpTable[s] = edited;
    return true;
}

// Finds planets by exact name, upper and lower case being different, and asks for sector,
// colonists and citadel level of each match. Planets sharing a name are asked about one after the
// other, in table order. The whole table is copied first, so ESC at a later planet also drops the
// answers given for an earlier one.
bool ChangePlanet(App& app) {
    Console& con = app.con;
    WriteListingTitle(con, "Planet Editing");
    con.Write("Enter the name of the planet to change:  ");
    const std::optional<std::string> typed = ReadLineOrEscape(con, 255);
    if (!typed) return false;
    // Stored names have at most 20 characters, so a longer entry is cut to that length before it
    // is compared.
    const std::string name = typed->substr(0, MaxPlanetNameLength);
    // A cleared slot has an empty name, so an empty entry would match the free slots and ask for
    // values for each of them. Returning true makes this count as answered, not as ESC.
    if (name.empty()) return true;
    auto edited = app.u.PlanetTable;
    for (PlanetRecord& planet : edited) {
        if (planet.Name != name) continue;
        con.WriteLine();
        // Pairs each prompt with the address of the field it fills. The addresses point into the
        // copied table, so the universe is untouched while the prompts run.
        for (auto [prompt, field] : {std::pair{"What sector is this planet it?  ", &planet.Sector},
                                     std::pair{"How many thousands of colonists are there?  ", &planet.Colonists},
                                     std::pair{"What level is the citadel?  ", &planet.CitadelLevel}}) {
            con.Write(prompt);
            const std::optional<int16_t> value = ReadNumberOrEscape(app);
            if (!value) return false;
            *field = *value;
        }
    }
    // When no planet had the name, the copy is still equal to the table and storing it alters
    // nothing.
    app.u.PlanetTable = edited;
    return true;
}

// The first step shared by the three port dialogs; what names the value to be changed in the
// prompt. ESC comes back as nullopt.
std::optional<int16_t> ReadPortSector(App& app, std::string_view what) {
    WriteListingTitle(app.con, "Port Editing");
    return ReadSectorOrEscape(app, "Enter the sector of the port to change the " + std::string(what) + " of:  ");
}

// Needs no copy of the record: there is one value to ask for, and the port is not touched until
// that answer has passed the range check.
bool ChangePortClass(App& app) {
    Console& con = app.con;
    const std::optional<int16_t> sector = ReadPortSector(app, "class");
    if (!sector) return false;
    PortRecord& port = app.u.PortTable[*sector];
    con.WriteLine();
    con.Write("Port is currently class:  ");
    con.WriteNumber(port.PortClass);
    con.WriteLine();
    const std::optional<int16_t> portClass =
        ReadInRange(app, "Enter the new class:  ", 0, LastPortClass, "Port classes are 0 to 10.");
    if (!portClass) return false;
    SetPortClass(port, *portClass);
    return true;
}

bool ChangePortQuantities(App& app) {
    Console& con = app.con;
    const std::optional<int16_t> sector = ReadPortSector(app, "quantities");
    if (!sector) return false;
    PortRecord& port = app.u.PortTable[*sector];
    // Class 0 means no port, so there are no amounts to edit; the user is sent to the class
    // dialog, where a non-zero class creates one. This path returns true and so counts as
    // answered.
    if (port.PortClass == 0) {
        con.WriteLine("There is no port in that sector.  To add one, change");
        con.WriteLine("the class to a non-zero number");
        con.WriteLine();
        PressEnterToContinue(con);
        return true;
    }
    con.WriteLine("Enter negative if buying, positive if selling.");
    // EditProducts writes Amount only on success, so ClassFromQuantities runs on three new amounts
    // and is skipped after ESC.
    if (!EditProducts(app, port.Amount, " of ", "Enter the new amount:  ", AnyAmount)) return false;
    ClassFromQuantities(port);
    return true;
}

bool ChangePortPercentages(App& app) {
    const std::optional<int16_t> sector = ReadPortSector(app, "percentages");
    if (!sector) return false;
    PortRecord& port = app.u.PortTable[*sector];
    // Without a port the dialog ends at once, with no message, and counts as answered.
    if (port.PortClass == 0) return true;
    return EditProducts(app, port.Percent, "% of ", "Enter the new percentage:  ", Percentages);
}

}  // namespace

// The key handler returns false for Q alone, before the window is cleared or anything is marked.
void DirectDataEditMenu(App& app) {
    Console& con = app.con;
    RunSubMenu(app, [&con] { ShowDataEditMenu(con); }, [&app, &con](char key) {
        if (key == 'Q') return false;
        con.SetColour(DosColour::LightRed);
        con.ClearWindow();
        bool answered = true;
        switch (key) {
            case '1': answered = ChangeSectorWarps(app); break;
            case '3': answered = ChangePlanet(app); break;
            case '6': answered = ChangePortClass(app); break;
            case '7': answered = ChangePortQuantities(app); break;
            case '8': answered = ChangePortPercentages(app); break;
            default: break;
        }
        // Every other key counts as an edit, as it always has; a dialog left by ESC does not.
        if (answered) app.ws.MarkChanged();
        return true;
    });
}

}  // namespace corvane
