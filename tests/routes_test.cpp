/*
 * Checks which sector with deployed fighters is suggested as a transwarp stop, which ports are
 * listed along a path, and whether a whole route agrees with the traced one. The fixtures hold an
 * app with a small hand-built map; a test sets fighters or ports, scripts the Enter keys a page
 * will wait for, runs the screen function and reads the rows back. The randomised tests skip the
 * screen and compare two ways of computing the same answer on shared search tables, so a result
 * has to be copied before the next search overwrites it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "console_harness.h"
#include "navigation/route_analysis.h"
#include "navigation/routes_screen.h"
#include "random_universe.h"
#include "screen_rows.h"
#include "sector_reference.h"

namespace corvane {
namespace {

using testing::ColourOfText;
using testing::ReferenceTranswarpRoute;
using testing::Rows;
using testing::SetWarps;
using testing::TestApp;

// From 1: sector 5 is 3 warps away and 4 more from 20; sector 9 is 5 away and 1 more from 20.
// 25 leads to 20 but nothing leads to 25; 26 is reached from 1 but leads nowhere.
void BuildTwoWays(Universe& u) {
    // The upper way 1-2-3-5-6-7-8-20 takes seven warps and the lower way 1-10-11-12-13-9-20 takes
    // six, so the plain distance from 1 to 20 is 6.
    SetWarps(u, 1, {2, 10, 26});
    SetWarps(u, 2, {3});
    SetWarps(u, 3, {5});
    SetWarps(u, 5, {6});
    SetWarps(u, 6, {7});
    SetWarps(u, 7, {8});
    SetWarps(u, 8, {20});
    SetWarps(u, 10, {11});
    SetWarps(u, 11, {12});
    SetWarps(u, 12, {13});
    SetWarps(u, 13, {9});
    SetWarps(u, 9, {20});
    SetWarps(u, 20, {1});
    SetWarps(u, 25, {20});
}

// Gives each test a fresh copy of the two-way map. SetFighters only writes the sectors it is
// given, so counts set earlier in the same test stay until the status table is refilled.
struct RouteFixture : ::testing::Test {
    RouteFixture() {
        BuildTwoWays(t->u);
        t.console.SetWindow(1, 1, 80, 21);
    }
    void SetFighters(const std::map<int, int>& fighters) {
        for (auto [s, n] : fighters) t->u.SectorStatusTable[s].Fighters = static_cast<int16_t>(n);
    }
    // Must stay declared before screen, because members are initialised in declaration order and
    // screen refers to the console inside t.
    TestApp t{"", 30};
    Screen& screen = t.console;
};

TEST_F(RouteFixture, TranswarpPrefersTheShortestSumThroughAFighterSector) {
    // Sector 5 is nearer to 1, but its sum is 3 + 4 = 7 against 5 + 1 = 6 for sector 9, so 9 wins
    // in spite of its smaller fighter count.
    SetFighters({{5, 100}, {9, 3}});
    DistanceCalculator(*t, 1, 20);
    EXPECT_EQ(Rows(screen), "\nThe distance from 1 to 20 is: 6.\n"
                            "You can Transwarp from 1 to 9 for 15 Fuel Ore,\n"
                            "and then move from 9 to 20 for a total 'distance' of 2.\n");
    // Rows drops empty rows at the end, so the blank line printed after the message on row 4 shows
    // only in the cursor position.
    EXPECT_EQ(screen.CursorRow(), 6);
}

TEST_F(RouteFixture, TranswarpChoice) {
    // total is viaHops plus the warps from via to the destination: from 5 to 8 through 6 it is 1 +
    // 2 = 3. With no usable sector, via and viaHops are 0 and total is 255.
    struct Case {
        std::map<int, int> fighters;
        int begin, destination;
        int via, viaHops, total;
    } cases[] = {
        {{{5, 1}, {9, 1}}, 1, 20, 9, 5, 6},
        {{{5, 1}, {9, -5}}, 1, 20, 5, 3, 7},       // only confirmed fighters count
        {{{25, 1}, {26, 1}}, 1, 20, 0, 0, 255},    // one cannot be reached, the other leads nowhere
        {{}, 1, 20, 0, 0, 255},
        {{{6, 1}, {11, 1}}, 5, 8, 6, 1, 3},
        {{{1, 1}}, 1, 1, 1, 0, 0},                // begin = destination
    };
    for (const Case& c : cases) {
        // The cases share one universe; without this the fighters of an earlier case, such as
        // those in sector 5, would still offer a stop in the later ones.
        t->u.SectorStatusTable.Fill(SectorStatus{});
        SetFighters(c.fighters);
        TranswarpRoute r = FindTranswarpRoute(t->u, t->search, c.begin, c.destination);
        EXPECT_EQ((std::array{r.via, r.viaHops, r.total}), (std::array{c.via, c.viaHops, c.total}))
            << c.begin << " -> " << c.destination;
    }
}

TEST_F(RouteFixture, TieGoesToTheLowestSector) {
    // Drops the fixture's map so that 2 and 3 are equal stops, each with the sum 1 + 1 = 2. Sector
    // 1 lists 3 first, so a choice by warp order would give 3 and fail.
    t->u.WarpTable.Fill(WarpList{});
    SetWarps(t->u, 1, {3, 2});
    SetWarps(t->u, 2, {4});
    SetWarps(t->u, 3, {4});
    SetFighters({{3, 1}, {2, 1}});
    EXPECT_EQ(FindTranswarpRoute(t->u, t->search, 1, 4).via, 2);
}

TEST_F(RouteFixture, NoUsefulFighterSectorAndUnreachableDestination) {
    SetFighters({{26, 5}});
    DistanceCalculator(*t, 1, 25);
    EXPECT_EQ(Rows(screen), "\nThe distance from 1 to 25 is: 255.\nNo deployed fighters shorten this route.\n");
}

// One reversed search in place of a search per fighter sector: same choice, same sums (the 251
// wrap included), and the hop table left as the last per-sector search would leave it.
TEST(TranswarpEquivalence, MatchesTheSearchPerFighterSector) {
    auto u = std::make_unique<Universe>();
    auto tables = std::make_unique<SearchTables>();
    auto expectedHops = std::make_unique<SectorTable>();
    std::mt19937 random(11);
    // Gives 1..n, the range of valid sector numbers. The plain remainder fixes the result for a
    // given draw, whereas the standard distributions may differ between libraries.
    auto below = [&](int n) { return 1 + static_cast<int>(random() % static_cast<uint32_t>(n)); };
    int chosen = 0;
    for (int round = 0; round < 64; ++round) {
        int n = 0;
        if (round >= 60) {
            // The smallest universes.
            n = 1 + round % 2;
            *u = Universe{};
            u->SectorCount = static_cast<int16_t>(n);
            // With n = 1 this is a warp from sector 1 to itself. With n = 2 sector 2 is a dead end
            // in round 61 and leads back to 1 in round 63.
            SetWarps(*u, 1, {n});
            if (n == 2 && round >= 62) SetWarps(*u, 2, {1});
            u->SectorStatusTable[n].Fighters = 1;
        } else if (round < 40) {
            testing::RandomUniverseOptions options;
            options.sectorCount = 30 + round * 25;
            // Every fourth round has no fighters from this share; the others range from 0.02 to
            // 0.10.
            options.fighterShare = round % 4 == 0 ? 0.0 : 0.02 * (round % 5 + 1);
            options.oneWayShare = 0.1 + 0.02 * (round % 10);
            options.averageWarps = 1 + round % 3;
            testing::FillRandomUniverse(*u, static_cast<uint32_t>(round), options);
            n = options.sectorCount;
            for (int k = 0; k < n / 10; ++k) u->WarpTable[below(n)] = WarpList{};  // unexplored pockets
            // Damaged warps, as an old file may hold them, are never followed.
            for (int k = 0; k < 3; ++k) u->WarpTable[below(n)].Warp[6] = static_cast<int16_t>(k == 0 ? -below(9) : n + below(99));
        } else {
            // Long one-way corridors, where distances pass 251 and wrap.
            n = 900;
            *u = Universe{};
            u->SectorCount = static_cast<int16_t>(n);
            // Sector 900 gets no warp here, and the few random warps added next are the only
            // shortcuts or ways back.
            for (int s = 1; s < n; ++s) SetWarps(*u, s, {s + 1});
            for (int k = 0; k < 3; ++k) testing::AddWarp(*u, below(n), below(n));
            // The counts run from -2 to 6, so some of the chosen sectors hold zero or negative
            // fighters and must not be suggested.
            for (int k = 0; k < 20; ++k) u->SectorStatusTable[below(n)].Fighters = static_cast<int16_t>(below(9) - 3);
        }
        for (int q = 0; q < 8; ++q) {
            int begin = below(n), destination = below(n);
            // The reference runs first and its hop table is copied, because the next call works in
            // the same tables and the comparison needs both states.
            TranswarpRoute expected = ReferenceTranswarpRoute(*u, *tables, begin, destination);
            *expectedHops = tables->HopTable;
            TranswarpRoute got = FindTranswarpRoute(*u, *tables, begin, destination);
            ASSERT_EQ((std::array{got.distance, got.via, got.viaHops, got.total}),
                      (std::array{expected.distance, expected.via, expected.viaHops, expected.total}))
                << "round " << round << ", " << begin << " -> " << destination;
            ASSERT_EQ(tables->HopTable, *expectedHops) << "round " << round;
            if (got.via != 0) ++chosen;
        }
    }
    // Of the 64 x 8 = 512 questions more than 100 must yield a stop; otherwise the agreement could
    // rest mainly on empty answers.
    EXPECT_GT(chosen, 100);  // most questions do have a fighter sector to suggest
}

// A screen row built from texts placed at columns, trimmed.
std::string RowOf(std::initializer_list<std::pair<int, std::string>> parts) {
    // Columns count from 1, so a text at column 14 starts at index 13. Replacing as many
    // characters as the text has keeps the later columns in place.
    std::string row(80, ' ');
    for (const auto& [x, text] : parts) row.replace(static_cast<std::size_t>(x - 1), text.size(), text);
    // For an all-blank row the search gives npos, and npos + 1 wraps to 0, which yields an empty
    // string.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

struct NearestFixture : ::testing::Test {
    NearestFixture() { t.console.SetWindow(1, 1, 80, 21); }
    void Port(int s, int portClass, int fighters = 0) {
        t->u.PortTable[s].PortClass = static_cast<uint8_t>(portClass);
        t->u.SectorStatusTable[s].Fighters = static_cast<int16_t>(fighters);
    }
    // Links the sectors from..to in both directions, both ends included. An inner sector gets its
    // backward warp before its forward one.
    void Chain(int from, int to) {
        for (int s = from; s < to; ++s) {
            testing::AddWarp(t->u, s, s + 1);
            testing::AddWarp(t->u, s + 1, s);
        }
    }
    // Counts over the whole transcript rather than the visible screen, so prompts of earlier pages
    // and earlier calls in the same test are included.
    int Prompts() const {
        int count = 0;
        const std::string& text = t.console.Transcript();
        for (std::size_t at = 0; (at = text.find("Press [ENTER] to continue...", at)) != std::string::npos; ++at) ++count;
        return count;
    }
    TestApp t{"", 100};
    Screen& screen = t.console;
};

TEST_F(NearestFixture, PageShowsHeaderAndColumnsOfNearbyPorts) {
    SetWarps(t->u, 12, {34});
    SetWarps(t->u, 34, {12, 40});
    Port(12, 3, 50);
    Port(40, 1, -3);
    t.console.Type("\r");
    NearestPortsAlongPath(*t, 12, 34, 1);
    // The number in brackets is the distance from the column's own sector: 12 is 0 from itself and
    // 1 from 34. Columns are 13 wide, so the second starts at 14, and the prompt stands on row 20.
    EXPECT_EQ(Rows(screen, 1, 21), "  12:sbb  >    34:     >\n"
                                   "\n" +
                                       RowOf({{1, "  12:sbb (0)"}, {14, "  12:sbb (1)"}}) + "\n" +
                                       RowOf({{14, "  40:bbs (1)"}}) + "\n" + std::string(15, '\n') +
                                       "Press [ENTER] to continue...\n");
    EXPECT_EQ(screen.RowText(1).substr(0, 26), "  12:sbb  >    34:     >  ");
    // Sector 12 with 50 fighters shows in colour 11, sector 34 without a port in 7, and sector 40
    // with -3 fighters in 12.
    EXPECT_EQ(ColourOfText(screen, 1, "  12:sbb  >  "), 11);
    EXPECT_EQ(ColourOfText(screen, 1, "  34:     >  "), 7);
    EXPECT_EQ(ColourOfText(screen, 3, "  12:sbb (1)"), 11);
    EXPECT_EQ(ColourOfText(screen, 4, "  40:bbs (1)"), 12);
    EXPECT_EQ(ColourOfText(screen, 20, "Press [ENTER] to continue..."), 7);
    EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(NearestFixture, CoverDecidesWhatIsListed) {
    Chain(1, 8);
    Port(2, 1);
    Port(3, 2);
    Port(6, 5);
    const std::string header = "   1:     >     2:bbs  >     3:bsb  >     4:     >     5:     >     6:sbs  >\n";
    // A port is listed under each path sector within cover warps of it. With cover 1, the column
    // of sector 3 lists 2 (1) before 3 (0), so the order is by sector number, not by distance. A
    // cover of -1 leaves only the header.
    struct Case {
        int cover;
        std::string rows;
    } cases[] = {
        {0, header + "\n" + RowOf({{14, "   2:bbs (0)"}, {27, "   3:bsb (0)"}, {66, "   6:sbs (0)"}}) + "\n"},
        {1, header + "\n" +
                RowOf({{1, "   2:bbs (1)"}, {14, "   2:bbs (0)"}, {27, "   2:bbs (1)"}, {40, "   3:bsb (1)"},
                       {53, "   6:sbs (1)"},
                       {66, "   6:sbs (0)"}}) +
                "\n" + RowOf({{14, "   3:bsb (1)"}, {27, "   3:bsb (0)"}}) + "\n"},
        {-1, header},
    };
    for (const Case& c : cases) {
        t.console.Type("\r");
        NearestPortsAlongPath(*t, 1, 6, c.cover);
        // Stops at row 19 to leave out the prompt on row 20.
        EXPECT_EQ(Rows(screen, 1, 19), c.rows) << c.cover;
    }
    EXPECT_EQ(Prompts(), 3);
}

TEST_F(NearestFixture, SevenWarpsMakeTwoPages) {
    // Seven warps pass through eight sectors. A page holds six, so 7 and 8 go to a second page,
    // which needs its own Enter.
    Chain(1, 8);
    t.console.Type("\r\r");
    NearestPortsAlongPath(*t, 1, 8, 2);
    EXPECT_EQ(Rows(screen, 1, 19), "   7:     >     8:     >\n");
    EXPECT_EQ(Prompts(), 2);
    EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(NearestFixture, SameSectorIsOnePage) {
    SetWarps(t->u, 5, {6});
    Port(5, 7);
    t.console.Type("\r");
    NearestPortsAlongPath(*t, 5, 5, 3);
    EXPECT_EQ(Rows(screen, 1, 3), "   5:sss  >\n\n   5:sss (0)\n");
    EXPECT_EQ(Prompts(), 1);
}

TEST_F(NearestFixture, UnreachableDestinationIsOneMessage) {
    SetWarps(t->u, 5, {6});
    t.console.Type("\r");
    NearestPortsAlongPath(*t, 5, 9, 3);
    EXPECT_EQ(Rows(screen, 1, 21), "Sector 9 cannot be reached from 5.\n" + std::string(18, '\n') +
                                       "Press [ENTER] to continue...\n");
    EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(NearestFixture, LongColumnIsCutAboveThePrompt) {
    Chain(1, 31);
    // Thirty ports lie within the cover, but rows 3 to 19 hold 17 of them, sectors 2 to 18. The
    // rest are dropped rather than carried to another page, so one Enter is enough.
    for (int s = 2; s <= 31; ++s) Port(s, 1);
    t.console.Type("\r");
    NearestPortsAlongPath(*t, 1, 1, 40);
    EXPECT_EQ(screen.RowTextTrimmed(3), "   2:bbs (1)");
    EXPECT_EQ(screen.RowTextTrimmed(19), "  18:bbs (17)");
    EXPECT_EQ(screen.RowTextTrimmed(20), "Press [ENTER] to continue...");
    EXPECT_EQ(t.console.Transcript().find("19:bbs"), std::string::npos);
}


TEST(WholeRoute, IsTheTracedRouteUpTo251WarpsAndWholeBeyond) {
    auto u = std::make_unique<Universe>();
    auto tables = std::make_unique<SearchTables>();
    PathList path;
    for (uint32_t seed : {1u, 2u, 3u}) {
        testing::FillRandomUniverse(*u, seed, {.sectorCount = 2000, .oneWayShare = 0.3, .averageWarps = 2});
        std::mt19937 random(seed);
        for (int trial = 0; trial < 20; ++trial) {
            const int from = 1 + static_cast<int>(random() % 2000), to = 1 + static_cast<int>(random() % 2000);
            const int d = TraceRoute(*u, *tables, from, to, path);
            const std::vector<int> whole = TraceWholeRoute(*u, *tables, from, to);
            if (d == Unreachable) {
                EXPECT_TRUE(whole.empty());
                continue;
            }
            std::vector<int> traced;
            // The path is indexed from 1, and d warps visit d + 1 sectors, both ends included.
            for (int k = 1; k <= d + 1; ++k) traced.push_back(path[k]);
            EXPECT_EQ(whole, traced) << from << " to " << to;
        }
    }
    // A corridor: the traced route's distance wraps, the whole one does not.
    u->SectorCount = 400;
    ClearUniverseTables(*u);
    // The end sectors name their single neighbour twice: 1 has {2, 2} and 400 has {399, 399}. The
    // only way from 1 to 400 is therefore 399 warps through all 400 sectors.
    for (int s = 1; s <= 400; ++s) SetWarps(*u, s, {s < 400 ? s + 1 : 399, s > 1 ? s - 1 : 2});
    const std::vector<int> whole = TraceWholeRoute(*u, *tables, 1, 400);
    // Has to be an ASSERT, since the loop below indexes 400 elements and would read past a shorter
    // route.
    ASSERT_EQ(whole.size(), 400u);
    for (int k = 0; k < 400; ++k) EXPECT_EQ(whole[static_cast<std::size_t>(k)], k + 1);
    // A destination above SectorCount gives an empty route, just as an unreachable one does.
    EXPECT_EQ(TraceWholeRoute(*u, *tables, 1, 401), std::vector<int>{});
}

}  // namespace
}  // namespace corvane
