// Overall Information: how much of the universe the database knows.

#include "home/overall_information_screen.h"

#include "ui/prompts.h"
#include "ui/sector_lines.h"
#include "ui/windows.h"

namespace corvane {

// One pass over the sectors, numbered from 1, gathers all three counts before anything is written.
void OverallInformation(App& app) {
    Console& con = app.con;
    const Universe& u = app.u;
    con.ClearWindow();

    int explored = 0;
    int totalWarps = 0;
    int portsVisited = 0;
    for (int s = 1; s <= u.SectorCount; ++s) {
        int warps = WarpCount(u, s);
        // A sector counts as explored once it has a warp, so three sectors with 2, 0 and 4 warps
        // give 2 explored and an average of 3.00.
        if (warps > 0) {
            ++explored;
            totalWarps += warps;
        }
        // Tested apart from the warps: a port counts even in a sector with none.
        if (u.PortTable[s].PortClass != 0) ++portsVisited;
    }
    // With nothing explored (or no sectors) both ratios have no value; show them as 0.
    double percent = u.SectorCount > 0 ? explored * (100.0 / u.SectorCount) : 0.0;
    // Without the cast the division would drop the fraction: 7 warps over 2 sectors would give 3,
    // not 3.5.
    double average = explored > 0 ? static_cast<double>(totalWarps) / explored : 0.0;

    con.SetColour(DosColour::White);
    con.WriteLine();
    con.Write("You are currently in sector ");
    con.WriteNumber(u.CurrentSector);
    con.WriteLine();

    // Starts at row 3, which keeps the rows above out of what is written next.
    con.SetWindow(1, 3, 80, 25);
    ShowSectorDetail(app, u.CurrentSector);

    con.WriteLine();
    con.Write("Total number of sectors: ");
    con.WriteNumber(u.SectorCount);
    con.WriteLine();
    con.WriteLine();
    con.Write("Number of explored sectors in Database:  ");
    con.WriteNumber(explored);
    con.WriteLine();
    con.WriteReal(percent, 5, 2);
    con.WriteLine("% of universe explored");
    con.Write("Number of Ports visited :  ");
    con.WriteNumber(portsVisited);
    con.WriteLine();
    con.Write("Average number of warps per sector : ");
    con.WriteReal(average, 4, 2);
    con.WriteLine();
    con.WriteLine();
    PressEnterToContinue(con, EnterPrompt::Dots);
    // Set back only after the wait, as the smaller window would otherwise stay in force for later
    // output.
    con.SetWindow(WholeScreen);
}

}  // namespace corvane
