/*
 * Shows the results of the route analysis on the console. DistanceCalculator prints the plain
 * distance and, where a fighter sector was chosen, the cost of going through it.
 * NearestPortsAlongPath traces a route once and then shows it page by page, up to six route
 * sectors side by side with the ports near each listed below, waiting for Enter after every page.
 */
#include "navigation/routes_screen.h"

#include <memory>
#include <string>

#include "navigation/route_analysis.h"
#include "ui/prompts.h"
#include "ui/sector_fields.h"
#include "ui/sector_lines.h"

namespace corvane {

namespace {

std::string Number(int value) { return std::to_string(value); }

// Headings are written one after another while the ports below are placed by column number, so the
// heading text must fill exactly this width to stay lined up. Six columns take 78 characters.
constexpr int ColumnWidth = 13;
constexpr int PromptRow = 20;

DosColour FighterColour(const Universe& u, int s) {
    int fighters = u.SectorStatusTable[s].Fighters;
    // The sign decides the colour: a positive count, the kind FindTranswarpRoute accepts as a
    // stop, stands out from a negative one and from none.
    return fighters > 0 ? DosColour::LightCyan : fighters < 0 ? DosColour::LightRed : DosColour::LightGray;
}

void WaitAtPromptRow(Console& con) {
    con.GotoXY(1, PromptRow);
    con.SetColour(DosColour::LightGray);
    PressEnterToContinue(con, EnterPrompt::Dots);
}

void ShowRoutePage(App& app, const std::vector<PathColumn>& columns) {
    Console& con = app.con;
    const Universe& u = app.u;
    con.ClearWindow();
    for (const PathColumn& column : columns) {
        con.SetColour(FighterColour(u, column.sector));
        // Each entry keeps its 13 columns: a wide universe's sector takes the arrow's last blank.
        WriteSector(app, column.sector);
        con.Write(std::string(":") + PortClassName(u.PortTable[column.sector].PortClass) +
                  std::string(SeparatorBefore(u, "  >  ")));
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        int x = ColumnWidth * static_cast<int>(c) + 1;
        int row = 2;
        for (const NearbyPort& port : columns[c].ports) {
            // A long column stops at the last row above the prompt.
            if (++row >= PromptRow) break;
            con.GotoXY(x, row);
            con.SetColour(FighterColour(u, port.sector));
            WriteSector(app, port.sector);
            // The distance gives up its blank to the fifth digit, so columns never touch.
            con.Write(std::string(":") + PortClassName(u.PortTable[port.sector].PortClass) +
                      (SectorColumns(u) > 4 ? "(" : " (") + Number(port.hops) + ")");
        }
    }
    WaitAtPromptRow(con);
}

}  // namespace

void DistanceCalculator(App& app, int begin, int destination) {
    Console& con = app.con;
    TranswarpRoute route = FindTranswarpRoute(app.u, app.search, begin, destination);
    con.WriteLine();
    con.WriteLine("The distance from " + Number(begin) + " to " + Number(destination) + " is: " +
                  Number(route.distance) + ".");
    if (route.via == 0) {
        con.WriteLine("No deployed fighters shorten this route.");
    } else {
        // Fuel is charged at 3 for each hop of the jump, so 4 hops cost 12.
        con.WriteLine("You can Transwarp from " + Number(begin) + " to " + Number(route.via) + " for " +
                      Number(3 * route.viaHops) + " Fuel Ore,");
        // The jump counts as a single move in place of its hops: with 4 hops to the fighters and a
        // total of 7, the line says 7 - 4 + 1 = 4.
        con.WriteLine("and then move from " + Number(route.via) + " to " + Number(destination) +
                      " for a total 'distance' of " + Number(route.total - route.viaHops + 1) + ".");
    }
    con.WriteLine();
}

void NearestPortsAlongPath(App& app, int begin, int destination, int cover) {
    Console& con = app.con;
    // The route has its own storage because building each page searches again and overwrites the
    // shared hop table.
    auto path = std::make_unique<PathList>();
    int distance = TraceRoute(app.u, app.search, begin, destination, *path);
    if (distance == Unreachable) {
        // Instead of 43 pages with nothing but the prompt on most of them.
        con.ClearWindow();
        con.SetColour(DosColour::LightGray);
        con.WriteLine("Sector " + Number(destination) + " cannot be reached from " + Number(begin) + ".");
        WaitAtPromptRow(con);
        return;
    }
    // A distance D fills D + 1 positions, so the last page is D / 6: a distance of 5 fits on page
    // 0, while 6 puts its seventh sector on page 1.
    for (int page = 0; page <= distance / 6; ++page)
        ShowRoutePage(app, NearestPortsPage(app.u, app.search, *path, page, cover));
}

}  // namespace corvane
