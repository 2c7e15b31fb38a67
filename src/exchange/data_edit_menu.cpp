#include "exchange/data_edit_menu.h"

#include <string>

#include "exchange/port_edit.h"
#include "navigation/sector_detail_screen.h"
#include "ui/menu.h"
#include "ui/prompts.h"
#include "ui/sector_fields.h"

namespace corvane {

namespace {

void ShowDataEditMenu(Console& con) {
    WriteMenuHeading(con, "Direct Data Edit Functions Menu",
                     "Sector Data                  Port Editing             ");
    con.SetColor(7);
    con.WriteLine();
    WriteCentered(con, "(1) Change Sector Warps    (6) Change Port Class      ");
    WriteCentered(con, "                           (7) Change Port Quantities ");
    WriteCentered(con, "                           (8) Change Port Percentages");
    con.SetColor(9);
    con.WriteLine();
    WriteCentered(con, "Planet Data                                           ");
    con.SetColor(7);
    con.WriteLine();
    WriteCentered(con, "(3) Change Population / Citadel Level                 ");
    con.WriteLine();
    WriteCentered(con, "(Q)uit to Main Menu                                   ");
    con.WriteLine();
}

// ReadNumber until the value lies in first..last; a value outside gets the reason on its own line
// and the prompt again. Nothing outside the range is ever stored.
int16_t ReadInRange(App& app, std::string_view prompt, int first, int last, std::string_view reason) {
    for (;;) {
        app.con.Write(prompt);
        const int16_t value = ReadNumber(app);
        if (value >= first && value <= last) return value;
        app.con.WriteLine(reason);
    }
}

// Per product: its current value, then the new one straight into the table.
void EditProducts(App& app, Table<int16_t, ProductCount>& values, std::string_view unit, std::string_view prompt) {
    Console& con = app.con;
    for (int k = 1; k <= ProductCount; ++k) {
        con.WriteLine();
        con.Write("Port is currently has:  ");
        con.WriteNumber(values[k]);
        con.Write(unit);
        con.WriteLine(ProductNames[k]);
        con.Write(prompt);
        values[k] = ReadNumber(app);
    }
}

void ChangeSectorWarps(App& app) {
    Console& con = app.con;
    Universe& u = app.u;
    WriteListingTitle(con, "Sector Editing");
    const int s = ReadSector(app, "Enter the sector to change the warps of:  ");
    con.WriteLine();
    con.WriteLine("Enter a sector number of 0 for no warp.");
    con.WriteLine();
    WriteWarpLine(app, s);
    const std::string reason = "Warps lead to sectors 1 to " + std::to_string(u.SectorCount) + ", or 0 for none.";
    for (int i = 1; i <= MaxWarps; ++i) {
        con.WriteLine();
        con.Write("Warp ");
        con.WriteNumber(i, 4);
        con.Write(" from sector ");
        con.WriteNumber(s);
        con.Write(" goes to:  ");
        WriteSector(app, u.WarpTable[s].Warp[i]);
        con.WriteLine();
        u.WarpTable[s].Warp[i] = ReadInRange(app, "Enter the new warp:  ", 0, u.SectorCount, reason);
    }
}

void ChangePlanet(App& app) {
    Console& con = app.con;
    WriteListingTitle(con, "Planet Editing");
    con.Write("Enter the name of the planet to change:  ");
    const std::string name = con.ReadLine(255).substr(0, MaxPlanetNameLength);
    if (name.empty()) return;
    for (PlanetRecord& planet : app.u.PlanetTable) {
        if (planet.Name != name) continue;
        con.WriteLine();
        con.Write("What sector is this planet it?  ");
        planet.Sector = ReadNumber(app);
        con.Write("How many thousands of colonists are there?  ");
        planet.Colonists = ReadNumber(app);
        con.Write("What level is the citadel?  ");
        planet.CitadelLevel = ReadNumber(app);
    }
}

void ChangePortClass(App& app) {
    Console& con = app.con;
    WriteListingTitle(con, "Port Editing");
    PortRecord& port = app.u.PortTable[ReadSector(app, "Enter the sector of the port to change the class of:  ")];
    con.WriteLine();
    con.Write("Port is currently class:  ");
    con.WriteNumber(port.PortClass);
    con.WriteLine();
    const int portClass = ReadInRange(app, "Enter the new class:  ", 0, LastPortClass, "Port classes are 0 to 10.");
    SetPortClass(port, portClass);
}

void ChangePortQuantities(App& app) {
    Console& con = app.con;
    WriteListingTitle(con, "Port Editing");
    PortRecord& port = app.u.PortTable[ReadSector(app, "Enter the sector of the port to change the quantities of:  ")];
    if (port.PortClass == 0) {
        con.WriteLine("There is no port in that sector.  To add one, change");
        con.WriteLine("the class to a non-zero number");
        con.WriteLine();
        PressEnterToContinue(con);
        return;
    }
    con.WriteLine("Enter negative if buying, positive if selling.");
    EditProducts(app, port.Amount, " of ", "Enter the new amount:  ");
    ClassFromQuantities(port);
}

void ChangePortPercentages(App& app) {
    Console& con = app.con;
    WriteListingTitle(con, "Port Editing");
    PortRecord& port = app.u.PortTable[ReadSector(app, "Enter the sector of the port to change the percentages of:  ")];
    if (port.PortClass == 0) return;
    EditProducts(app, port.Percent, "% of ", "Enter the new percentage:  ");
}

}  // namespace

void DirectDataEditMenu(App& app) {
    Console& con = app.con;
    RunSubMenu(app, [&con] { ShowDataEditMenu(con); }, [&app, &con](char key) {
        if (key == 'Q') return false;
        app.ws.MarkChanged();
        con.SetColor(12);
        con.ClearWindow();
        switch (key) {
            case '1': ChangeSectorWarps(app); break;
            case '3': ChangePlanet(app); break;
            case '6': ChangePortClass(app); break;
            case '7': ChangePortQuantities(app); break;
            case '8': ChangePortPercentages(app); break;
            default: break;
        }
        return true;
    });
}

}  // namespace corvane
