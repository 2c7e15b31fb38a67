// The shell's questions as whole processes on data files written here: routes against a
// breadth-first search of the test's own, the sector display's facts against the display on the
// scripted console, the pair listings against the menu's, the JSON against the text, and every
// failure with its status and line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <queue>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "console_harness.h"
#include "core/data_file.h"
#include "platform/clock.h"
#include "port_fixtures.h"
#include "ports/paired_ports_menu.h"
#include "program_runner.h"
#include "random_universe.h"
#include "scratch_directory.h"
#include "screen_rows.h"
#include "store/data_file_store.h"
#include "ui/sector_lines.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::RunProgram;
using testing::SetWarps;
using testing::ports::SetPort;

// Puts the program's path in front and runs it in the current directory, so relative names such as
// missing.crv are looked up where Save writes. RunProgram sends standard output to a file, which
// is why colour is off unless asked for. A run that takes longer than 30 seconds comes back with
// the exit status of timeout, 124, and fails the status checks.
testing::ProgramResult Corvane(std::vector<std::string> args) {
    args.insert(args.begin(), CORVANE_BINARY);
    return RunProgram(args);
}

// The line break at the end adds no empty line, and empty text gives no lines at all, so an answer
// without entries compares equal to an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Lets the display and the query be compared by their characters where the padding between them
// may differ. The literal texts in the tests below are compared with their blanks.
std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Writes u as a data file in the scratch directory under name.
std::string Save(Universe& u, const std::string& name) {
    // The full path becomes the universe's own file name, and that name is returned, so u is
    // changed here. The callers hand the result to the program as it is.
    AssignFileName(u, (fs::current_path() / name).string());
    // ASSERT_TRUE cannot stand in a function that returns a value, so a failed save is recorded
    // here and the test goes on.
    EXPECT_TRUE(SaveDataFile(u).ok());
    return u.FileName;
}

// The reference: plain breadth-first search over the warps as read back from the file, the
// distance from `from` to every sector (-1: unreachable).
std::vector<int> ReferenceDistances(const Universe& u, int from) {
    // One more than the sectors, so that a sector number is its own index; entry 0 stays unused at
    // -1.
    std::vector<int> distance(static_cast<std::size_t>(u.SectorCount) + 1, -1);
    std::queue<int> queue;
    distance[static_cast<std::size_t>(from)] = 0;
    queue.push(from);
    while (!queue.empty()) {
        const int s = queue.front();
        queue.pop();
        for (int k = 1; k <= MaxWarps; ++k) {
            const int w = u.WarpTable[s].Warp[k];
            // Empty slots and numbers outside the universe are passed over before they can index
            // the vector, and the loop goes on because a filled slot may follow an empty one. A
            // sector that has a distance keeps it: the queue hands out sectors by rising distance,
            // so the first one found is the shortest.
            if (w < 1 || w > u.SectorCount || distance[static_cast<std::size_t>(w)] >= 0) continue;
            distance[static_cast<std::size_t>(w)] = distance[static_cast<std::size_t>(s)] + 1;
            queue.push(w);
        }
    }
    return distance;
}

// Looks in one direction only: a warp from to back to from does not count, which matters where
// warps are one-way.
bool IsWarp(const Universe& u, int from, int to) {
    for (int k = 1; k <= MaxWarps; ++k)
        if (u.WarpTable[from].Warp[k] == to) return true;
    return false;
}

// The sectors of a text answer of route: one a line after the heading.
std::vector<int> TextRoute(const std::string& out) {
    std::vector<int> sectors;
    const std::vector<std::string> lines = Lines(out);
    // std::stoi reads the number at the start of the line and ignores what follows it; a line that
    // starts with no number throws and fails the test.
    for (std::size_t k = 1; k < lines.size(); ++k) sectors.push_back(std::stoi(lines[k]));
    return sectors;
}

TEST(QueryRoute, LengthIsTheReferenceSearchsAndEveryStepAKnownWarp) {
    testing::ScratchDirectory scratch;
    for (uint32_t seed : {3u, 17u, 101u}) {
        auto built = std::make_unique<Universe>();
        // Few warps, many of them one-way, so that a pair may have no route in one direction. Both
        // branches below check the answer for the pair at hand.
        testing::FillRandomUniverse(*built, seed, {.sectorCount = 1500, .oneWayShare = 0.4, .averageWarps = 2});
        const std::string file = Save(*built, "route" + std::to_string(seed) + ".crv");
        auto u = std::make_unique<Universe>();
        // The reference searches what was read back, the same state the program sees, and not the
        // tables as they were built.
        ASSERT_TRUE(ReadDataFile(file, *u).ok());

        // The standard fixes the numbers this generator gives for a seed, so the same pairs come
        // up in every run and a failure can be repeated from the trace.
        std::mt19937 random(seed);
        int reached = 0;
        for (int trial = 0; trial < 8; ++trial) {
            // Taken modulo the sector count and raised by 1 for sectors 1 to 1500. The two may be
            // equal; the route is then that one sector with a length of 0.
            const int from = 1 + static_cast<int>(random() % 1500), to = 1 + static_cast<int>(random() % 1500);
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + std::to_string(from) + " to " + std::to_string(to));
            const int expected = ReferenceDistances(*u, from)[static_cast<std::size_t>(to)];
            const auto text = Corvane({"route", file, std::to_string(from), std::to_string(to)});
            const auto asJson = Corvane({"route", file, std::to_string(from), std::to_string(to), "--json"});
            // No route is a failure with status 1 and a line on standard error, and standard
            // output stays empty so that a script reads no half answer.
            if (expected < 0) {
                EXPECT_EQ(text.exitCode, 1);
                EXPECT_EQ(text.out, "");
                EXPECT_EQ(text.err, "corvane: No route from " + std::to_string(from) + " to " + std::to_string(to) + ".\n");
                EXPECT_EQ(asJson.exitCode, 1);
                continue;
            }
            ++reached;
            ASSERT_EQ(text.exitCode, 0) << text.err;
            // The heading counts warps, one fewer than the sectors listed under it.
            EXPECT_EQ(Lines(text.out).at(0), "Route from " + std::to_string(from) + " to " + std::to_string(to) + ": " +
                                                  std::to_string(expected) + " warps");
            const std::vector<int> route = TextRoute(text.out);
            // Stops here on a wrong size, since front and back below need at least one sector.
            ASSERT_EQ(static_cast<int>(route.size()), expected + 1);
            EXPECT_EQ(route.front(), from);
            EXPECT_EQ(route.back(), to);
            // Several routes may be equally short, so no particular one is expected. The right
            // ends, the reference's length and a known warp at each step together prove that this
            // one is a shortest route.
            for (std::size_t k = 1; k < route.size(); ++k) EXPECT_TRUE(IsWarp(*u, route[k - 1], route[k])) << k;

            ASSERT_EQ(asJson.exitCode, 0);
            const json doc = json::parse(asJson.out);
            EXPECT_EQ(doc["length"], expected);
            // Two separate runs have to pick the same route, so the choice between equally short
            // ones must not vary.
            EXPECT_EQ(doc["sectors"].get<std::vector<int>>(), route);
            EXPECT_EQ(doc["from"], from);
            EXPECT_EQ(doc["to"], to);
        }
        // Without a reached pair the seed would have checked nothing but the failure message.
        EXPECT_GT(reached, 0);
    }
}

TEST(QueryRoute, ACorridorLongerThanTheSearchTablesWrapIsWhole) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    u->SectorCount = 700;
    ClearUniverseTables(*u);
    for (int s = 1; s <= 700; ++s) SetWarps(*u, s, {s > 1 ? s - 1 : 2, s < 700 ? s + 1 : 699});
    const std::string file = Save(*u, "corridor.crv");
    // Routes of 251, 252, 502 and 699 warps. A corridor has no second way, so the whole list of
    // sectors is known beforehand.
    for (int to : {252, 253, 503, 700}) {
        const json doc = json::parse(Corvane({"route", file, "1", std::to_string(to), "--json"}).out);
        EXPECT_EQ(doc["length"], to - 1);
        std::vector<int> expected(static_cast<std::size_t>(to));
        // Fills 1, 2, 3 and so on up to the target, the only shortest route there is.
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(doc["sectors"].get<std::vector<int>>(), expected);
    }
}

TEST(QueryRoute, ThroughASectorIsTheShortestToItThenFromIt) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    testing::FillRandomUniverse(*u, 7, {.sectorCount = 800, .oneWayShare = 0.0});
    const std::string file = Save(*u, "via.crv");
    // The second case goes out and comes back to where it began, the third passes through its own
    // start, so that its first part has no warps.
    for (auto [from, via, to] : {std::array{1, 400, 2}, std::array{799, 3, 799}, std::array{5, 5, 600}}) {
        // The two parts are each the shortest, but the whole need not be the shortest from start
        // to end, and it may visit a sector twice.
        const int expected = ReferenceDistances(*u, from)[static_cast<std::size_t>(via)] +
                             ReferenceDistances(*u, via)[static_cast<std::size_t>(to)];
        const auto text = Corvane({"route", file, std::to_string(from), std::to_string(to), "--via", std::to_string(via)});
        ASSERT_EQ(text.exitCode, 0) << text.err;
        const std::vector<int> route = TextRoute(text.out);
        // The sector between the parts is listed once: two parts of 3 and 4 warps would make 8
        // sectors, not 9.
        ASSERT_EQ(static_cast<int>(route.size()), expected + 1) << text.out;
        EXPECT_NE(std::find(route.begin(), route.end(), via), route.end());
        for (std::size_t k = 1; k < route.size(); ++k) EXPECT_TRUE(IsWarp(*u, route[k - 1], route[k]));
        // The option is written with an equals sign here and as two words above; both must lead to
        // the same route.
        const json doc = json::parse(Corvane({"route", file, std::to_string(from), std::to_string(to),
                                              "--via=" + std::to_string(via), "--json"}).out);
        EXPECT_EQ(doc["sectors"].get<std::vector<int>>(), route);
        EXPECT_EQ(doc["via"], via);
    }
}

// A universe with every fact the sector display can show.
void FillRichUniverse(Universe& u) {
    u.SectorCount = 1000;
    ClearUniverseTables(u);
    SetWarps(u, 1, {2, 3});
    SetWarps(u, 2, {1, 17, 3});
    SetWarps(u, 3, {1, 2, 300});
    // Sector 17 leads to 45 alone and 45 leads back, so it is a dead end and 45 is no back door.
    // Sectors 2 and 300 lead in without a way back, and those are the back doors. A new warp out
    // of 17 changes several expected lines.
    SetWarps(u, 17, {45});
    SetWarps(u, 45, {17, 3});
    SetWarps(u, 300, {17, 3});   // one way into 17, as from 2: back doors
    // A gap between two warps: the list has to keep the empty slot as sector 0 and leave out the
    // ones after 999.
    SetWarps(u, 20, {21, 0, 999});
    // A negative amount is bought and a positive one sold, in the order fuel, organics, equipment;
    // the percentages follow in the same order. The class is passed by itself: 3 is shown as sbb.
    SetPort(u, 17, {-820, 1200, -300}, {45, 100, 12}, 3);
    SetPort(u, 45, {100, 200, 300}, {1, 2, 3}, 7);
    // A negative count is not shown as a number: the JSON gives 0 fighters and sets
    // older_fighters.
    u.SectorStatusTable[45].Fighters = -30;
    // The busts stand in entries 2 and 9 with a gap between, so the search must not end at the
    // first empty entry. They are shown in the order of the table, by date without the time.
    u.BustTable[2] = BustRecord{17, PackDosDateTime(DateTime{1994, 3, 5, 14, 7, 36})};
    u.BustTable[9] = BustRecord{17, PackDosDateTime(DateTime{2001, 12, 31, 1, 2, 4})};
    // The last three values are the fighters, the Armid mines and the Limpet mines, as the
    // expected lines show.
    u.SectorStatusTable[17] = SectorStatus{1, 250, 12, 3};
    // One entry far inside the table is enough to put 17 on a space lane.
    u.SpaceLaneTable[6][50] = 17;
    u.PlanetTable[3] = PlanetRecord{"Terra Nova", 17, 10, 4, 'M'};
}

// The display's lines as the query writes them: no headings, no empty lines.
std::vector<std::string> DisplayedFacts(testing::TestApp& t, int sector) {
    // The facts are read back from the screen, so rows left by the sector before would be taken
    // for facts of this one.
    t.console.ClearWindow();
    ShowSectorDetail(*t, sector);
    std::vector<std::string> facts;
    for (const std::string& line : Lines(testing::Rows(t.console))) {
        // The headings and empty lines belong to the screen's layout; the query writes the facts
        // without them.
        if (line.empty() || line == "Warp Information" || line == "Port Information") continue;
        facts.push_back(WithoutBlanks(line));
    }
    return facts;
}

TEST(QuerySector, ShowsTheFactsOfTheSectorDisplay) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    FillRichUniverse(*u);
    const std::string file = Save(*u, "rich.crv");
    auto random = std::make_unique<Universe>();
    testing::FillRandomUniverse(*random, 5, {.sectorCount = 600});
    const std::string randomFile = Save(*random, "random.crv");

    // The rich file covers each kind of fact, and sector 500 in it is one without warps. The
    // random file adds a universe whose facts were not picked by hand.
    struct Case {
        std::string file;
        int current;
        std::vector<int> sectors;
    } cases[] = {{file, 1, {17, 45, 300, 20, 1, 500}}, {randomFile, 9, {1, 2, 77, 300, 599, 600}}};
    for (const Case& c : cases) {
        testing::TestApp t("", 1);
        ASSERT_TRUE(t->ws.Open(c.file).ok());
        // The current sector here and --from in the query must be the same, or the distance lines
        // of the two differ.
        t->ws.SetCurrentSector(static_cast<int16_t>(c.current));
        std::vector<std::string> args = {"sector", c.file, "--from", std::to_string(c.current)};
        std::vector<std::string> expected;
        for (int s : c.sectors) {
            args.push_back(std::to_string(s));
            // The query puts an empty line between two sectors but none before the first.
            if (!expected.empty()) expected.push_back("");
            for (const std::string& line : DisplayedFacts(t, s)) expected.push_back(line);
        }
        const auto result = Corvane(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::string> shown;
        for (const std::string& line : Lines(result.out)) shown.push_back(WithoutBlanks(line));
        EXPECT_EQ(shown, expected);
    }
    // The rich sector's lines as they read.
    const auto result = Corvane({"sector", file, "17", "--from", "1"});
    // Compared with its blanks, and in the order the lines must keep. The distance of 2 is the way
    // 1, 2, 17.
    EXPECT_EQ(result.out, "Detailed display for sector 17.\n"
                          "Sector 17 has outgoing warps to: 45\n"
                          "Port in 17 is class 3 (sbb).\n"
                          "Port 17: F: -820 (45%), O: 1200 (100%), E: -300 (12%), D: 2 F\n"
                          "You were busted at this port on Mar 5, 1994.\n"
                          "You were busted at this port on Dec 31, 2001.\n"
                          "This sector is a likely place for enemy fighters.\n"
                          "This sector is a dead end.\n"
                          "This sector has a back door from 2.\n"
                          "This sector has a back door from 300.\n"
                          "This sector has 250 deployed fighters.\n"
                          "This sector has 12 deployed Armid mines.\n"
                          "This sector has 3 deployed Limpet mines.\n"
                          "This sector lies on a Major Space Lane.\n"
                          "This sector is 2 sectors from your current position.\n"
                          "The planet Terra Nova (L4 citadel) is in this sector.\n");
}

TEST(QuerySector, JsonCarriesTheSameFacts) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    FillRichUniverse(*u);
    const std::string file = Save(*u, "rich.crv");
    const auto result = Corvane({"sector", file, "17", "45", "20", "500", "--json", "--from", "1"});
    // The indices below follow the order of the arguments: 17, 45, 20, 500.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json doc = json::parse(result.out);
    EXPECT_EQ(doc["from"], 1);
    const json& s17 = doc["sectors"][0];
    EXPECT_EQ(s17["sector"], 17);
    // The explored mark tells of the sector the warp leads to: 45 has warps of its own, while 21
    // and 999, reached from sector 20, have none.
    EXPECT_EQ(s17["warps"], json::parse(R"([{"sector": 45, "explored": true}])"));
    EXPECT_EQ(s17["port"]["class"], 3);
    EXPECT_EQ(s17["port"]["class_name"], "sbb");
    EXPECT_EQ(s17["port"]["products"][0], json::parse(R"({"product": "fuel_ore", "amount": -820, "percent": 45, "buys": true})"));
    EXPECT_EQ(s17["port"]["products"][1]["amount"], 1200);
    EXPECT_EQ(s17["port"]["products"][2]["percent"], 12);
    EXPECT_EQ(s17["port"]["busted"], json::parse(R"(["1994-03-05", "2001-12-31"])"));
    EXPECT_EQ(s17["back_doors_from"], json::parse("[2, 300]"));
    EXPECT_EQ(s17["fighters"], 250);
    EXPECT_EQ(s17["armid_mines"], 12);
    EXPECT_EQ(s17["limpet_mines"], 3);
    EXPECT_EQ(s17["likely_enemy_fighters"], true);
    EXPECT_EQ(s17["dead_end"], true);
    EXPECT_EQ(s17["on_space_lane"], true);
    EXPECT_EQ(s17["distance"], 2);
    EXPECT_EQ(s17["planets"], json::parse(R"([{"name": "Terra Nova", "citadel_level": 4}])"));
    const json& s45 = doc["sectors"][1];
    // Sector 45 holds the stored -30: no current fighters, but older ones.
    EXPECT_EQ(s45["fighters"], 0);
    EXPECT_EQ(s45["older_fighters"], true);
    EXPECT_EQ(s45["dead_end"], false);
    // The empty slot stays in its place as sector 0, so the positions in the list match those of
    // the table.
    EXPECT_EQ(doc["sectors"][2]["warps"], json::parse(R"([{"sector": 21, "explored": false}, {"sector": 0, "explored": false},
                                                          {"sector": 999, "explored": false}])"));
    // A missing port is null under a key that is present. Reading an absent key of a constant
    // document is not allowed by the JSON library, so the key must not be dropped.
    EXPECT_EQ(doc["sectors"][2]["port"], nullptr);
    EXPECT_EQ(doc["sectors"][3]["explored"], false);
    // Null although --from was given: no route leads from 1 to 500.
    EXPECT_EQ(doc["sectors"][3]["distance"], nullptr);
    // Without a current sector there is no distance to tell.
    const json plain = json::parse(Corvane({"sector", file, "17", "--json"}).out);
    EXPECT_EQ(plain["sectors"][0]["distance"], nullptr);
    EXPECT_EQ(Corvane({"sector", file, "17"}).out.find("current position"), std::string::npos);
}

// Ports of every kind around sector 1 of a line 1 - 2 - 3 - 4 - 5.
std::string SavePortLine(Universe& u) {
    u.SectorCount = 6;
    ClearUniverseTables(u);
    // The end sectors name their neighbour twice. Sector 6 gets no warps at all and no sector
    // leads to it.
    for (int s = 1; s <= 5; ++s) SetWarps(u, s, {s > 1 ? s - 1 : 2, s < 5 ? s + 1 : 4});
    // Entered as 5, 2, 3, 6, while the listing without --near is expected by sector number.
    // Sectors 1 and 4 have no port, so the distances from 5 have a gap.
    SetPort(u, 5, {-100, 200, -300}, {10, 20, 30}, 6);
    SetPort(u, 2, {100, 200, -300}, {10, 20, 30}, 7);
    SetPort(u, 3, {-100, -200, -300}, {50, 60, 70}, 8);
    SetPort(u, 6, {100, 100, 100}, {1, 1, 1}, 7);   // out of reach
    return Save(u, "line.crv");
}

TEST(QueryPorts, MatchNearestFirstWithTheirDistance) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    const std::string file = SavePortLine(*u);
    // Without --near the ports come by sector number and without distances. With it the nearest is
    // first and those out of reach are left out: from 5 the ports 5, 3 and 2 lie 0, 2 and 3 warps
    // away, and 6 is missing. Products may be given by name or by letter in either case, classes
    // by name or number. In the last case only port 6 sells equipment and it cannot be reached, so
    // the answer is empty and still a success.
    struct Case {
        std::vector<std::string> options;
        std::vector<int> sectors;
        std::vector<int> distances;   // empty: none asked for
    } cases[] = {
        {{}, {2, 3, 5, 6}, {}},
        {{"--buys", "equipment"}, {2, 3, 5}, {}},
        {{"--buys", "F"}, {3, 5}, {}},
        {{"--sells", "organics"}, {2, 5, 6}, {}},
        {{"--class", "sss"}, {2, 6}, {}},
        {{"--class=8"}, {3}, {}},
        {{"--near", "5"}, {5, 3, 2}, {0, 2, 3}},
        {{"--near", "1", "--within", "2"}, {2, 3}, {1, 2}},
        {{"--near", "1", "--sells", "e"}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"ports", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(args.back());
        const auto text = Corvane(args);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        args.push_back("--json");
        const json doc = json::parse(Corvane(args).out);
        std::vector<int> sectors, distances;
        for (const json& port : doc["ports"]) {
            sectors.push_back(port["sector"]);
            // Null distances are left out, so an empty expected list also proves that no port
            // carried a distance.
            if (!port["distance"].is_null()) distances.push_back(port["distance"]);
        }
        EXPECT_EQ(sectors, c.sectors);
        EXPECT_EQ(distances, c.distances);
        const std::vector<std::string> lines = Lines(text.out);
        // Sizes first, since the loop below reads both lists by the same index.
        ASSERT_EQ(lines.size(), c.sectors.size());
        for (std::size_t k = 0; k < lines.size(); ++k)
            EXPECT_TRUE(lines[k].starts_with("Port " + std::to_string(c.sectors[k]) + " (")) << lines[k];
    }
    // The two options work together: 3 is the one port of class bbb, and D: 2 is its distance from
    // sector 5.
    EXPECT_EQ(Lines(Corvane({"ports", file, "--near", "5", "--class", "bbb"}).out),
              std::vector<std::string>{"Port 3 (bbb): F: -100 (50%), O: -200 (60%), E: -300 (70%), D: 2"});
}

// The entry lines of a listing of the Port Functions menu, as the menu writes them.
std::vector<std::string> MenuPairLines(const std::string& file, const std::string& keys) {
    // No key after the listing: a key waiting would abort a scan. The script ends at the first
    // prompt after it, at the end or at the first page.
    testing::TestApp t(keys, 1);
    t.console.KeepTranscript(true);
    EXPECT_TRUE(t->ws.Open(file).ok());
    // The menu measures from the current sector, so it is fixed at 1 for the listings to be
    // repeatable.
    t->ws.SetCurrentSector(1);
    // The menu does not return by itself here: asking for a key after the last scripted one
    // throws, and that is how the listing ends. A menu that returned normally would have read the
    // keys otherwise than meant, and fails the test.
    EXPECT_THROW(PairedPortsMenu(*t), ScriptExhausted);
    std::vector<std::string> entries;
    // An entry's line may follow the spinner's last frame.
    for (const std::string& line : Lines(t.console.Transcript()))
        if (std::size_t at = line.find("Ports "); at != std::string::npos) entries.push_back(WithoutBlanks(line.substr(at)));
    return entries;
}

TEST(QueryPairs, AreTheListingsOfThePortFunctionsMenu) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    testing::FillRandomUniverse(*u, 11, {.sectorCount = 120, .portShare = 0.6});
    const std::string file = Save(*u, "pairs.crv");
    // The keys ask the menu for what the options ask the query: the first is the listing's number,
    // then come the answers, each up to Enter. So 21000 is listing 2 with a minimum of 1000, and
    // 930 is listing 9 with a robbing factor of 30. No options means listing 1 with a minimum of
    // 0.
    struct Case {
        std::vector<std::string> options;
        std::string keys;
    } cases[] = {
        {{}, "10\r"},
        {{"--listing", "2", "--min", "1000"}, "21000\r"},
        {{"--listing=3"}, "30\r"},
        {{"--listing", "4"}, "40\r"},
        {{"--listing", "5", "--within", "3", "--min", "200"}, "5200\r3\r1\r"},
        {{"--listing", "7"}, "7"},
        {{"--listing", "8", "--within", "2"}, "82\r"},
        {{"--listing", "9", "--max-robbing", "30"}, "930\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::vector<std::string> args = {"pairs", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto text = Corvane(args);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        std::vector<std::string> shown;
        for (const std::string& line : Lines(text.out)) shown.push_back(WithoutBlanks(line));
        // Only the first page of the menu's listing is read: the entries before its page prompt.
        const std::vector<std::string> menu = MenuPairLines(file, c.keys);
        // The menu shows one page and the query everything, so the menu's entries must be the
        // beginning of the query's. The size is checked first because the range below would
        // otherwise reach past the end.
        ASSERT_GE(shown.size(), menu.size());
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<long>(menu.size())), menu);

        args.push_back("--json");
        const json doc = json::parse(Corvane(args).out);
        ASSERT_EQ(doc["pairs"].size(), shown.size());
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const json& row = doc["pairs"][k];
            // The blanks were taken out of the lines above, so the start to look for has none
            // either.
            const std::string start = "Ports" + std::to_string(row["first"].get<int>()) + "and" +
                                      std::to_string(row["second"].get<int>()) + "have";
            EXPECT_TRUE(shown[k].starts_with(start)) << shown[k];
            // A distance is null in the JSON exactly where the text does not say how far apart the
            // ports lie.
            EXPECT_EQ(row["distance"].is_null(), shown[k].find("apart") == std::string::npos);
        }
    }
}

TEST(QueryDeadEnds, DoorAndDepthInTextAndJson) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    u->SectorCount = 20;
    ClearUniverseTables(*u);
    SetWarps(*u, 1, {2, 3, 4});         // the junction
    SetWarps(*u, 2, {1, 5});
    SetWarps(*u, 5, {2, 6});
    SetWarps(*u, 6, {5});               // dead end 6 < 5 < 2 < 1, depth 3
    SetWarps(*u, 3, {1});               // dead end 3 < 1, depth 1
    SetWarps(*u, 4, {1, 7, 8});
    SetWarps(*u, 7, {4, 8, 1});
    SetWarps(*u, 8, {4, 7, 9});
    SetWarps(*u, 9, {8});               // dead end 9 < 8, depth 1
    SetWarps(*u, 10, {11});             // one way, no door: left out
    SetWarps(*u, 11, {12});
    // Class 1 shows as bbs behind the sector. The other two dead ends have no port and show no
    // brackets.
    SetPort(*u, 6, {-1, -1, 1}, {1, 1, 1}, 1);
    const std::string file = Save(*u, "ends.crv");
    // The depth counts the sectors from the end up to, but not including, the door: 6, 5 and 2
    // make 3. Sectors 5 and 2 have two warps and are passed through; sector 1 has three and is the
    // door. The list is in order of sector number, and a minimum depth that no dead end reaches
    // gives an empty answer with status 0.
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> lines;
    } cases[] = {
        {{}, {"Dead end 3, depth 1, door 1: 3 < 1", "Dead end 6 (bbs), depth 3, door 1: 6 < 5 < 2 < 1",
              "Dead end 9, depth 1, door 8: 9 < 8"}},
        {{"--min-depth", "2"}, {"Dead end 6 (bbs), depth 3, door 1: 6 < 5 < 2 < 1"}},
        {{"--min-depth=4"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"deadends", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto text = Corvane(args);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        EXPECT_EQ(Lines(text.out), c.lines);
        args.push_back("--json");
        const json doc = json::parse(Corvane(args).out);
        ASSERT_EQ(doc["dead_ends"].size(), c.lines.size());
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            // Builds the text line again from the JSON fields, so the two forms cannot drift apart
            // unnoticed.
            const json& end = doc["dead_ends"][k];
            std::string line = "Dead end " + std::to_string(end["sector"].get<int>());
            if (!end["port_class"].is_null()) line += " (" + end["port_class"].get<std::string>() + ")";
            line += ", depth " + std::to_string(end["depth"].get<int>()) + ", door " +
                    std::to_string(end["door"].get<int>()) + ": " + std::to_string(end["sector"].get<int>());
            // The corridor holds only the sectors between the end and the door: 5 and 2 for dead
            // end 6, nothing for 3, whose line becomes 3 < 1.
            for (int s : end["corridor"]) line += " < " + std::to_string(s);
            EXPECT_EQ(line + " < " + std::to_string(end["door"].get<int>()), c.lines[k]);
        }
    }
}

TEST(QueryFailures, EachGetsItsStatusAndOneLine) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    u->SectorCount = 50;
    // After this only sectors 1 and 2 are joined, so any other sector of the 50 is valid but out
    // of reach.
    ClearUniverseTables(*u);
    SetWarps(*u, 1, {2});
    SetWarps(*u, 2, {1});
    const std::string file = Save(*u, "small.crv");
    std::ofstream("damaged.crv") << "this is no data file";
    // Ends the messages about a wrong command line, those with status 2. Failures that come from
    // the data, with status 1, are one line without it.
    const std::string more = "\nTry 'corvane --help' for more information.\n";
    // Status 1 is a well-formed question the data cannot answer, 2 a question that could not be
    // read. With --via the message names the part that has no route: 1 to 50, not 1 to 2. An empty
    // err leaves the wording open, as for the damaged file.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"route", file, "1", "2", "--via", "50"}, 1, "corvane: No route from 1 to 50.\n"},
        {{"route", file, "1", "7"}, 1, "corvane: No route from 1 to 7.\n"},
        {{"route", file, "1", "51"}, 1, "corvane: sector 51 is outside the universe: sectors are numbered 1 to 50.\n"},
        {{"route", file, "0", "1"}, 1, "corvane: sector 0 is outside the universe: sectors are numbered 1 to 50.\n"},
        {{"sector", file, "3", "99999"}, 1, "corvane: sector 99999 is outside the universe: sectors are numbered 1 to 50.\n"},
        {{"sector", file, "3", "--from", "60"}, 1, "corvane: sector 60 is outside the universe: sectors are numbered 1 to 50.\n"},
        {{"ports", file, "--near", "51"}, 1, "corvane: sector 51 is outside the universe: sectors are numbered 1 to 50.\n"},
        {{"route", "missing.crv", "1", "2"}, 1, "corvane: File missing.crv was not found.\n"},
        {{"deadends", "damaged.crv"}, 1, ""},
        {{"route", file, "1"}, 2, "corvane: route needs a data file and two sectors, FROM and TO" + more},
        {{"route", file, "1", "x"}, 2, "corvane: route: 'x' is no sector number" + more},
        {{"route", file, "1", "2", "--near", "3"}, 2, "corvane: unknown option '--near' for route" + more},
        {{"route", file, "1", "2", "--via"}, 2, "corvane: --via needs a value" + more},
        {{"sector", file}, 2, "corvane: sector needs a data file and at least one sector" + more},
        {{"sector"}, 2, "corvane: sector needs a data file" + more},
        {{"ports", file, "--buys", "gold"}, 2, "corvane: --buys needs fuel, organics or equipment, not 'gold'" + more},
        {{"ports", file, "--class", "xyz"}, 2,
         "corvane: --class needs a port class 1 to 10 or its name, such as bbs, not 'xyz'" + more},
        {{"ports", file, "--within", "3"}, 2, "corvane: ports --within needs --near SECTOR" + more},
        {{"ports", file, "4"}, 2, "corvane: ports takes the data file alone, and options" + more},
        {{"pairs", file, "--listing", "6"}, 2, "corvane: --listing needs a listing 1 to 5 or 7 to 9, not '6'" + more},
        {{"pairs", file, "--listing", "8"}, 2,
         "corvane: pairs --listing 8 needs --within N, the distance the ports lie closer than" + more},
        {{"pairs", file, "--max-robbing", "101"}, 2, "corvane: --max-robbing needs a robbing factor 1 to 100, not '101'" + more},
        {{"deadends", file, "--min-depth", "-1"}, 2, "corvane: --min-depth needs a depth, not '-1'" + more},
        {{"deadends", file, "--color=pink"}, 2, "corvane: --color needs always, never or auto, not 'pink'" + more},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " " + a;
        SCOPED_TRACE(shown);
        const auto result = Corvane(c.args);
        EXPECT_EQ(result.exitCode, c.status);
        // Holds for sector 3 and 99999 too: the first is valid, but nothing may be written before
        // all the arguments have been checked.
        EXPECT_EQ(result.out, "");
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        } else {
            // For the damaged file only the form is checked: the program's name in front and a
            // single line.
            EXPECT_TRUE(result.err.starts_with("corvane: ") && std::count(result.err.begin(), result.err.end(), '\n') == 1)
                << result.err;
        }
    }
}

TEST(QueryFiles, AQueryNeverWritesTheDataFileAndReadsItsSavedState) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    testing::FillRandomUniverse(*u, 2, {.sectorCount = 300});
    const std::string file = Save(*u, "game.crv");
    // Work the full-screen program has not saved yet: the queries answer from the file.
    std::ofstream(file + ".save") << "unsaved work";
    // Reads in binary mode, so that the comparison is byte by byte.
    const auto readBytes = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string before = readBytes(file);
    // The bytes alone would not show a file written again with the same content; the time of the
    // last write does.
    const auto stamp = fs::last_write_time(file);
    // The first list names its type so that the braced ones after it can take the same one. The
    // name game without an extension must find game.crv.
    for (std::vector<std::string> args : {std::vector<std::string>{"route", "game", "1", "2"},
                                          {"sector", file, "1"},
                                          {"ports", file, "--near", "1"},
                                          {"pairs", file, "--listing", "8", "--within", "2"},
                                          {"deadends", file, "--json"}}) {
        EXPECT_EQ(Corvane(args).exitCode, 0) << args[0];
    }
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(fs::last_write_time(file), stamp);
    EXPECT_EQ(readBytes(file + ".save"), "unsaved work");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    // No lock or temporary file may stay behind. The output files of RunProgram do not show up
    // here because they lie in the system's temporary directory.
    EXPECT_EQ(left, (std::vector<std::string>{"game.crv", "game.crv.save"}));
}

TEST(QueryFiles, DamageInsideIsSaidAndTheRestAnswers) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    u->SectorCount = 50;
    ClearUniverseTables(*u);
    SetWarps(*u, 1, {2});
    SetWarps(*u, 2, {1, 3, 77});   // a warp outside the universe
    SetWarps(*u, 3, {2});
    const std::string file = Save(*u, "damaged.crv");
    // The damage is reported on standard error and the status stays 0, so standard output still
    // holds nothing but the JSON.
    const auto result = Corvane({"route", file, "1", "3", "--json"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.starts_with("corvane: ") && std::count(result.err.begin(), result.err.end(), '\n') == 1)
        << result.err;
    EXPECT_EQ(json::parse(result.out)["sectors"], json::parse("[1, 2, 3]"));
    const json sector = json::parse(Corvane({"sector", file, "2", "--json"}).out);
    // Of the warps 1, 3 and 77 the last is outside the 50 sectors and is gone, leaving two.
    EXPECT_EQ(sector["sectors"][0]["warps"].size(), 2u);
}

TEST(QueryColour, OnlyWhenAskedForOrOnATerminal) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    FillRichUniverse(*u);
    const std::string file = Save(*u, "rich.crv");
    const std::string plain = Corvane({"sector", file, "17"}).out;
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);   // standard output is a file here
    EXPECT_EQ(Corvane({"sector", file, "17", "--color=never"}).out, plain);
    const std::string coloured = Corvane({"sector", file, "17", "--color=always"}).out;
    // The colour is reset before the line ends, so it cannot run on into the next line.
    EXPECT_NE(coloured.find("\x1b[92mThis sector has a back door from 300.\x1b[0m"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\x1b[32mF: -820 (45%)\x1b[0m"), std::string::npos);   // bought: green
    EXPECT_NE(coloured.find("\x1b[36mO: 1200 (100%)\x1b[0m"), std::string::npos);  // sold: cyan
    // The same text under the colours.
    std::string stripped;
    for (std::size_t k = 0; k < coloured.size(); ++k) {
        if (coloured[k] == '\x1b') {
            // A colour sequence runs from the escape character to its closing m. The index is set
            // on that m and the loop's own step goes past it, so the next character looked at is
            // text again.
            k = coloured.find('m', k);
            continue;
        }
        stripped += coloured[k];
    }
    // Colour may add sequences but must not change, drop or move a character.
    EXPECT_EQ(stripped, plain);
    // JSON is never coloured.
    EXPECT_TRUE(json::accept(Corvane({"sector", file, "17", "--json", "--color"}).out));
}

TEST(QueryCommandLine, QueriesAndTheirHelp) {
    using A = CommandLine::Action;
    // Checks the parser alone, without a process and without files, so g need not exist. The help
    // option wins even when the rest is a complete query.
    struct Case {
        std::vector<std::string> args;
        A action;
    } cases[] = {
        {{"route", "g", "1", "2"}, A::Query},
        {{"route", "g", "1", "2", "--help"}, A::Help},
        {{"sector", "g", "--", "-x"}, A::Error},   // after "--" an operand, and no sector number
        {{"--", "route", "g", "1", "2"}, A::Run},  // a data file named route
        {{"deadends", "g", "--json", "--color=auto"}, A::Query},
        {{"pairs", "g", "--bogus"}, A::Error},
    };
    // The first word and the number of arguments tell the cases apart, since two of them begin
    // with route.
    for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).action, c.action) << c.args[0] << c.args.size();
    const std::string usage = UsageText();
    // The blank after --min is needed: without it the word would also be found inside --min-depth.
    for (const char* word : {"corvane route DATAFILE FROM TO", "--via", "corvane sector", "--from", "corvane ports",
                             "--buys", "--sells", "--class", "--near", "--within", "corvane pairs", "--listing",
                             "--min ", "--max-robbing", "corvane deadends", "--min-depth", "--json", "--color",
                             "last saved state"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace corvane
