/*
 * Shows the Sector Functions menu and runs the function behind each key. Listings read straight
 * from the universe's tables are written here, while routes, maps, dead ends, floatsam and remote
 * sectors are handed on, some after prompts for their input. Where a route or map needs a known
 * starting point, ReadExploredSector asks for it and its 0 means cancelled; ESC at a prompt leads
 * back to the menu. Listings of open length go through a Pager, those of fixed length end with one
 * prompt for Enter.
 */
#include "navigation/sector_menu.h"

#include <string>

#include "maps/map_layout.h"
#include "maps/map_screen.h"
#include "navigation/big_ports.h"
#include "navigation/dead_ends_screen.h"
#include "navigation/floatsam_menu.h"
#include "navigation/routes_screen.h"
#include "navigation/sector_analysis.h"
#include "ui/menu.h"
#include "ui/pager.h"
#include "ui/panels.h"
#include "ui/prompts.h"
#include "ui/sector_fields.h"
#include "ui/sector_lines.h"

namespace corvane {

namespace {

// Trailing blanks pad the shorter entries to nearly the same length, so lines that are centred one
// by one still form two columns.
void DrawMenu(App& app) {
    Console& con = app.con;
    StatusPanel(app);
    WriteMenuHeading(con, "Sector Functions Menu", "Sector Data                Sector Maps       ");
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    // SectorFunctionsMenu tests the same flag for the keys P and S, so the two places must change
    // together: an entry not shown here does nothing when its key is pressed.
    if (app.GraphicsEnabled) {
        WriteCentered(con, "(B)ack Door Analysis       (P)ath Map        ");
        WriteCentered(con, "(D)ead End Search          (S)ector Map      ");
    } else {
        WriteCentered(con, "(B)ack Door Analysis                         ");
        WriteCentered(con, "(D)ead End Search                            ");
    }
    WriteCentered(con, "(E)ther Probe Targets      (M)ajor Space Lanes");
    WriteCentered(con, "(F)loatsam Search          (N)earest Ports    ");
    WriteCentered(con, "(L)ength of Path           (C)omplete Sector  ");
    WriteCentered(con, "(H)istogram                (R)emote Sectors   ");
    con.WriteLine();
    WriteCentered(con, "(Q)uit to Main Menu                           ");
    con.WriteLine();
}

// Asks until the answer is 0 (returned: the function is cancelled) or an explored sector; ESC
// cancels as 0 does. A number outside the universe counts as unexplored.
int ReadExploredSector(App& app, const std::string& prompt) {
    for (;;) {
        app.con.Write(prompt);
        const std::optional<int16_t> sector = ReadNumberOrEscape(app);
        if (!sector || *sector == 0) return 0;
        // IsSector comes first, so a number outside the universe is asked again without being
        // looked up.
        if (app.u.IsSector(*sector) && IsExplored(app.u, *sector)) return *sector;
    }
}

void BackDoorAnalysis(App& app) {
    Console& con = app.con;
    con.SetColour(DosColour::LightGray);
    con.ClearWindow();
    con.WriteLine("Back Door Analysis");
    Pager pager(app, 2);
    con.WriteLine();
    for (int i = 1; i <= MaxBackDoors; ++i) {
        const BackDoorEntry& door = app.u.BackDoorList[i];
        // A FromSector of 0 marks an unused entry; the scan goes on past it, so used entries after
        // a gap are still listed.
        if (door.FromSector == 0) continue;
        con.Write("Sector ");
        WriteSector(app, door.ToSector);
        con.Write(" has a backdoor coming from ");
        WriteSector(app, door.FromSector);
        con.WriteLine();
        // A true result ends the listing early; Finish is still called after the break.
        if (pager.Line()) break;
    }
    pager.Finish(EnterPrompt::Dot, true);
}

void EtherProbeTargeting(App& app) {
    Console& con = app.con;
    con.SetColour(DosColour::LightGray);
    con.ClearWindow();
    con.WriteLine("Ether Probe Targeting");
    con.WriteLine();
    Pager pager(app, 2);
    // The range-for keeps the returned vector alive until the loop ends, so the targets are worked
    // out just once.
    for (int target : EtherProbeTargets(app.u)) {
        con.WriteLine("Sector " + std::to_string(target) + " is a good Ether Probe target.");
        if (pager.Line()) break;
    }
    pager.Finish(EnterPrompt::BareLine, false);
}

void HistogramOfDistances(App& app) {
    Console& con = app.con;
    WriteListingTitle(con, "Histogram of Distances");
    DistanceCounts counts = DistanceHistogram(app.u, app.search.DistanceTable);
    for (int d = 1; d <= 30; ++d) {
        // A count of sectors takes the columns of a sector number, so both columns stay aligned.
        con.WriteNumber(counts[static_cast<std::size_t>(d)], SectorColumns(app.u));
        con.Write(" sectors are at distance ");
        con.WriteNumber(d, 3);
        // Two distances share a row: 1 ends with blanks, 2 with a line break, and so on. As 30 is
        // even, the last of the 15 rows is closed too.
        con.Write(d % 2 == 1 ? ".   " : ".\n");
    }
    con.WriteLine();
    PressEnterToContinue(con, EnterPrompt::DotLine);
}

void MajorSpaceLanes(App& app) {
    static const char* const Headings[4] = {
        "Major Space Lane from SGA to Sol and back:",
        "Major Space Lane from SGA to Class 0 #1 and back:",
        "Major Space Lane from SGA to Class 0 #2 and back:",
        "Major Space Lane from Class 0 #1 to Class 0 #2 and back:",
    };
    Console& con = app.con;
    con.SetColour(DosColour::LightGray);
    con.ClearWindow();
    con.WriteLine("Major Space Lanes");
    con.WriteLine();
    for (int pair = 0; pair < 4; ++pair) {
        con.WriteLine(Headings[pair]);
        // Each heading covers two rows of the table, one for each direction: pair 0 takes rows 1
        // and 2, pair 3 takes rows 7 and 8.
        for (int row = 2 * pair + 1; row <= 2 * pair + 2; ++row) {
            const LaneRow& lane = app.u.SpaceLaneTable[row];
            // A lane ends at its first 0 or, when all its places are filled, at LaneLength; that
            // limit is tested first so lane[k] is not read past the end.
            for (int k = 1; k <= LaneLength && lane[k] != 0; ++k) {
                con.SetColour(DosColour::LightCyan);
                con.Write('>');
                con.SetColour(DosColour::LightBlue);
                con.WriteNumber(lane[k]);
                con.SetColour(DosColour::LightGray);
            }
            con.WriteLine();
        }
    }
    con.WriteLine();
    PressEnterToContinue(con, EnterPrompt::DotLine);
}

// Only the beginning must be explored: a sector without known warps cannot start a path, but it
// can be the end of one.
void LengthOfPath(App& app) {
    Console& con = app.con;
    con.ClearWindow();
    con.WriteLine("Distance Calclulator");
    con.WriteLine();
    con.WriteLine();
    int begin = ReadExploredSector(app, "Enter the beginning sector (explored):  ");
    if (begin == 0) return;
    std::optional<int16_t> destination = ReadSectorOrEscape(app, "Enter the destination sector:  ");
    if (!destination) return;
    DistanceCalculator(app, begin, *destination);
    // DistanceCalculator returns without waiting, so the pause is here; NearestPortsAlongPath
    // waits by itself, and NearestPorts adds no pause.
    PressEnterToContinue(con);
}

void NearestPorts(App& app) {
    int begin = ReadExploredSector(app, "Enter the beginning sector (explored):  ");
    if (begin == 0) return;
    std::optional<int16_t> destination = ReadSectorOrEscape(app, "Enter the destination sector:  ");
    if (!destination) return;
    app.con.Write("Enter the distance from the path to cover:  ");
    const std::optional<int16_t> cover = ReadNumberOrEscape(app);
    if (!cover) return;
    NearestPortsAlongPath(app, begin, *destination, *cover);
}

void PathMapPrompts(App& app) {
    app.con.WriteLine();
    int begin = ReadExploredSector(app, "Enter the beginning sector (explored):  ");
    if (begin == 0) return;
    std::optional<int16_t> destination = ReadSectorOrEscape(app, "Enter the destination sector:  ");
    if (!destination) return;
    PathMap(app, begin, *destination);
}

// A distance below 1, or one whose layout would take too long, is asked again with its reason.
void SectorMapPrompts(App& app) {
    app.con.WriteLine();
    int centre = ReadExploredSector(app, "What sector should be used to center the map?  ");
    if (centre == 0) return;
    // Only the distance is asked again, the centre stays; the loop ends on ESC or after one map.
    for (;;) {
        app.con.Write("What distance should be displayed?  ");
        const std::optional<int16_t> depth = ReadNumberOrEscape(app);
        if (!depth) return;
        Status check = CheckSectorMapDepth(app.u, centre, *depth);
        if (check) {
            SectorMap(app, centre, *depth);
            return;
        }
        app.con.WriteLine(check.message());
    }
}

}  // namespace

// The handler's result tells RunSubMenu whether to go on: false for Q, true after the other keys,
// including those without a function.
void SectorFunctionsMenu(App& app) {
    RunSubMenu(app, [&app] { DrawMenu(app); }, [&app](char key) {
        switch (key) {
            case 'B': BackDoorAnalysis(app); break;
            case 'C': CompleteSectorDisplay(app, EnterPrompt::Dot); break;
            case 'D':
                app.con.Write("What is the minimun depth to display? ");
                // The condition tests whether a number was given, not its value: ESC skips the
                // analysis, while a typed 0 is passed on as the depth.
                if (const std::optional<int16_t> depth = ReadNumberOrEscape(app)) DeadEndAnalysis(app, *depth);
                break;
            case 'E': EtherProbeTargeting(app); break;
            case 'F': SpaceFloatsamMenu(app); break;
            case 'H': HistogramOfDistances(app); break;
            case 'L': LengthOfPath(app); break;
            case 'M': MajorSpaceLanes(app); break;
            case 'N': NearestPorts(app); break;
            case 'P':
                if (app.GraphicsEnabled) PathMapPrompts(app);
                break;
            case 'R': RemoteClusterLocator(app); break;
            case 'S':
                if (app.GraphicsEnabled) SectorMapPrompts(app);
                break;
            case 'Q': return false;
            default: break;
        }
        return true;
    });
}

}  // namespace corvane
