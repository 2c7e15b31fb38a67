/*
 * Writes what is known of a sector as coloured lines. CompleteSectorDisplay asks for a number and
 * hands it to ShowSectorDetail, which turns away a sector that is outside the universe or
 * unexplored, and otherwise writes the warp line, the port section and the notices in that order.
 * The last two draw on one SectorFacts, while WritePortLine and WriteWarpLine read the universe's
 * tables themselves and so can serve a listing alone. Both end their line and leave the colour at
 * light gray.
 */
#include "ui/sector_lines.h"

#include <optional>
#include <string>

#include "navigation/sector_facts.h"
#include "ui/sector_fields.h"

namespace corvane {

namespace {

std::string Number(int value) { return std::to_string(value); }

void WriteFactLines(Console& con, const std::vector<FactLine>& lines) {
    for (const FactLine& line : lines) {
        con.SetColour(line.colour);
        con.WriteLine(line.text);
    }
}

void WritePortSection(App& app, const SectorFacts& facts) {
    Console& con = app.con;
    const std::string s = Number(facts.sector);
    con.SetColour(DosColour::Cyan);
    // A portClass of 0 stands for no port at all, not for the class 0 ports of the status panel,
    // which the port table holds as class 10.
    if (facts.portClass == 0) {
        con.WriteLine("Sector " + s + " does not have a port.");
        return;
    }
    con.SetColour(DosColour::LightGray);
    con.WriteLine("Port in " + s + " is class " + Number(facts.portClass) + " (" + PortClassName(facts.portClass) +
                  ").");
    WritePortLine(app, facts.sector);
    WriteFactLines(con, BustLines(facts));
}

}  // namespace

void WritePortLine(App& app, int s) {
    Console& con = app.con;
    const Universe& u = app.u;
    // IsSector goes first, so the busted-port lookup runs only for a number inside the universe.
    con.SetColour(u.IsSector(s) && IsBustedPort(u, s) ? DosColour::White : DosColour::LightGray);
    con.Write("Port ");
    WriteSector(app, s);
    con.Write(": ");
    // A sector outside the universe has nothing to show: the header alone.
    if (u.IsSector(s)) {
        const PortRecord& port = u.PortTable[s];
        for (int p = 1; p <= ProductCount; ++p) {
            // The sign picks the colour: an amount of -500 is green, while 0 and 500 are cyan.
            con.SetColour(port.Amount[p] < 0 ? DosColour::Green : DosColour::Cyan);
            con.Write(ProductLetters[p]);
            con.Write(": ");
            con.WriteNumber(port.Amount[p], 5);
            con.Write(" (");
            con.WriteNumber(port.Percent[p], 3);
            con.Write("%), ");
        }
        con.SetColour(DosColour::LightRed);
        con.Write("D: ");
        con.WriteNumber(app.search.DistanceTable[s]);
        con.SetColour(DosColour::Yellow);
        // The sign separates two kinds of fighters: 100 adds " F", -100 adds " f", and 0 adds
        // nothing.
        int fighters = u.SectorStatusTable[s].Fighters;
        if (fighters > 0) con.Write(" F");
        if (fighters < 0) con.Write(" f");
    }
    con.WriteLine();
    con.SetColour(DosColour::LightGray);
}

void WriteWarpLine(App& app, int s) {
    Console& con = app.con;
    const Universe& u = app.u;
    // The opening words take the colour the caller left, unlike in WritePortLine, so
    // ShowSectorDetail sets light gray before the call.
    con.Write("Sector ");
    WriteSector(app, s);
    con.Write(" has outgoing warps to: ");
    if (u.IsSector(s)) {
        const WarpList& warps = u.WarpTable[s];
        // Warps are stored from index 1, so the count is itself the last index.
        for (int k = 1; k <= WarpCount(warps); ++k) {
            int w = warps.Warp[k];
            con.SetColour(IsExploredWarp(u, w) ? DosColour::LightCyan : DosColour::LightRed);
            con.WriteNumber(w);
            con.Write(' ');
        }
    }
    con.WriteLine();
    con.SetColour(DosColour::LightGray);
}

void ShowSectorDetail(App& app, int s) {
    Console& con = app.con;
    const Universe& u = app.u;
    con.SetColour(DosColour::LightGray);
    con.ClearWindow();
    con.WriteLine("Detailed display for sector " + Number(s) + ".");
    con.SetColour(DosColour::LightRed);
    // The order of the branches matters: IsExplored is asked only about a sector already known to
    // be in the universe.
    if (!u.IsSector(s)) {
        con.WriteLine();
        con.WriteLine("Sectors are numbered 1 to " + Number(u.SectorCount) + ".");
    } else if (!IsExplored(u, s)) {
        con.WriteLine();
        con.WriteLine("Sector " + Number(s) + " has not been explored.");
    } else {
        con.SetColour(DosColour::LightCyan);
        con.WriteLine();
        con.WriteLine("Warp Information");
        con.SetColour(DosColour::LightGray);
        WriteWarpLine(app, s);
        con.SetColour(DosColour::LightMagenta);
        con.WriteLine();
        con.WriteLine("Port Information");
        // Gathered once, for the port section and the notices alike, and only after both checks
        // above have passed.
        const SectorFacts facts = FindSectorFacts(u, app.search.DistanceTable, s);
        WritePortSection(app, facts);
        con.SetColour(DosColour::Yellow);
        con.WriteLine();
        WriteFactLines(con, NoticeLines(facts));
    }
    con.SetColour(DosColour::LightGray);
}

void CompleteSectorDisplay(App& app, EnterPrompt closing) {
    app.con.WriteLine();
    std::optional<int16_t> sector = ReadSectorOrEscape(app, "What sector would you like detailed info about?  ");
    if (!sector) return;   // ESC while typing: back to the menu
    ShowSectorDetail(app, *sector);
    app.con.WriteLine();
    PressEnterToContinue(app.con, closing);
}

}  // namespace corvane
