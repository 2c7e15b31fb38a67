/*
 * Writes what is known of one sector to the console, each kind of news in its own colour.
 * CompleteSectorDisplay asks for a number and passes it to ShowSectorDetail, which turns away
 * numbers outside the universe and unexplored sectors before the sections read the tables. The
 * one-line port and warp summaries can also be called alone, so they check the sector themselves.
 * Distances come from app.search.DistanceTable as it stands, so it must be filled from the current
 * sector beforehand.
 */
#include "navigation/sector_detail_screen.h"

#include <optional>
#include <string>

#include "platform/clock.h"
#include "ui/sector_fields.h"

namespace corvane {

namespace {

std::string Number(int value) { return std::to_string(value); }

bool IsBusted(const Universe& u, int sector) {
    for (const BustRecord& bust : u.BustTable)
        if (bust.Sector == sector) return true;
    return false;
}

bool OnSpaceLane(const Universe& u, int sector) {
    for (const LaneRow& row : u.SpaceLaneTable)
        for (int16_t s : row)
            if (s == sector) return true;
    return false;
}

// A damaged date may carry a month outside 1..12; it gets no name rather than a bad index.
const char* MonthName(int month) { return month >= 1 && month <= 12 ? MonthNames[month] : "???"; }

// Needs a sector inside the universe, as the port record is read without a check.
void WritePortSection(App& app, int s) {
    Console& con = app.con;
    const Universe& u = app.u;
    const PortRecord& port = u.PortTable[s];
    con.SetColor(3);
    // Class 0 means no port; the function ends here, so no bust lines are written either.
    if (port.PortClass == 0) {
        con.WriteLine("Sector " + Number(s) + " does not have a port.");
        return;
    }
    con.SetColor(7);
    con.WriteLine("Port in " + Number(s) + " is class " + Number(port.PortClass) + " (" +
                  PortClassName(port.PortClass) + ").");
    WritePortLine(app, s);
    con.SetColor(15);
    for (const BustRecord& bust : u.BustTable) {
        // A sector may stand in the bust table more than once; each entry gets its own line with
        // its own date.
        if (bust.Sector != s) continue;
        DateTime date = UnpackDosDateTime(bust.BustDate);
        con.WriteLine(std::string("You were busted at this port on ") + MonthName(date.month) + " " +
                      Number(date.day) + ", " + Number(date.year) + ".");
    }
}

// Each colour is set before its test, whether or not a line follows, so a notice does not inherit
// the colour of the one above. Needs a sector inside the universe.
void WriteNotices(App& app, int s) {
    Console& con = app.con;
    const Universe& u = app.u;
    const SectorStatus& status = u.SectorStatusTable[s];

    con.SetColor(14);
    con.WriteLine();
    // The flag gives at most one of the next two lines: this one needs a sector above
    // LastFederationSector, the other one at or below it. Above it, a port class of StargateClass
    // or more also silences the line.
    if (status.EnemyFlag == 1 && u.PortTable[s].PortClass < StargateClass && s > LastFederationSector)
        con.WriteLine("This sector is a likely place for enemy fighters.");
    if (status.EnemyFlag == 1 && s <= LastFederationSector) con.WriteLine("This sector has a port, but no CIM data found in last import");

    con.SetColor(11);
    if (WarpCount(u, s) == 1) con.WriteLine("This sector is a dead end.");

    con.SetColor(10);
    for (const BackDoorEntry& door : u.BackDoorList)
        if (door.ToSector == s) con.WriteLine("This sector has a back door from " + Number(door.FromSector) + ".");

    con.SetColor(12);
    // Only positive counts get a line here; a negative fighter count shows up just as the small f
    // of WritePortLine.
    if (status.Fighters > 0) con.WriteLine("This sector has " + Number(status.Fighters) + " deployed fighters.");
    if (status.ArmidMines > 0) con.WriteLine("This sector has " + Number(status.ArmidMines) + " deployed Armid mines.");
    if (status.LimpetMines > 0)
        con.WriteLine("This sector has " + Number(status.LimpetMines) + " deployed Limpet mines.");

    con.SetColor(9);
    if (OnSpaceLane(u, s)) con.WriteLine("This sector lies on a Major Space Lane.");

    con.SetColor(13);
    con.WriteLine("This sector is " + Number(app.search.DistanceTable[s]) + " sectors from your current position.");
    con.SetColor(10);
    for (const PlanetRecord& planet : u.PlanetTable)
        if (planet.Sector == s)
            con.WriteLine("The planet " + planet.Name + " (L" + Number(planet.CitadelLevel) +
                          " citadel) is in this sector.");
}

}  // namespace

void WritePortLine(App& app, int s) {
    Console& con = app.con;
    const Universe& u = app.u;
    con.SetColor(u.IsSector(s) && IsBusted(u, s) ? 15 : 7);
    con.Write("Port ");
    WriteSector(app, s);
    con.Write(": ");
    // A sector outside the universe has nothing to show: the header alone.
    if (u.IsSector(s)) {
        const PortRecord& port = u.PortTable[s];
        for (int p = 1; p <= ProductCount; ++p) {
            // A negative amount means the port buys the product: -500 is written in colour 2, 500
            // in colour 3.
            con.SetColor(port.Amount[p] < 0 ? 2 : 3);
            con.Write(ProductLetters[p]);
            con.Write(": ");
            con.WriteNumber(port.Amount[p], 5);
            con.Write(" (");
            con.WriteNumber(port.Percent[p], 3);
            con.Write("%), ");
        }
        con.SetColor(12);
        con.Write("D: ");
        con.WriteNumber(app.search.DistanceTable[s]);
        con.SetColor(14);
        // A positive count was confirmed by the last import and gives F, a negative one is older
        // knowledge and gives f; 0 writes nothing.
        int fighters = u.SectorStatusTable[s].Fighters;
        if (fighters > 0) con.Write(" F");
        if (fighters < 0) con.Write(" f");
    }
    con.WriteLine();
    con.SetColor(7);
}

void WriteWarpLine(App& app, int s) {
    Console& con = app.con;
    const Universe& u = app.u;
    con.Write("Sector ");
    WriteSector(app, s);
    con.Write(" has outgoing warps to: ");
    if (u.IsSector(s)) {
        const WarpList& warps = u.WarpTable[s];
        for (int k = 1; k <= WarpCount(warps); ++k) {
            // IsSector must be tested first, since w is used as an index right after it; a warp of
            // 0 stops there and is written in colour 12.
            int w = warps.Warp[k];
            // A hole or a damaged warp is shown as it is stored, as unexplored, and never followed.
            bool explored = u.IsSector(w) && u.WarpTable[w].Warp[1] != 0;
            con.SetColor(explored ? 11 : 12);
            con.WriteNumber(w);
            con.Write(' ');
        }
    }
    con.WriteLine();
    con.SetColor(7);
}

void ShowSectorDetail(App& app, int s) {
    Console& con = app.con;
    const Universe& u = app.u;
    con.SetColor(7);
    con.ClearWindow();
    con.WriteLine("Detailed display for sector " + Number(s) + ".");
    con.SetColor(12);
    // The range test comes before IsExplored, so that a number outside the universe is not looked
    // up in the tables.
    if (!u.IsSector(s)) {
        con.WriteLine();
        con.WriteLine("Sectors are numbered 1 to " + Number(u.SectorCount) + ".");
    } else if (!IsExplored(u, s)) {
        con.WriteLine();
        con.WriteLine("Sector " + Number(s) + " has not been explored.");
    } else {
        con.SetColor(11);
        con.WriteLine();
        con.WriteLine("Warp Information");
        con.SetColor(7);
        WriteWarpLine(app, s);
        con.SetColor(13);
        con.WriteLine();
        con.WriteLine("Port Information");
        WritePortSection(app, s);
        WriteNotices(app, s);
    }
    con.SetColor(7);
}

// The caller chooses the style of the final prompt, which is skipped after ESC.
void CompleteSectorDisplay(App& app, EnterPrompt closing) {
    app.con.WriteLine();
    std::optional<int16_t> sector = ReadSectorOrEscape(app, "What sector would you like detailed info about?  ");
    if (!sector) return;   // ESC while typing: back to the menu
    ShowSectorDetail(app, *sector);
    app.con.WriteLine();
    PressEnterToContinue(app.con, closing);
}

}  // namespace corvane
