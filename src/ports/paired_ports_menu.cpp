// The trading pair search screen: its menu, the prompts of each listing and the entries.

#include "ports/paired_ports_menu.h"

#include <string>
#include <vector>

#include "ports/trading_pairs.h"
#include "ui/menu.h"
#include "ui/pager.h"
#include "ui/prompts.h"
#include "ui/sector_lines.h"

namespace corvane {

namespace {

void ShowPairMenu(Console& con) {
    con.SetColour(DosColour::LightRed);
    con.ClearWindow();
    WriteCentered(con, "Paired ports for cross trading");
    con.WriteLine();
    con.WriteLine();
    con.SetColour(DosColour::LightBlue);
    WriteCentered(con, "Adjacent Trading            Transwarp Trading                ");
    con.WriteLine();
    con.SetColour(DosColour::LightGray);
    WriteCentered(con, "(1) Organics / Equipment    (5) Org / Eqt, both sell Fuel Ore");
    WriteCentered(con, "(2) Fuel Ore / Equipment                                     ");
    WriteCentered(con, "(3) Fuel Ore / Organics                                      ");
    WriteCentered(con, "(4) Triple Trading                                           ");
    con.WriteLine();
    con.SetColour(DosColour::LightBlue);
    WriteCentered(con, "Adjacent Stealing           Transport Stealing               ");
    con.WriteLine();
    con.SetColour(DosColour::LightGray);
    WriteCentered(con, "(7) Equipment               (8) Equipment                    ");
    WriteCentered(con, "(9) Credits                                                  ");
    con.WriteLine();
    WriteCentered(con, "(Q)uit                                                       ");
}

// The first line of an entry: the two sectors, the figure and, for the distance listings, the
// distance; then both port lines and an empty line.
void WriteEntry(App& app, PairListing listing, const PairRow& row) {
    Console& con = app.con;
    con.SetColour(DosColour::LightGray);
    con.Write("Ports ");
    const bool distance = IsDistanceListing(listing);
    const int width = distance || listing == PairListing::EquipmentSteal ? 0 : SectorColumns(app.u);
    con.WriteNumber(row.first, width);
    con.Write(" and ");
    con.WriteNumber(row.second, width);
    switch (listing) {
        case PairListing::Transwarp: con.Write(" have a trade factor of "); break;
        case PairListing::EquipmentTransport: con.Write(" have a steal factor of "); break;
        case PairListing::EquipmentSteal: con.Write(" have a cross steal factor of:  "); break;
        default: con.Write(" have a cross trade factor of:  "); break;
    }
    con.SetColour(DosColour::Yellow);
    con.WriteReal(row.factor, 0, 3);
    if (distance) {
        con.SetColour(DosColour::LightGray);
        con.Write(" and are ");
        con.SetColour(DosColour::LightMagenta);
        con.WriteNumber(row.distance);
        con.SetColour(DosColour::LightGray);
        con.Write(" sectors apart.");
    }
    con.WriteLine();
    con.SetColour(DosColour::LightGray);
    WritePortLine(app, row.first);
    WritePortLine(app, row.second);
    con.WriteLine();
}

// An entry takes four lines of the page. True when ESC at the page prompt stops the listing:
// the caller takes no further first sector, but the rows of this one are all still written.
bool WritePagedEntry(App& app, Pager& pager, PairListing listing, const PairRow& row) {
    WriteEntry(app, listing, row);
    return pager.Line(4);
}

void AdjacentListing(App& app, Pager& pager, PairListing listing, const PairQuery& query) {
    std::vector<PairRow> rows;
    bool stopped = false;
    for (int s1 = 1; s1 <= app.u.SectorCount && !stopped; ++s1) {
        rows.clear();
        AdjacentPairRows(app.u, listing, s1, query, rows);
        for (const PairRow& row : rows)
            if (WritePagedEntry(app, pager, listing, row)) stopped = true;
    }
}

// A key that waits ends the scan; it is read, so no later prompt takes it. So does Ctrl-C at a
// page prompt: the rest of a first sector can be pages long, and a request to quit waits for none.
bool ScanAborted(Console& con) {
    if (con.QuitRequested()) return true;
    if (!con.KeyPressed()) return false;
    con.ReadKey();
    return true;
}

// Listings 5 and 8: a search from every first sector, the spinner once per first sector, and the
// abort key polled before every candidate pair. Between two entries of a first sector nothing is
// shown, so one poll just before each entry, and one after the last entry while candidates remain,
// ends the scan at exactly the same point of the output as a poll per pair, at a fraction of the cost.
void DistanceListing(App& app, Pager& pager, PairListing listing, const PairQuery& query, int start) {
    Console& con = app.con;
    con.WriteLine("This can take some time.  Press any key to abort.");
    DistancePairScan scan(app.u, listing, query);
    std::vector<PairRow> rows;
    const int n = app.u.SectorCount;
    const int last = n - 1;
    int examined = 0;
    bool aborted = false;
    for (int s1 = start; s1 <= last && !aborted; ++s1) {
        examined = s1;
        ShowSpinner(con, s1);
        rows.clear();
        scan.RowsFrom(s1, rows);
        bool stopped = false;
        for (const PairRow& row : rows) {
            aborted = ScanAborted(con);
            if (aborted) break;
            if (WritePagedEntry(app, pager, listing, row)) stopped = true;
        }
        if (!aborted && (rows.empty() || rows.back().second < n)) aborted = ScanAborted(con);
        if (stopped) break;
    }
    // The scan searched only where it had to; leave the search of the last first sector behind.
    if (examined > 0) SearchFrom(app.u, examined, app.search.HopTable);
}

std::optional<int16_t> ReadStartSector(App& app) {
    for (;;) {
        app.con.Write("From what sector to you want to begin the scan at?  ");
        const std::optional<int16_t> start = ReadNumberOrEscape(app);
        if (!start || *start >= 1) return start;
        app.con.WriteLine("Sectors are numbered 1 to " + std::to_string(app.u.SectorCount) + ".");
    }
}

void RunListing(App& app, Pager& pager, char key, PairQuery query) {
    Console& con = app.con;
    const auto listing = static_cast<PairListing>(key);
    switch (listing) {
        case PairListing::OrganicsEquipment:
            con.WriteLine("Organics / Equipment Cross Trading Pairs");
            break;
        case PairListing::FuelEquipment:
            con.WriteLine("Fuel Ore / Equipment Cross Trading Pairs");
            break;
        case PairListing::FuelOrganics:
            con.WriteLine("Fuel Ore / Organic Cross Trading Pairs");
            break;
        case PairListing::Triple:
            con.WriteLine("Triple Trading Pairs");
            break;
        case PairListing::EquipmentSteal:
            con.WriteLine("Eqipment Stealing Pairs");
            break;
        case PairListing::CreditRobbing: {
            con.WriteLine("What is the maximum Robbing factor (1-100)?");
            const std::optional<int16_t> factor = ReadNumberOrEscape(app);
            if (!factor) return;
            query.maxRobbing = *factor * 1000L;
            con.WriteLine("Credit Cross Robbing Pairs");
            break;
        }
        case PairListing::Transwarp: {
            con.WriteLine("Organic / Eqipment Cross Trading Pairs, Selling Fuel Ore");
            con.WriteLine();
            con.Write("Maximum distance between ports?  ");
            const std::optional<int16_t> distance = ReadNumberOrEscape(app);
            if (!distance) return;
            query.maxDistance = *distance;
            const std::optional<int16_t> start = ReadStartSector(app);
            if (!start) return;
            DistanceListing(app, pager, listing, query, *start);
            return;
        }
        case PairListing::EquipmentTransport: {
            con.WriteLine("Eqipment Steal/Xport Pairs");
            con.WriteLine();
            con.Write("Maximum distance between ports?  ");
            const std::optional<int16_t> distance = ReadNumberOrEscape(app);
            if (!distance) return;
            query.maxDistance = *distance;
            DistanceListing(app, pager, listing, query, 1);
            return;
        }
        default:
            return;
    }
    AdjacentListing(app, pager, listing, query);
}

}  // namespace

void PairedPortsMenu(App& app) {
    Console& con = app.con;
    RunSubMenu(app, [&con] { ShowPairMenu(con); }, [&app, &con](char key) {
        // The titles are not counted: a key that lists nothing waits for nothing.
        Pager pager(app, 0);
        PairQuery query;
        if (key >= '1' && key <= '5') {
            con.Write("Enter the lowest product quantity to consider:  ");
            const std::optional<int16_t> lowest = ReadNumberOrEscape(app);
            if (!lowest) return true;
            query.minQuantity = *lowest;
        }
        con.ClearWindow();
        RunListing(app, pager, key, query);
        pager.Finish(EnterPrompt::Dot, false);
        return key != 'Q';
    });
}

}  // namespace corvane
