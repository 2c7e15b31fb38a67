// The Port Functions menu: ports by low percentage, by class and by distance, the hand entry of
// the class 0 ports and the Stargate, the sector display and the way to the busts and the pairs.

#include "ports/port_menu.h"

#include <string>
#include <vector>

#include "navigation/big_ports.h"
#include "ports/busted_port_menu.h"
#include "ports/paired_ports_menu.h"
#include "ui/menu.h"
#include "ui/pager.h"
#include "ui/panels.h"
#include "ui/prompts.h"
#include "ui/sector_lines.h"
#include "ui/windows.h"

namespace corvane {

namespace {

void ShowPortMenu(App& app) {
    Console& con = app.con;
    TitlePanel(app);  // leaves the window at rows 1-21
    WriteMenuHeading(con, "Port Functions Menu",
                     "Product Specifications              Trading Specifications          ");
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    WriteCentered(con, "(B)usted Dates                      (F)ind good Ports to rob credits");
    WriteCentered(con, "(D)efine SGA and Class 0 ports      (X)trading pairs                ");
    WriteCentered(con, "(L)ook for Specific Class           (C)omplete Display of Sector    ");
    WriteCentered(con, "(N)earest Ports                                                     ");
    con.WriteLine();
    WriteCentered(con, "(Q)uit to Main Menu                                                 ");
    con.WriteLine();
}

// One port line of a paged listing; true when ESC at the page prompt stops the listing.
bool ListPort(App& app, Pager& pager, int sector) {
    WritePortLine(app, sector);
    return pager.Line();
}

void DefineBigPorts(App& app) {
    Console& con = app.con;
    Universe& u = app.u;
    con.ClearWindow();
    con.WriteLine("Non-Trading Port Entry");
    con.WriteLine();
    // Stored once both questions are answered: ESC at either leaves the ports as they were.
    std::vector<int> classZero;
    for (;;) {
        const std::optional<int16_t> s = ReadSectorOrEscape(app, "Enter a class 0 (hfs) port, 0 to end: ", true);
        if (!s) return;
        if (*s == 0) break;
        classZero.push_back(*s);
    }
    con.WriteLine();
    const std::optional<int16_t> sga = ReadSectorOrEscape(app, "Enter the Location of SGA, 0 if unknown: \n", true);
    if (!sga) return;
    for (int s : classZero) {
        u.PortTable[s].PortClass = ClassZeroClass;
        u.SectorStatusTable[s].EnemyFlag = 0;  // a class 0 port hides no enemy fighters
    }
    if (*sga != 0) u.PortTable[*sga].PortClass = StargateClass;

    con.SetWindow(TitlePanelWindow);
    con.WriteLine("Recording Big Ports...");
    con.WriteLine("Finding Major Space Lanes...");
    app.ws.RecordBigPorts([&con](SpaceLane lane) { con.WriteLine(SpaceLaneLine(lane)); });
    con.SetWindow(MainWindow);
}

void LowPercentPorts(App& app) {
    app.con.Write("Enter the maximum product percentage to display:  ");
    const std::optional<int16_t> answer = ReadNumberOrEscape(app);
    if (!answer) return;
    const int most = *answer;
    Pager pager(app, 0);
    for (int s = 1; s <= app.u.SectorCount; ++s) {
        const PortRecord& port = app.u.PortTable[s];
        if (port.PortClass < 1 || port.PortClass > LastTradeClass) continue;
        if (port.Percent[1] < most || port.Percent[2] < most || port.Percent[3] < most)
            if (ListPort(app, pager, s)) break;
    }
    pager.Finish(EnterPrompt::Dot, true);
}

void PortsOfClass(App& app) {
    Console& con = app.con;
    con.Write("What class port are you looking for?  ");
    std::optional<int16_t> answer = ReadNumberOrEscape(app);
    while (answer && (*answer < 0 || *answer > StargateClass)) answer = ReadNumberOrEscape(app);
    if (!answer) return;
    int wanted = *answer;
    // Class 0 ports are stored as ClassZeroClass; class 0 in the table means no port.
    if (wanted == 0) wanted = ClassZeroClass;
    con.ClearWindow();
    con.WriteLine("Searching for all class " + std::to_string(wanted) + " (" + PortClassNames[wanted] + ") ports.");
    con.WriteLine();
    Pager pager(app, 2);
    for (int s = 1; s <= app.u.SectorCount; ++s)
        if (app.u.PortTable[s].PortClass == wanted && ListPort(app, pager, s)) break;
    pager.Finish(EnterPrompt::Dot, true);
}

void NearestPorts(App& app) {
    Console& con = app.con;
    con.Write("How far from your current sector to look?  ");
    const std::optional<int16_t> answer = ReadNumberOrEscape(app);
    if (!answer) return;
    const int range = *answer;
    WriteListingTitle(con, "Nearest Port Display");
    Pager pager(app, 3);
    const SectorTable& distance = app.search.DistanceTable;
    bool stopped = false;
    for (int d = 1; d <= range && !stopped; ++d) {
        // No distance is above 255, so the farther steps only write their empty line.
        if (d <= Unreachable) {
            for (int s = 1; s <= app.u.SectorCount; ++s)
                if (distance[s] == d && app.u.PortTable[s].PortClass > 0) {
                    // ESC ends the listing after this distance: its other ports are still listed.
                    // Ctrl-C ends it at once: they can be pages long, and a request to quit
                    // waits for none.
                    if (ListPort(app, pager, s)) stopped = true;
                    if (stopped && app.con.QuitRequested()) break;
                }
        }
        con.WriteLine();
        pager.Count();
    }
    pager.Finish(EnterPrompt::Dot, true);
}

}  // namespace

void PortFunctionsMenu(App& app) {
    RunSubMenu(app, [&app] { ShowPortMenu(app); }, [&app](char key) {
        switch (key) {
            case 'B': BustedPortMenu(app); break;
            case 'C': CompleteSectorDisplay(app, EnterPrompt::Dot); break;
            case 'D': DefineBigPorts(app); break;
            case 'F': LowPercentPorts(app); break;
            case 'L': PortsOfClass(app); break;
            case 'N': NearestPorts(app); break;
            case 'X': PairedPortsMenu(app); break;
            case 'Q': return false;
            default: break;
        }
        return true;
    });
}

}  // namespace corvane
