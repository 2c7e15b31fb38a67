// The two panels below the main window, redrawn by several menus.

#include "ui/panels.h"

#include "core/search.h"
#include "ui/windows.h"

namespace corvane {

namespace {

// The range check comes first because a Stargate sector can lie beyond this universe's sectors;
// such a sector gets Unreachable and the table is not indexed with it.
int16_t DistanceOf(const App& app, int sector) {
    return app.u.IsSector(sector) ? app.search.DistanceTable[sector] : Unreachable;
}

}  // namespace

void TitlePanel(App& app) {
    Console& con = app.con;
    con.SetWindow(TitlePanelWindow);
    con.ClearWindow();
    con.SetColour(DosColour::Brown);
    con.WriteLine();
    con.WriteLine("             Corvane");
    con.SetColour(DosColour::Magenta);
    con.WriteLine(AuthorCredit);
    con.SetColour(DosColour::LightGray);
    // The main window is selected again so that what is drawn next lands there and not in the
    // panel.
    con.SetWindow(MainWindow);
}

void StatusPanel(App& app) {
    Console& con = app.con;
    const BigPortSectors& big = app.u.BigPorts;
    con.SetWindow(StatusPanelWindow);
    con.ClearWindow();
    con.SetColour(DosColour::LightGray);
    con.WriteLine("Class 0 ports are in:");
    for (int sector : {big.SolSector, big.ClassZero1Sector, big.ClassZero2Sector}) {
        // Sector 0 means that the port was not found, so its entry is left out. With sectors 1 and
        // 45 at distances 0 and 12 and the third at 0, the line reads " 1(0) 45(12)".
        if (sector == 0) continue;
        con.SetColour(DosColour::LightGreen);
        con.Write(' ');
        con.WriteNumber(sector);
        con.SetColour(DosColour::LightRed);
        con.Write('(');
        con.WriteNumber(DistanceOf(app, sector));
        con.Write(')');
    }
    con.WriteLine();
    con.SetColour(DosColour::LightGray);
    con.Write("Stargate Alpha is in: ");
    // Without a Stargate the label stands alone, and no line break follows it.
    if (big.SgaSector != 0) {
        con.SetColour(DosColour::LightBlue);
        con.WriteNumber(big.SgaSector);
        con.SetColour(DosColour::LightRed);
        con.Write('(');
        con.WriteNumber(DistanceOf(app, big.SgaSector));
        con.Write(')');
        con.WriteLine();
    }
    con.SetColour(DosColour::LightGray);
    con.SetWindow(MainWindow);
}

}  // namespace corvane
