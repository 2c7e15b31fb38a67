/*
 * Checks how the big ports are found, how the lanes between them are traced and recorded, and how
 * the status panel shows them. The small cases set warps and ports by hand and compare whole
 * lanes, progress lines and screen colours with written-out values. The last test works on whole
 * games, where each lane must equal the route of a separate reference trace. Row is the common
 * reader of a recorded lane; because it stops at the first 0, tests that care about leftovers
 * behind a lane look at the table directly.
 */
#include <gtest/gtest.h>

#include <random>

#include "console_harness.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "literal_search.h"
#include "random_universe.h"
#include "navigation/big_ports.h"
#include "ui/panels.h"

namespace corvane {
namespace {

using testing::SetWarps;
using testing::TestApp;

// Lanes start at index 1 and end at the first 0; a lane that fills all LaneLength places has no 0,
// so the length bounds the loop too.
std::vector<int> Row(const Universe& u, int row) {
    std::vector<int> out;
    for (int k = 1; k <= LaneLength && u.SpaceLaneTable[row][k] != 0; ++k) out.push_back(u.SpaceLaneTable[row][k]);
    return out;
}

TEST(FindBigPorts, ScansFromSectorElevenUp) {
    struct Case {
        int sectorCount;
        std::vector<std::pair<int, int>> ports;   // sector, class
        BigPortSectors expected;                  // Sga, Sol, C1, C2
    };
    // Class 9 marks the Stargate and the highest sector wins: of 30 and 80 it is 80, while 3 lies
    // below the scan. Class 10 fills C1 with the first match and C2 with the last, so 50, 70 and
    // 90 give 50 and 90; a single match at 40 leaves C2 at 0.
    const Case cases[] = {
        {10, {{5, 10}, {7, 9}, {10, 10}}, {0, 1, 0, 0}},
        {100, {{5, 10}, {50, 10}, {70, 10}, {90, 10}}, {0, 1, 50, 90}},
        {100, {{30, 9}, {80, 9}, {3, 9}, {40, 10}}, {80, 1, 40, 0}},
        {100, {{100, 10}, {11, 10}}, {0, 1, 11, 100}},
        {100, {{101, 10}}, {0, 1, 0, 0}},   // beyond SectorCount
    };
    for (const Case& c : cases) {
        auto u = std::make_unique<Universe>();
        u->SectorCount = static_cast<int16_t>(c.sectorCount);
        // Each field starts at 9, a value no case expects, so a field that FindBigPorts leaves
        // unwritten fails the test, even where 0 is expected.
        u->BigPorts = {9, 9, 9, 9};
        for (auto [s, portClass] : c.ports) u->PortTable[s].PortClass = static_cast<uint8_t>(portClass);
        FindBigPorts(*u);
        EXPECT_EQ(u->BigPorts.SgaSector, c.expected.SgaSector) << c.sectorCount;
        EXPECT_EQ(u->BigPorts.SolSector, 1);
        EXPECT_EQ(u->BigPorts.ClassZero1Sector, c.expected.ClassZero1Sector);
        EXPECT_EQ(u->BigPorts.ClassZero2Sector, c.expected.ClassZero2Sector);
    }
}

struct LaneFixture : ::testing::Test {
    void SetUp() override {
        // Each row gets a marker of its own, 91 in row 1 and 92 in row 2, so a row that was never
        // touched can be told from one that was cleared.
        for (int row = 1; row <= MaxLanes; ++row) t->u.SpaceLaneTable[row][1] = static_cast<int16_t>(90 + row);
    }
    // Traces the lanes, keeping the progress lines as a console would show them.
    void Trace() {
        TraceSpaceLanes(t->u, t->search, [this](SpaceLane lane) { progress += std::string(SpaceLaneLine(lane)) + "\n"; });
    }
    TestApp t{"", 30};
    std::string progress;
};

TEST_F(LaneFixture, OnlyPairsWithBothEndsAreTraced) {
    // Ring 1 -> 2 -> ... -> 20 -> 1 one way, so the way back differs from the way there.
    for (int s = 1; s <= 20; ++s) SetWarps(t->u, s, {s % 20 + 1});
    // The added warp from 3 to 1 only leads back to the start, so neither expected route may
    // change through it.
    SetWarps(t->u, 3, {4, 1});
    t->u.BigPorts = {15, 1, 0, 0};
    Trace();
    EXPECT_EQ(progress, "MSL :  SGA <> Sol\n");
    EXPECT_EQ(Row(t->u, 1), (std::vector<int>{15, 16, 17, 18, 19, 20, 1}));
    EXPECT_EQ(Row(t->u, 2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // Pairs with a missing end must leave their rows alone: the marker is still there, neither
    // cleared nor replaced.
    for (int row = 3; row <= MaxLanes; ++row) EXPECT_EQ(Row(t->u, row), (std::vector<int>{90 + row})) << row;
}

TEST_F(LaneFixture, AllFourPairsInOrder) {
    for (int s = 1; s < 30; ++s) {
        SetWarps(t->u, s, {s + 1, s - 1});
    }
    // The loop gave sector 1 a warp to 0 as well, so its list is written again with 2 alone.
    SetWarps(t->u, 1, {2});
    t->u.BigPorts = {12, 1, 20, 25};
    Trace();
    // The order of the pairs fixes the rows: SGA and Sol use 1 and 2, SGA and C1 use 3 and 4, SGA
    // and C2 use 5 and 6, C1 and C2 use 7 and 8. The odd row runs from the first end to the
    // second, the even row back.
    EXPECT_EQ(progress, "MSL :  SGA <> Sol\nMSL :  SGA <> C1\nMSL :  SGA <> C2\nMSL :  C1 <> C2\n");
    EXPECT_EQ(Row(t->u, 3), (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(Row(t->u, 6), (std::vector<int>{25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12}));
    EXPECT_EQ(Row(t->u, 7), (std::vector<int>{20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(Row(t->u, 8), (std::vector<int>{25, 24, 23, 22, 21, 20}));

    // A shortcut found later: the new lane leaves nothing of the old one behind.
    SetWarps(t->u, 12, {13, 11, 20});
    Trace();
    EXPECT_EQ(Row(t->u, 3), (std::vector<int>{12, 20}));
    // Row 3 held nine sectors before and holds two now. Row would stop at the first 0 and miss old
    // entries behind it, so places 3 and up are checked one by one.
    for (int k = 3; k <= LaneLength; ++k) EXPECT_EQ(t->u.SpaceLaneTable[3][k], 0) << k;
}

TEST_F(LaneFixture, UnreachableEndRecordsTheStartAlone) {
    SetWarps(t->u, 1, {2});
    SetWarps(t->u, 2, {15});
    t->u.BigPorts = {15, 1, 0, 0};
    Trace();
    // No warps were set for sector 15, so the lane from it holds the start alone; the way there, 1
    // to 2 to 15, is recorded all the same.
    EXPECT_EQ(Row(t->u, 1), (std::vector<int>{15}));
    EXPECT_EQ(Row(t->u, 2), (std::vector<int>{1, 2, 15}));
}

TEST_F(LaneFixture, NothingToTraceInASmallUniverseOrOutsideIt) {
    t->u.SectorCount = 10;
    // With 10 sectors the scan from 11 finds nothing, which leaves Sol as the only end and no pair
    // complete.
    FindBigPorts(t->u);
    Trace();
    // A Stargate from a status display beyond the sectors of this file is not traced either.
    t->u.BigPorts.SgaSector = 4000;
    Trace();
    // The text gathers over both calls, so this covers the small universe and the Stargate at 4000
    // together.
    EXPECT_EQ(progress, "");
    for (int row = 1; row <= MaxLanes; ++row) EXPECT_EQ(Row(t->u, row), (std::vector<int>{90 + row})) << row;
}

TEST(RecordLane, ReplacesTheOldLaneAndCutsAtFifty) {
    auto u = std::make_unique<Universe>();
    auto path = std::make_unique<PathList>();
    // The old lane of eight sectors is longer than the new one of three, so entries 4 to 8 show
    // whether the rest of the row is cleared.
    for (int k = 1; k <= 8; ++k) u->SpaceLaneTable[4][k] = static_cast<int16_t>(100 + k);
    (*path)[1] = 7;
    (*path)[2] = 8;
    (*path)[3] = 9;
    (*path)[5] = 77;   // past the first 0: not part of the path
    RecordLane(*u, 4, *path);
    EXPECT_EQ(Row(*u, 4), (std::vector<int>{7, 8, 9}));
    for (int k = 4; k <= LaneLength; ++k) EXPECT_EQ(u->SpaceLaneTable[4][k], 0) << k;

    // The path now runs to 60 sectors, more than a row holds, so the lane has to be cut at
    // LaneLength.
    for (int k = 1; k <= 60; ++k) (*path)[k] = static_cast<int16_t>(k);
    RecordLane(*u, 8, *path);
    for (int k = 1; k <= LaneLength; ++k) EXPECT_EQ(u->SpaceLaneTable[8][k], k);
    EXPECT_EQ(u->SpaceLaneTable[7][1], 0);   // nothing spilt into the neighbouring row
}

TEST(StatusPanel, AllBigPortsWithDistances) {
    TestApp t("", 300);
    t->u.BigPorts = {123, 1, 45, 250};
    // All sectors start unreachable and three get a distance below; 250 keeps the fill value,
    // which the panel prints as 255.
    t->search.DistanceTable.Fill(Unreachable);
    t->search.DistanceTable[1] = 0;
    t->search.DistanceTable[45] = 12;
    t->search.DistanceTable[123] = 7;
    // Starts in colour 14, so the 7 expected at the end must come from the panel itself.
    t->con.SetColour(14);
    StatusPanel(*t);
    Screen& s = t.console;
    EXPECT_EQ(s.RowTextTrimmed(22), "Class 0 ports are in:");
    EXPECT_EQ(s.RowTextTrimmed(23), " 1(0) 45(12) 250(255)");
    EXPECT_EQ(s.RowTextTrimmed(24), "Stargate Alpha is in: 123(7)");
    EXPECT_EQ(s.RowTextTrimmed(25), "");
    // The blank before a sector and its digits are 10, the brackets and the distance 12. Sector 1
    // fills columns 2 to 5 with its distance, 45 fills 7 to 12 and 250 fills 14 to 21.
    const std::pair<int, int> colours23[] = {{1, 10}, {2, 10}, {3, 12}, {4, 12}, {5, 12}, {7, 10}, {9, 12}, {12, 12},
                                             {13, 10}, {14, 10}, {17, 12}, {21, 12}};
    for (auto [column, colour] : colours23) EXPECT_EQ(s.ColourAt(column, 23), colour) << column;
    EXPECT_EQ(s.ColourAt(1, 22), 7);
    EXPECT_EQ(s.ColourAt(1, 24), 7);
    EXPECT_EQ(s.ColourAt(22, 24), 7);
    // The label with its blank takes 22 columns, so 123 stands in 23 to 25 and "(7)" in 26 to 28.
    EXPECT_EQ(s.ColourAt(23, 24), 9);
    EXPECT_EQ(s.ColourAt(25, 24), 9);
    EXPECT_EQ(s.ColourAt(26, 24), 12);
    EXPECT_EQ(s.ColourAt(28, 24), 12);
    EXPECT_EQ(s.Colour(), 7);
    EXPECT_EQ(s.WindowLeft(), 1);
    EXPECT_EQ(s.WindowTop(), 1);
    EXPECT_EQ(s.WindowRight(), 80);
    EXPECT_EQ(s.WindowBottom(), 21);
}

TEST(StatusPanel, OnlySolAndNoStargate) {
    TestApp t("", 300);
    t->u.BigPorts = {0, 1, 0, 0};
    t->search.DistanceTable[1] = 0;
    StatusPanel(*t);
    EXPECT_EQ(t.console.RowTextTrimmed(23), " 1(0)");
    EXPECT_EQ(t.console.RowText(24).substr(0, 23), "Stargate Alpha is in:  ");
    EXPECT_EQ(t.console.RowTextTrimmed(24), "Stargate Alpha is in:");
    // The transcript shows what a trimmed row cannot: the label's blank is the last thing written,
    // with no line break after it.
    EXPECT_TRUE(t.console.Transcript().ends_with("Stargate Alpha is in: "));

    // A Stargate beyond this file's sectors (read from a status display) is shown unreachable.
    t->u.BigPorts.SgaSector = 4000;
    StatusPanel(*t);
    EXPECT_EQ(t.console.RowTextTrimmed(24), "Stargate Alpha is in: 4000(255)");
}

// The lanes must be the routes the literal trace gives, a search from every candidate, on whole
// games: generated ones, fully explored or with unexplored holes and one-way links, and random ones.
TEST(TraceSpaceLanes, RecordsTheLiteralTraceOnWholeGames) {
    struct Case {
        const char* name;
        int sectors;
        double explored;   // 0: a random universe instead of a generated game
        uint32_t seed;
    } cases[] = {{"generated, explored", 5000, 1.0, 1994}, {"generated, holes", 5000, 0.8, 7},
                 {"generated, small", 300, 0.9, 3}, {"random", 5000, 0, 2002}};
    for (const Case& c : cases) {
        TestApp t("", c.sectors);
        Universe& u = t->u;
        if (c.explored > 0) {
            generator::GenerateOptions options;
            options.exploredShare = c.explored;
            generator::FillUniverse(generator::GenerateGame(c.sectors, c.seed, options), u, generator::BigPortView::Defined);
            FindBigPorts(u);
        } else {
            testing::FillRandomUniverse(u, c.seed);
            std::mt19937 random(c.seed);
            // 11 + random() % 4990 lies in 11 to 5000, so each end is inside the random case's
            // 5000 sectors and none falls on Sol in sector 1.
            u.BigPorts = {static_cast<int16_t>(11 + random() % 4990), 1, static_cast<int16_t>(11 + random() % 4990),
                          static_cast<int16_t>(11 + random() % 4990)};
        }
        // Without a Stargate the first six rows would be skipped below, and the test could pass
        // having compared little.
        ASSERT_NE(u.BigPorts.SgaSector, 0) << c.name;
        TraceSpaceLanes(u, t->search);
        const BigPortSectors& big = u.BigPorts;
        // Listed in row order, so that row 1 is ends[0]; the order must match the rows
        // TraceSpaceLanes writes.
        const std::pair<int, int> ends[] = {
            {big.SgaSector, big.SolSector},        {big.SolSector, big.SgaSector},
            {big.SgaSector, big.ClassZero1Sector}, {big.ClassZero1Sector, big.SgaSector},
            {big.SgaSector, big.ClassZero2Sector}, {big.ClassZero2Sector, big.SgaSector},
            {big.ClassZero1Sector, big.ClassZero2Sector}, {big.ClassZero2Sector, big.ClassZero1Sector}};
        auto path = std::make_unique<PathList>();
        for (int row = 1; row <= MaxLanes; ++row) {
            auto [from, to] = ends[row - 1];
            if (from == 0 || to == 0) continue;
            testing::ReferenceTracePath(u, from, to, *path);
            std::vector<int> expected;
            // The reference path is cut at LaneLength as a recorded lane is, or a longer route
            // would never match.
            for (int k = 1; k <= LaneLength && (*path)[k] != 0; ++k) expected.push_back((*path)[k]);
            EXPECT_EQ(Row(u, row), expected) << c.name << ", row " << row;
            // An unreachable end gives a lane of one sector, so this makes sure that the two
            // traces agree on a real route and not on a failed search.
            EXPECT_GT(expected.size(), 1u) << c.name << ", row " << row;
        }
    }
}

}  // namespace
}  // namespace corvane
