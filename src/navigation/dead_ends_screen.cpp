#include "navigation/dead_ends_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "navigation/dead_end_search.h"
#include "navigation/remote_clusters.h"
#include "ui/pager.h"
#include "ui/prompts.h"
#include "ui/sector_fields.h"

namespace corvane {

namespace {

// A one-way entry is written and then erased, so the next entry takes its place. A long chain
// wraps onto further rows (and may scroll the window): all of them are cleared, not only the last.
void EraseEntry(Console& con, int startColumn, int length) {
    const int width = con.WindowRight() - con.WindowLeft() + 1;
    const int wraps = (startColumn - 1 + length) / width;
    const int endRow = con.WhereY();
    const int startRow = std::max(1, endRow - wraps);
    for (int row = endRow; row >= startRow; --row) {
        con.GotoXY(1, row);
        con.ClearToEndOfLine();
    }
}

// A number right-aligned in width columns, as the console writes it.
std::string Padded(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%*d", width, value);
    return text;
}

// Writes one entry; true when ESC at a page prompt stops the listing.
bool WriteDeadEnd(App& app, Pager& pager, const DeadEnd& entry) {
    Console& con = app.con;
    const int startColumn = con.WhereX();
    int length = 0;
    auto put = [&](DosColour colour, std::string_view text) {
        con.SetColour(colour);
        con.Write(text);
        length += static_cast<int>(text.size());
    };
    const int s = entry.sector;
    const PortRecord& port = app.u.PortTable[s];
    put(DosColour::LightMagenta, "DE ");
    put(DosColour::LightMagenta, SectorField(app.u, s));
    if (port.PortClass != 0) {
        put(DosColour::LightMagenta, "(");
        put(DosColour::LightMagenta, PortClassName(port.PortClass));
        put(DosColour::LightMagenta, ")");
    } else {
        put(DosColour::LightMagenta, "     ");
    }
    put(DosColour::LightRed, "(");
    put(DosColour::LightRed, Padded(app.search.DistanceTable[s], 2));
    put(DosColour::LightRed, ")");
    put(DosColour::LightMagenta, ": ");
    // A wide universe's sectors take the last blank of the arrows, so an entry is as long as ever.
    const std::string_view arrow = SeparatorBefore(app.u, " < ");
    for (int16_t c : entry.chain) {
        put(DosColour::LightCyan, arrow);
        put(DosColour::LightCyan, SectorField(app.u, c));
    }
    if (entry.oneWay) {
        put(DosColour::Yellow, " Oneway");
        EraseEntry(con, startColumn, length);
        return false;
    }
    put(DosColour::Yellow, arrow);
    put(DosColour::Yellow, SectorField(app.u, entry.junction));
    con.WriteLine();
    return pager.Line();
}

}  // namespace

void DeadEndAnalysis(App& app, int minDepth) {
    Console& con = app.con;
    WriteListingTitle(con, "Dead End Analysis");
    con.WriteLine();
    Pager pager(app, 5);

    for (const DeadEnd& entry : FindDeadEnds(app.u, minDepth))
        if (WriteDeadEnd(app, pager, entry)) break;

    con.SetColour(DosColour::LightGray);
    pager.Finish(EnterPrompt::DotLine, false);
}

void RemoteClusterLocator(App& app) {
    Console& con = app.con;
    WriteListingTitle(con, "Remote Cluster Locator");
    Pager pager(app, 4);

    // Computed without touching the database, so it is unchanged however the listing ends.
    const std::vector<ClusterGateway> gateways = FindRemoteClusters(app.u);
    std::size_t next = 0;
    bool stopped = false;
    for (int s = 1; s <= app.u.SectorCount && !stopped; ++s) {
        ShowSpinner(con, s);
        for (; next < gateways.size() && gateways[next].from == s; ++next) {
            con.Write("Possible DE Cluster set at ");
            con.WriteNumber(gateways[next].gateway);
            con.Write(" from ");
            con.WriteNumber(s);
            con.WriteLine(".");
            stopped = pager.Line();   // ESC ends the whole search at once
            if (stopped) break;
        }
    }
    pager.Finish(EnterPrompt::DotLine, false);
}

}  // namespace corvane
