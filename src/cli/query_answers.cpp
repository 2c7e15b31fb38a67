/*
 * Answers the scripted queries on a loaded workspace, as coloured text or as JSON. AnswerQuery
 * picks one function by the kind of request; the function checks the sectors asked for, runs the
 * search or analysis it needs, and formats the result through Writer or as JSON. Long listings go
 * out item by item through JsonList, while a route or a set of sectors is built as one document
 * and written whole. The searches leave their results in tables the workspace holds, so a start
 * sector must be set or searched from before distances are read.
 */
#include "cli/query_answers.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "maps/map_layout.h"
#include "navigation/dead_end_search.h"
#include "navigation/route_analysis.h"
#include "navigation/sector_facts.h"
#include "platform/dos_colours.h"
#include "ports/trading_pairs.h"

namespace corvane {

namespace {

using nlohmann::json;

// Carries the output stream and the choice of colour. The answers call Paint everywhere and never
// ask about colour themselves; with colour off it returns the text untouched.
class Writer {
public:
    Writer(std::ostream& out, bool colour) : out_(out), colour_(colour) {}
    // Text in a colour of the screen's palette, as a terminal shows it; light grey, the screen's
    // plain text, stays the terminal's own.
    std::string Paint(const std::string& text, DosColour colour) const {
        if (!colour_ || colour == DosColour::LightGray) return text;
        const int number = ColourNumber(colour);
        // Terminal codes 30 to 37 are the normal foreground colours and 90 to 97 the bright ones:
        // a bright colour with terminal number 6 becomes 96, a normal one 36.
        const int ansi = (IsBright(number) ? 90 : 30) + TerminalColourNumber(number);
        return "\x1b[" + std::to_string(ansi) + "m" + text + "\x1b[0m";
    }
    std::string Sector(int s) const { return Paint(std::to_string(s), DosColour::LightCyan); }
    void Line(const std::string& text) { out_ << text << '\n'; }

private:
    std::ostream& out_;
    bool colour_;
};

std::string Number(int value) { return std::to_string(value); }

// A document of a few fields and one long list, written as it is found: one item a line, so that
// a listing of thousands of ports is never built whole in memory.
class JsonList {
public:
    // Writes the head of the document at once, so it must be created only when JSON is wanted.
    // fields has to be an object, and name is written without escaping, so it must be a plain key.
    JsonList(std::ostream& out, const json& fields, const char* name) : out_(out) {
        // With a null "near" and the name "ports" the head becomes {"near":null,"ports":[ and the
        // items follow.
        std::string head = fields.dump();
        head.pop_back();   // the closing brace: the list comes before it
        out_ << head << (fields.empty() ? "" : ",") << '"' << name << "\":[";
    }
    void Add(const json& item) {
        // The separator goes before an item, not after it, so the last one needs no special care
        // and no trailing comma is left.
        out_ << (empty_ ? "\n" : ",\n") << item.dump();
        empty_ = false;
    }
    // Closes the list and the document; without this call the JSON is cut short. With no items the
    // brackets stand together as [].
    void Finish() { out_ << (empty_ ? "]}\n" : "\n]}\n"); }

private:
    std::ostream& out_;
    bool empty_ = true;
};

std::string Factor(double value) {
    // Three decimals at all times: 2.5 gives "2.500".
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

void Fail(std::ostream& err, const std::string& message) { err << "corvane: " << message << "\n"; }

// Says so when a sector asked for is not one the universe holds.
bool AnyOutside(const Universe& u, const std::vector<int>& sectors, std::ostream& err) {
    // Stops at the first sector outside the universe, so one request gives one message. True means
    // failure; the answers return on it before using the numbers to search or to index a table.
    for (int s : sectors) {
        if (u.IsSector(s)) continue;
        Fail(err, "sector " + Number(s) + " is outside the universe: sectors are numbered 1 to " +
                      Number(u.SectorCount) + ".");
        return true;
    }
    return false;
}

// The products' names in JSON: plain keys for scripts.
const char* const ProductKeys[ProductCount + 1] = {"", "fuel_ore", "organics", "equipment"};

// Fills products (an array of three, or anything else, which it replaces) in place: a listing of
// thousands of ports reuses one item rather than building each anew.
void SetProductsJson(json& products, const int amount[], const int percent[]) {
    // An array of the right size is kept, and the loop then sets all four keys of each product, so
    // nothing of the previous port remains.
    if (!products.is_array() || products.size() != ProductCount) products = json::array({{}, {}, {}});
    for (int p = 1; p <= ProductCount; ++p) {
        // The game tables count products from 1, the JSON array from 0.
        json& product = products[static_cast<std::size_t>(p - 1)];
        product["product"] = ProductKeys[p];
        product["amount"] = amount[p];
        product["percent"] = percent[p];
        // The sign carries the direction: a negative amount is what the port buys. Zero is written
        // as not buying.
        product["buys"] = amount[p] < 0;
    }
}

// For a single use, where there is no earlier item to fill again.
json ProductsJson(const int amount[], const int percent[]) {
    json products;
    SetProductsJson(products, amount, percent);
    return products;
}

// "F: -820 (45%), O: 1200 (100%), E: -300 (12%)", buying in green and selling in cyan.
std::string ProductsText(const Writer& w, const int amount[], const int percent[]) {
    // The amount keeps its sign in the text, so the direction can be read without colour too; zero
    // is painted as selling.
    std::string text;
    for (int p = 1; p <= ProductCount; ++p) {
        if (p > 1) text += ", ";
        text += w.Paint(std::string(1, ProductLetters[p]) + ": " + Number(amount[p]) + " (" + Number(percent[p]) + "%)",
                        amount[p] < 0 ? DosColour::Green : DosColour::Cyan);
    }
    return text;
}

// --- route ---

int AnswerRoute(const QueryRequest& r, Workspace& ws, Writer& w, bool asJson, std::ostream& out, std::ostream& err) {
    const Universe& u = ws.u;
    // The stops in order: from 5 to 9 via 7 gives 5, 7, 9, which the loop below traces as two
    // legs.
    std::vector<int> ends = {r.sectors[0]};
    if (r.via) ends.push_back(*r.via);
    ends.push_back(r.sectors[1]);
    // All stops are checked before the first search, so a bad via is reported even when the first
    // leg would do.
    if (AnyOutside(u, ends, err)) return ExitFailure;
    std::vector<int> sectors = {ends[0]};
    for (std::size_t k = 1; k < ends.size(); ++k) {
        // One leg without a route fails the whole answer. Nothing has been written to out by then,
        // so no half route is shown.
        const MapRoute leg = TraceMapRoute(u, ws.search, ends[k - 1], ends[k]);
        if (!leg.reachable) {
            Fail(err, "No route from " + Number(ends[k - 1]) + " to " + Number(ends[k]) + ".");
            return ExitFailure;
        }
        // The path map's trace counts in the search tables' distances, which wrap past 251 warps:
        // there its route would skip, so the whole route is traced by true distances.
        const std::vector<int> whole = TraceWholeRoute(u, ws.search, ends[k - 1], ends[k]);
        // 252 sectors are 251 warps, the longest route the path map's trace can be used for. Up to
        // there its own choice of sectors is kept; from 253 sectors on the whole trace takes over.
        const std::vector<int>& steps = whole.size() > 252 ? whole : leg.sectors;
        // Skips the first sector of the leg, which already ends the list: 5 6 7 and 7 8 9 join as
        // 5 6 7 8 9.
        sectors.insert(sectors.end(), steps.begin() + 1, steps.end());
    }
    // Counts warps, not sectors: five sectors on the route give a length of 4.
    const int length = static_cast<int>(sectors.size()) - 1;
    if (asJson) {
        json doc = {{"from", ends.front()}, {"to", ends.back()}, {"length", length}, {"sectors", sectors}};
        // The key is written even without --via, as null, so scripts find the same fields each
        // time.
        doc["via"] = r.via ? json(*r.via) : json(nullptr);
        out << doc.dump(2) << '\n';
        return ExitOk;
    }
    w.Line("Route from " + w.Sector(ends.front()) + " to " + w.Sector(ends.back()) +
           (r.via ? " via " + w.Sector(*r.via) : std::string()) + ": " + Number(length) + " warps");
    for (int s : sectors) w.Line(w.Sector(s));
    return ExitOk;
}

// --- sector ---

json SectorJson(const SectorFacts& f, bool withDistance) {
    json warps = json::array();
    for (const WarpFact& warp : f.warps) warps.push_back({{"sector", warp.sector}, {"explored", warp.explored}});
    // Stays null both for a sector without a port and for an unexplored one; the explored field
    // tells the two apart.
    json port = nullptr;
    if (f.explored && f.portClass != 0) {
        json busts = json::array();
        for (const DateTime& d : f.busts) {
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year, d.month, d.day);
            busts.push_back(date);
        }
        port = {{"class", f.portClass},
                {"class_name", PortClassName(f.portClass)},
                {"products", ProductsJson(f.amount, f.percent)},
                {"busted", busts}};
    }
    json planets = json::array();
    for (const PlanetFact& p : f.planets) planets.push_back({{"name", p.name}, {"citadel_level", p.citadelLevel}});
    // The distance is null unless a start was given and the sector is explored, since without
    // --from the distances belong to no sector the user chose.
    return {{"sector", f.sector},
            {"explored", f.explored},
            {"warps", warps},
            {"port", port},
            {"likely_enemy_fighters", f.likelyEnemyFighters},
            {"port_without_cim_data", f.portWithoutCimData},
            {"dead_end", f.deadEnd},
            {"back_doors_from", f.backDoorsFrom},
            {"fighters", f.fighters},
            {"older_fighters", f.olderFighters},
            {"armid_mines", f.armidMines},
            {"limpet_mines", f.limpetMines},
            {"on_space_lane", f.onSpaceLane},
            {"distance", withDistance && f.explored ? json(f.distance) : json(nullptr)},
            {"planets", planets}};
}

// The sentences of the complete sector display, in its order, one a line.
void SectorText(Writer& w, const SectorFacts& f, bool withDistance) {
    const std::string s = Number(f.sector);
    w.Line("Detailed display for sector " + s + ".");
    // For an unexplored sector this sentence is the whole answer; the JSON form still writes every
    // field.
    if (!f.explored) {
        w.Line("Sector " + s + " has not been explored.");
        return;
    }
    std::string warps = "Sector " + s + " has outgoing warps to:";
    // The colour alone marks the state of each neighbour here: light cyan for explored, light red
    // for not. Plain text loses it, while the JSON has an explored field per warp.
    for (const WarpFact& warp : f.warps) warps += " " + w.Paint(Number(warp.sector), warp.explored ? DosColour::LightCyan : DosColour::LightRed);
    w.Line(warps);
    if (f.portClass == 0) {
        w.Line(w.Paint("Sector " + s + " does not have a port.", DosColour::Cyan));
    } else {
        w.Line("Port in " + s + " is class " + Number(f.portClass) + " (" + PortClassName(f.portClass) + ").");
        std::string line = "Port " + s + ": " + ProductsText(w, f.amount, f.percent);
        if (withDistance) line += ", " + w.Paint("D: " + Number(f.distance), DosColour::LightRed);
        // The two marks are independent: F for a fighter count above zero, f for older fighters,
        // and a port line may show both.
        if (f.fighters > 0) line += w.Paint(" F", DosColour::Yellow);
        if (f.olderFighters) line += w.Paint(" f", DosColour::Yellow);
        w.Line(line);
        for (const FactLine& bust : BustLines(f)) w.Line(w.Paint(bust.text, bust.colour));
    }
    for (const FactLine& notice : NoticeLines(f, withDistance)) w.Line(w.Paint(notice.text, notice.colour));
}

int AnswerSector(const QueryRequest& r, Workspace& ws, Writer& w, bool asJson, std::ostream& out, std::ostream& err) {
    // A copy that takes in the --from sector, so one check covers all the numbers while r.sectors
    // stays the list to answer.
    std::vector<int> asked = r.sectors;
    if (r.from) asked.push_back(*r.from);
    if (AnyOutside(ws.u, asked, err)) return ExitFailure;
    // Must come before the loop, which reads the distances from the table in ws.search. The
    // narrowing is sound because the check above keeps the number within the universe.
    if (r.from) ws.SetCurrentSector(static_cast<int16_t>(*r.from));
    json sectors = json::array();
    for (std::size_t k = 0; k < r.sectors.size(); ++k) {
        const SectorFacts facts = FindSectorFacts(ws.u, ws.search.DistanceTable, r.sectors[k]);
        if (asJson) {
            sectors.push_back(SectorJson(facts, r.from.has_value()));
        } else {
            if (k > 0) w.Line("");
            SectorText(w, facts, r.from.has_value());
        }
    }
    if (asJson) {
        json doc = {{"sectors", sectors}};
        doc["from"] = r.from ? json(*r.from) : json(nullptr);
        out << doc.dump(2) << '\n';
    }
    return ExitOk;
}

// --- ports ---

struct PortAnswer {
    int sector;
    int distance;   // from --near, or -1
};

// The filters given must all hold; one left out lets every port pass. Class 0 means no port, so it
// is refused first.
bool PortMatches(const QueryRequest& r, const PortRecord& port) {
    if (port.PortClass == 0) return false;
    if (r.portClass && port.PortClass != *r.portClass) return false;
    // The request holds the product's number in the amount table. A port with amount 0 matches
    // neither --buys nor --sells.
    if (r.buys && !(port.Amount[*r.buys] < 0)) return false;
    if (r.sells && !(port.Amount[*r.sells] > 0)) return false;
    return true;
}

int AnswerPorts(const QueryRequest& r, Workspace& ws, Writer& w, bool asJson, std::ostream& out, std::ostream& err) {
    const Universe& u = ws.u;
    if (r.near && AnyOutside(u, {*r.near}, err)) return ExitFailure;
    // Fills HopTable with the distances from that one sector. Without --near the table is not
    // filled here, and the loop below does not read it.
    if (r.near) SearchFrom(u, *r.near, ws.search.HopTable);
    const SectorTable& hops = ws.search.HopTable;
    std::vector<PortAnswer> ports;
    for (int s = 1; s <= u.SectorCount; ++s) {
        if (!PortMatches(r, u.PortTable[s])) continue;
        // With --near a port that cannot be reached is dropped even when no --within is given. The
        // limit itself is included: --within 3 keeps a port 3 warps away and drops one at 4.
        if (!r.near) {
            // -1 stands for no distance and is later left out of the text or written as null. As
            // all ports then share it, the stable sort keeps them in sector order.
            ports.push_back({s, -1});
        } else if (hops[s] != Unreachable && (!r.within || hops[s] <= *r.within)) {
            ports.push_back({s, hops[s]});
        }
    }
    // Nearest first; the sector numbers order the ports at one distance.
    std::stable_sort(ports.begin(), ports.end(),
                     [](const PortAnswer& a, const PortAnswer& b) { return a.distance < b.distance; });
    // Optional, because creating the list already writes to out; for the text form it must stay
    // empty.
    std::optional<JsonList> list;
    if (asJson) list.emplace(out, json{{"near", r.near ? json(*r.near) : json(nullptr)}}, "ports");
    // One item serves all ports. That works because each pass sets every key, the distance
    // included.
    json item;
    for (const PortAnswer& p : ports) {
        const PortRecord& port = u.PortTable[p.sector];
        // Copies into int arrays, the form the product helpers take; entry 0 is unused, as
        // products count from 1.
        int amount[ProductCount + 1] = {}, percent[ProductCount + 1] = {};
        for (int k = 1; k <= ProductCount; ++k) {
            amount[k] = port.Amount[k];
            percent[k] = port.Percent[k];
        }
        if (asJson) {
            item["sector"] = p.sector;
            item["class"] = port.PortClass;
            item["class_name"] = PortClassName(port.PortClass);
            SetProductsJson(item["products"], amount, percent);
            item["distance"] = p.distance < 0 ? json(nullptr) : json(p.distance);
            list->Add(item);
            continue;
        }
        std::string line = "Port " + w.Sector(p.sector) + " (" + PortClassName(port.PortClass) + "): " +
                           ProductsText(w, amount, percent);
        if (p.distance >= 0) line += ", " + w.Paint("D: " + Number(p.distance), DosColour::LightRed);
        w.Line(line);
    }
    // Also runs when no port matched, so that the result is still a complete document with an
    // empty list.
    if (list) list->Finish();
    return ExitOk;
}

// --- pairs ---

// The words of the listing's entry line between the two sectors and the figure, as the menu's.
const char* FactorWords(PairListing listing) {
    // The last two texts bring their own colon and spaces, so the caller adds the factor directly
    // after each of them.
    switch (listing) {
        case PairListing::Transwarp: return " have a trade factor of ";
        case PairListing::EquipmentTransport: return " have a steal factor of ";
        case PairListing::EquipmentSteal: return " have a cross steal factor of:  ";
        default: return " have a cross trade factor of:  ";
    }
}

int AnswerPairs(const QueryRequest& r, Workspace& ws, Writer& w, bool asJson, std::ostream& out) {
    // The listings are identified by the characters of their digits: 3 becomes '3'. This holds
    // only while r.listing is a single digit.
    const auto listing = static_cast<PairListing>('0' + r.listing);
    PairQuery query;
    // The minimum quantity applies to listings up to 5; for the higher ones it is passed as 0,
    // whatever the request says.
    query.minQuantity = r.listing <= 5 ? r.minQuantity : 0;
    query.maxDistance = r.within.value_or(0);
    // The request counts in thousands: 25 becomes 25000. The long constant makes the product a
    // long before it is stored.
    query.maxRobbing = r.maxRobbing * 1000L;
    const std::vector<PairRow> rows = ListPairs(ws.u, listing, query);
    // Only some listings work out how far apart the two ports are; for the others the JSON has
    // null and the text leaves the phrase out.
    const bool distance = IsDistanceListing(listing);
    if (asJson) {
        JsonList list(out, {{"listing", r.listing}}, "pairs");
        json item;
        for (const PairRow& row : rows) {
            item["first"] = row.first;
            item["second"] = row.second;
            item["factor"] = row.factor;
            item["distance"] = distance ? json(row.distance) : json(nullptr);
            list.Add(item);
        }
        list.Finish();
        return ExitOk;
    }
    for (const PairRow& row : rows) {
        std::string line = "Ports " + w.Sector(row.first) + " and " + w.Sector(row.second) + FactorWords(listing) +
                           w.Paint(Factor(row.factor), DosColour::Yellow);
        if (distance) line += " and are " + w.Paint(Number(row.distance), DosColour::LightMagenta) + " sectors apart.";
        w.Line(line);
    }
    return ExitOk;
}

// --- dead ends ---

int AnswerDeadEnds(const QueryRequest& r, Workspace& ws, Writer& w, bool asJson, std::ostream& out) {
    const Universe& u = ws.u;
    std::optional<JsonList> list;
    if (asJson) list.emplace(out, json{{"min_depth", r.minDepth}}, "dead_ends");
    // The minimum depth is passed to the search; the loop itself drops only the one-way corridors.
    for (const DeadEnd& entry : FindDeadEnds(u, r.minDepth)) {
        // The listing shows no one-way corridor: it has no door to come back through.
        if (entry.oneWay) continue;
        const int portClass = u.PortTable[entry.sector].PortClass;
        if (asJson) {
            json item = {{"sector", entry.sector}, {"depth", entry.Depth()}, {"door", entry.junction},
                         {"corridor", entry.chain}};
            // Holds the name of the class, not its number, which the ports listing gives under
            // "class"; null when the sector has no port.
            item["port_class"] = portClass != 0 ? json(PortClassName(portClass)) : json(nullptr);
            list->Add(item);
            continue;
        }
        std::string line = "Dead end " + w.Sector(entry.sector);
        if (portClass != 0) line += std::string(" (") + PortClassName(portClass) + ")";
        line += ", depth " + Number(entry.Depth()) + ", door " + w.Paint(Number(entry.junction), DosColour::Yellow) + ": " +
                Number(entry.sector);
        // Draws the way from the dead end out to its door: sector 10 with the chain 11, 12 and the
        // door 13 ends as "10 < 11 < 12 < 13".
        for (int16_t c : entry.chain) line += " < " + Number(c);
        w.Line(line + " < " + w.Paint(Number(entry.junction), DosColour::Yellow));
    }
    if (list) list->Finish();
    return ExitOk;
}

}  // namespace

// The answers index request.sectors without checking its size: a route needs two entries, from and
// to. The result is an exit code for the program.
int AnswerQuery(const QueryRequest& request, Workspace& ws, bool colour, std::ostream& out, std::ostream& err) {
    // JSON turns colour off here, in one place, so no escape codes can get into a document meant
    // for scripts.
    Writer w(out, colour && !request.json);
    const bool asJson = request.json;
    switch (request.kind) {
        case QueryKind::Route: return AnswerRoute(request, ws, w, asJson, out, err);
        case QueryKind::Sector: return AnswerSector(request, ws, w, asJson, out, err);
        case QueryKind::Ports: return AnswerPorts(request, ws, w, asJson, out, err);
        // Pairs and dead ends name no sector in the request, so they have nothing to refuse and
        // get no error stream.
        case QueryKind::Pairs: return AnswerPairs(request, ws, w, asJson, out);
        case QueryKind::DeadEnds: return AnswerDeadEnds(request, ws, w, asJson, out);
    }
    // Reached only by a kind that none of the cases above names.
    return ExitFailure;
}

}  // namespace corvane
