/*
 * Checks the dead-end walk, the remote-cluster search and the dominator tree on small hand-built
 * warp maps, and the two listing screens through a scripted console. A screen test calls Start
 * with its keys, fills the new universe, runs the screen, then reads back rows, colours and the
 * transcript. The cluster search is held in two steps: hand-worked cases pin down both the literal
 * reference and the fast search, then random and generated universes compare the two. Warps are
 * directed, so a two-way link has to be set from both ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "console_harness.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "navigation/dead_end_search.h"
#include "navigation/dead_ends_screen.h"
#include "navigation/dominators.h"
#include "random_universe.h"
#include "remote_clusters_reference.h"

namespace corvane {
namespace {

using testing::SetWarps;
using testing::TestApp;

// Keeps the order of the results, so comparing with a literal list checks the listing order as
// well as the contents.
std::vector<int> Sectors(const std::vector<DeadEnd>& found) {
    std::vector<int> sectors;
    for (const DeadEnd& d : found) sectors.push_back(d.sector);
    return sectors;
}

// A universe whose sectors 1, 2, ... have the given warps, raw values kept (damage included).
std::unique_ptr<Universe> FromWarps(int sectors, const std::vector<std::vector<int>>& warps) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = static_cast<int16_t>(sectors);
    // Both tables count from 1 while the vectors count from 0, hence the + 1 on sector and slot.
    // The list may be shorter than the sector count; the remaining sectors are left without warps.
    for (std::size_t s = 0; s < warps.size(); ++s)
        for (std::size_t k = 0; k < warps[s].size(); ++k)
            u->WarpTable[static_cast<int>(s) + 1].Warp[static_cast<int>(k) + 1] = static_cast<int16_t>(warps[s][k]);
    return u;
}

// ---- The dead-end walk ----

struct WalkCase {
    const char* name;
    std::vector<std::vector<int>> warps;   // warps of sectors 1, 2, ...
    // In order: the dead end itself, the corridor sectors passed, the junction reached, and
    // whether the walk ended one way. Without a junction the third value is 0, and the sector
    // where the walk stopped is the last of the corridor.
    DeadEnd expected;
};

// A neighbour with three or more warps ends the walk as a junction. With fewer, it joins the
// corridor and the walk goes on by the warp that does not lead back. For {2}, {1, 3}, {2, 4}, {3,
// 5, 6} that is 1, 2, 3 and then junction 4, giving corridor {2, 3}.
TEST(DeadEndWalk, EndsAtJunctionOrAsOneWay) {
    const WalkCase cases[] = {
        {"neighbour is a junction: depth 1",
         {{2}, {1, 3, 4}, {2}, {2}}, {1, {}, 2, false}},
        {"two-way corridor to a junction",
         {{2}, {1, 3}, {2, 4}, {3, 5, 6}, {4}, {4}}, {1, {2, 3}, 4, false}},
        {"corridor entered through the second slot",
         {{2}, {3, 1}, {4, 2}, {3, 5, 6}, {4}, {4}}, {1, {2, 3}, 4, false}},
        {"neighbour without a warp back", {{2}, {3}, {2, 4, 5}, {3}, {3}}, {1, {2}, 0, true}},
        {"neighbour unexplored", {{2}, {}}, {1, {2}, 0, true}},
        {"corridor whose only way on is back", {{2}, {1, 3}, {2}}, {1, {2, 3}, 0, true}},
        {"damaged warps read as none", {{2}, {1, 9999}}, {1, {2}, 0, true}},
    };
    for (const WalkCase& c : cases) {
        auto u = FromWarps(10, c.warps);
        // A negative minimum depth filters nothing out. Only the first result is compared, because
        // some maps hold further dead ends: in the first case sectors 3 and 4 also have a single
        // warp, to 2.
        std::vector<DeadEnd> found = FindDeadEnds(*u, -100);
        // Must be an ASSERT: front() on an empty vector is undefined, so the test has to stop
        // here.
        ASSERT_FALSE(found.empty()) << c.name;
        EXPECT_EQ(found.front(), c.expected) << c.name;
    }
}

// Depth is the number of corridor sectors plus one, for one-way ends too: 7 stops at 8, which has
// no warps, so its corridor is {8} and its depth 2. It passes a minimum of 2 and drops out at 3.
// Sector 4 is no dead end, having two warps.
TEST(DeadEndWalk, MinDepthFilters) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 10;
    SetWarps(*u, 1, {2, 3, 4});       // junction
    SetWarps(*u, 2, {1});             // depth 1
    SetWarps(*u, 3, {1, 5});
    SetWarps(*u, 5, {3, 6});
    SetWarps(*u, 6, {5});             // depth 3: 6 < 5 < 3 < 1
    SetWarps(*u, 4, {1, 7});
    SetWarps(*u, 7, {8});             // one way, depth 2
    const struct {
        int minDepth;
        std::vector<int> sectors;
    } cases[] = {{-5, {2, 6, 7}}, {0, {2, 6, 7}}, {1, {2, 6, 7}}, {2, {6, 7}}, {3, {6}}, {4, {}}};
    for (const auto& c : cases) EXPECT_EQ(Sectors(FindDeadEnds(*u, c.minDepth)), c.sectors) << c.minDepth;
}

// ---- The dead-end listing ----

struct ListingFixture : ::testing::Test {
    // Has to run before app(), u() or con() is used, since t is null until then. A second call
    // replaces app and console, so warps must be set again afterwards.
    void Start(const std::string& keys, int sectors = 100) {
        t = std::make_unique<TestApp>(keys, sectors);
        t->console.SetWindow(1, 1, 80, 21);
    }
    App& app() { return **t; }
    Universe& u() { return t->app->u; }
    ScriptedConsole& con() { return t->console; }
    std::unique_ptr<TestApp> t;
};

// Each hop takes seven columns, " <" and the number right-aligned in five. The hops therefore
// cover columns 19 to 25, 26 to 32 and 33 to 39.
TEST_F(ListingFixture, DeadEndLineTextAndColours) {
    // 1100 sectors, so that the junction 1002 is a valid warp target.
    Start("\r", 1100);
    SetWarps(u(), 17, {234});
    SetWarps(u(), 234, {17, 567});
    SetWarps(u(), 567, {234, 1002});
    SetWarps(u(), 1002, {567, 40, 41});
    u().PortTable[17].PortClass = 3;
    app().search.DistanceTable[17] = 3;
    DeadEndAnalysis(app(), 0);

    EXPECT_EQ(con().RowTextTrimmed(1), "Dead End Analysis");
    EXPECT_EQ(con().ColourAt(1, 1), 12);
    EXPECT_EQ(con().RowTextTrimmed(2), "");
    EXPECT_EQ(con().RowTextTrimmed(3), "");
    EXPECT_EQ(con().RowTextTrimmed(4), "DE   17(sbb)( 3):  <  234 <  567 < 1002");
    // "DE   17(sbb)" magenta, "( 3)" red, ": " magenta, the corridor cyan, the junction yellow.
    const struct {
        // Mostly the first and last columns of a colour span, so a boundary that moves by one
        // column is caught.
        int column, colour;
    } colours[] = {{1, 13}, {12, 13}, {13, 12}, {16, 12}, {17, 13}, {19, 11}, {32, 11}, {33, 14}, {39, 14}};
    for (const auto& c : colours) EXPECT_EQ(con().ColourAt(c.column, 4), c.colour) << c.column;
    EXPECT_EQ(con().RowTextTrimmed(5), "Press [ENTER] to continue.");
    EXPECT_EQ(con().ColourAt(1, 5), 7);
    EXPECT_TRUE(con().ScriptDone());
}

// Five blanks stand in for "(sbb)" when there is no port, which keeps the distance in column 13. A
// distance of 255 is printed as it is and makes the entry one column wider.
TEST_F(ListingFixture, DeadEndWithoutPortUnreachableAndDepthOne) {
    Start("\r");
    SetWarps(u(), 1, {5, 6, 7});
    SetWarps(u(), 5, {1});
    app().search.DistanceTable[5] = 255;
    DeadEndAnalysis(app(), 0);
    EXPECT_EQ(con().RowTextTrimmed(4), "DE    5     (255):  <    1");
}

// The one-way entry is written and then taken back, so the next entry has to start on row 4 again
// with nothing left over on rows 5 and 6.
TEST_F(ListingFixture, OneWayEntryIsErasedAndOverwritten) {
    Start("\r", 200);
    // Sector 2: a one-way corridor of 13 sectors, long enough to wrap onto a second row.
    SetWarps(u(), 2, {100});
    for (int c = 100; c < 111; ++c) SetWarps(u(), c, {c == 100 ? 2 : c - 1, c + 1});
    SetWarps(u(), 111, {110, 112});
    SetWarps(u(), 112, {150, 151});   // neither leads back to 111
    SetWarps(u(), 150, {151, 152, 153});
    // Sector 3: listed, depth 1.
    SetWarps(u(), 3, {150});
    DeadEndAnalysis(app(), 0);
    // The transcript keeps erased text, so it still shows that the one-way entry was written.
    EXPECT_NE(con().Transcript().find(" Oneway"), std::string::npos);
    EXPECT_EQ(con().RowTextTrimmed(4), "DE    3     ( 0):  <  150");
    EXPECT_EQ(con().RowTextTrimmed(5), "Press [ENTER] to continue.");
    EXPECT_EQ(con().RowTextTrimmed(6), "");
}

// Dead ends of depth 1: every sector from 2 up to last warps only into the junction 1.
void DepthOneDeadEnds(Universe& u, int last) {
    SetWarps(u, 1, {2, 3, 4});
    for (int s = 2; s <= last; ++s) SetWarps(u, s, {1});
}

// Title and blank rows take rows 1 to 3 and thirteen entries rows 4 to 16, which puts the prompt
// on row 17. Of the 20 entries, 2 to 14 fill the first page and 15 to 21 the second, from row 1.
TEST_F(ListingFixture, DeadEndPagesAfterThirteenEntries) {
    // With no keys scripted, the first wait for a key throws. This leaves the screen as it stood
    // at the prompt, where the checks below can read it.
    try {
        Start("");
        DepthOneDeadEnds(u(), 21);   // 20 entries
        DeadEndAnalysis(app(), 0);
        FAIL() << "no page prompt";
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(con().RowTextTrimmed(4), "DE    2     ( 0):  <    1");
    EXPECT_EQ(con().RowTextTrimmed(16), "DE   14     ( 0):  <    1");
    EXPECT_EQ(con().RowTextTrimmed(17), "Press ESC to abort, or any other key to continue...");

    Start(" \r");
    DepthOneDeadEnds(u(), 21);
    DeadEndAnalysis(app(), 0);
    EXPECT_EQ(con().RowTextTrimmed(1), "DE   15     ( 0):  <    1");
    EXPECT_EQ(con().RowTextTrimmed(7), "DE   21     ( 0):  <    1");
    EXPECT_EQ(con().RowTextTrimmed(8), "Press [ENTER] to continue.");
    EXPECT_TRUE(con().ScriptDone());
}

// The script holds the ESC alone, so a further wait for [ENTER] would run out of keys and throw.
TEST_F(ListingFixture, EscAtPagePromptEndsWithoutFinalWait) {
    Start("\x1b");
    DepthOneDeadEnds(u(), 40);
    DeadEndAnalysis(app(), 0);
    EXPECT_TRUE(con().ScriptDone());
    EXPECT_EQ(app().LineCount, 0);
    EXPECT_EQ(con().Transcript().find("DE   15"), std::string::npos);
}

// ---- Remote clusters ----

// The cluster of the example: t has two-way warps to s, a and b; a and b link only to each other
// and to t; s reaches sector 1 by other routes.
void ExampleCluster(Universe& u, int s, int t) {
    SetWarps(u, 1, {s});
    SetWarps(u, s, {1, t});
    SetWarps(u, t, {s, t + 1, t + 2});
    SetWarps(u, t + 1, {t, t + 2});
    SetWarps(u, t + 2, {t, t + 1});
}

TEST_F(ListingFixture, RemoteClusterExample) {
    Start("\r");
    ExampleCluster(u(), 2, 10);
    RemoteClusterLocator(app());
    EXPECT_EQ(con().RowTextTrimmed(1), "Remote Cluster Locator");
    EXPECT_EQ(con().ColourAt(1, 1), 12);
    EXPECT_EQ(con().RowTextTrimmed(2), "");
    EXPECT_EQ(con().RowTextTrimmed(3), "Possible DE Cluster set at 10 from 2.");
    EXPECT_EQ(con().ColourAt(1, 3), 7);
    EXPECT_EQ(con().RowTextTrimmed(4), "Press [ENTER] to continue.");
    // One spinner frame per sector, each followed by a backspace.
    const std::string& written = con().Transcript();
    // Start defaults to 100 sectors, hence 100 backspaces.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\b'), 100);
    // A frame stays for two sectors before it changes, so the four frames repeat after eight.
    EXPECT_NE(written.find("|\b|\b\\\b\\\b-\b-\b/\b/\b|\b"), std::string::npos);
    EXPECT_TRUE(con().ScriptDone());
}

// Sectors 1 to 99 have two warps and sector 100 has none. With no sector of three warps there is
// no gateway, and the final prompt follows the heading directly.
TEST_F(ListingFixture, RemoteClustersWithoutJunctions) {
    Start("\r");
    for (int s = 1; s < 100; ++s) SetWarps(u(), s, {s + 1, s == 1 ? 100 : s - 1});
    RemoteClusterLocator(app());
    EXPECT_EQ(con().RowTextTrimmed(1), "Remote Cluster Locator");
    EXPECT_EQ(con().RowTextTrimmed(2), "");
    EXPECT_EQ(con().RowTextTrimmed(3), "Press [ENTER] to continue.");
    EXPECT_EQ(con().Transcript().find("Possible"), std::string::npos);
}

// A two-way ring 1..20, each ring sector leading to a cluster of its own: 20 gateway lines.
void RingOfClusters(Universe& u) {
    for (int i = 1; i <= 20; ++i) {
        // Clusters take three sectors each from 21 up: i = 1 gives 21 to 23, i = 14 gives 60 to 62
        // and i = 20 gives 78 to 80. None overlap, and the default 100 sectors are enough.
        int t = 20 + 3 * i - 2;
        SetWarps(u, i, {i == 1 ? 20 : i - 1, i == 20 ? 1 : i + 1, t});
        SetWarps(u, t, {i, t + 1, t + 2});
        SetWarps(u, t + 1, {t, t + 2});
        SetWarps(u, t + 2, {t, t + 1});
    }
    // Values other than the defaults, so that the comparison with the copy would notice ports or
    // sector status being reset.
    u.PortTable[5].PortClass = 2;
    u.SectorStatusTable[7].Fighters = -20;
}

// The heading takes two rows here, so fourteen lines fit before the prompt on row 17, the last
// being "60 from 14". The other six fill rows 1 to 6 of the next page and [ENTER] is asked for on
// row 7.
TEST_F(ListingFixture, RemoteClustersPageAndLeaveTheDatabaseAlone) {
    for (std::string keys : {" \r", "\x1b"}) {
        Start(keys);
        RingOfClusters(u());
        u().DirtyFlag = 0;
        // Copied after the setup and before the search, so a difference can only come from the
        // search.
        auto before = std::make_unique<Universe>(u());
        RemoteClusterLocator(app());
        EXPECT_TRUE(con().ScriptDone());
        EXPECT_EQ(u().WarpTable, before->WarpTable);
        EXPECT_EQ(u().PortTable, before->PortTable);
        EXPECT_EQ(u().SectorStatusTable, before->SectorStatusTable);
        EXPECT_EQ(u().DirtyFlag, 0);
        const std::string& written = con().Transcript();
        EXPECT_NE(written.find("Possible DE Cluster set at 60 from 14.\n"
                               "Press ESC to abort, or any other key to continue..."),
                  std::string::npos);
        if (keys == "\x1b") {
            EXPECT_EQ(written.find("from 15."), std::string::npos);
            EXPECT_EQ(written.find("Press [ENTER]"), std::string::npos);
        } else {
            EXPECT_NE(written.find("Possible DE Cluster set at 78 from 20."), std::string::npos);
            EXPECT_EQ(con().RowTextTrimmed(7), "Press [ENTER] to continue.");
        }
    }
}

// Corner cases worked out by hand from the search-cut-restore rule, held against the literal
// search and the fast one alike, so the randomised comparison rests on a checked reference.
TEST(RemoteClusterRule, HandWorkedCases) {
    struct Case {
        const char* name;
        int sectors;
        std::vector<std::vector<int>> warps;   // warps of sectors 1, 2, ...
        std::vector<ClusterGateway> expected;  // {t, s}
    };
    const Case cases[] = {
        {"the example cluster, not entered from inside", 12,
         {{2}, {1, 10}, {}, {}, {}, {}, {}, {}, {}, {2, 11, 12}, {10, 12}, {10, 11}}, {{10, 2}}},
        {"no warp of t leads anywhere but back: a gateway even from an unreachable s", 3,
         {{}, {3}, {2, 2, 2}}, {{3, 2}}},
        {"s unreachable from sector 1 with t cut", 6, {{5}, {3}, {2, 4, 6}, {}, {1}, {}}, {}},
        {"t is sector 1, entered from itself", 3, {{1, 2, 3}, {1}, {1}}, {{1, 1}}},
        {"t is sector 1, entered from outside", 4, {{2, 3, 4}, {1}, {1}, {1}}, {}},
        {"t warps to itself", 4, {{2}, {1, 3}, {2, 3, 4}, {3}}, {}},
        {"a warp of t reached from s by another route; sector 1 walled in by 2", 5,
         {{2}, {1, 3, 4}, {2, 4, 5}, {2, 3}, {3}}, {{2, 1}}},
        {"one sector, its three slots three lines", 1, {{1, 1, 1}}, {{1, 1}, {1, 1}, {1, 1}}},
        {"the same warp twice gives two lines", 6,
         {{2, 3}, {1, 3}, {1, 2, 4, 4}, {3, 5, 6}, {4}, {4}}, {{4, 3}, {4, 3}}},
        {"damaged warps are no warps", 6,
         {{2, 3}, {1, 3}, {1, 2, 4, 9999}, {3, 5, -1, 6}, {4}, {4}}, {{4, 3}}},
    };
    // The vectors are compared whole, so order and repeated lines count: a warp held in two slots
    // of s must appear twice.
    for (const Case& c : cases) {
        auto u = FromWarps(c.sectors, c.warps);
        EXPECT_EQ(testing::ReferenceRemoteClusters(*u), c.expected) << c.name;
        EXPECT_EQ(FindRemoteClusters(*u), c.expected) << c.name;
    }
}

// 5 is reached through 3 or through 4, so neither dominates it and its immediate dominator is 2.
// The root is its own immediate dominator, unreachable sectors have 0, and not even the root
// dominates them. A sector dominates itself.
TEST(DominatorTree, SmallGraph) {
    // 1 -> 2 -> {3, 4} -> 5 -> 6; 7 unreachable; 8 -> 5 does not count, 8 is unreachable.
    auto u = std::make_unique<Universe>();
    u->SectorCount = 8;
    SetWarps(*u, 1, {2});
    SetWarps(*u, 2, {3, 4});
    SetWarps(*u, 3, {5});
    SetWarps(*u, 4, {5});
    SetWarps(*u, 5, {6, 9999});
    SetWarps(*u, 8, {5});
    DominatorTree tree(*u, 1);
    // The leading 0 is padding, so that the index equals the sector number.
    const int idoms[] = {0, 1, 1, 2, 2, 2, 5, 0, 0};
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(tree.ImmediateDominator(s), idoms[s]) << s;
    EXPECT_TRUE(tree.Dominates(2, 6));
    EXPECT_FALSE(tree.Dominates(3, 5));
    EXPECT_TRUE(tree.Dominates(5, 5));
    EXPECT_FALSE(tree.Reachable(7));
    EXPECT_FALSE(tree.Dominates(1, 8));
}

// ---- The fast search against the literal one, on many random universes ----

struct Shape {
    const char* name;
    testing::RandomUniverseOptions options;
    int corridors = 0;        // corridors of corridorLength.. sectors added after the random part
    int corridorLength = 0;
    bool damage = false;      // holes, self warps, repeats and out-of-range warps
    bool shuffle = false;     // renumber the sectors, so sector 1 lands anywhere
};

// Corridors hang off random sectors of the first part: some end dead, some join another sector,
// some have a one-way step.
void AddCorridors(Universe& u, std::mt19937& random, int base, int count, int length) {
    // The standard fixes the output of mt19937 but not that of its distributions, so the plain
    // remainder gives the same draws for a seed with any standard library.
    auto below = [&](int bound) { return static_cast<int>(random() % static_cast<uint32_t>(bound)); };
    int next = u.SectorCount + 1;
    for (int c = 0; c < count; ++c) {
        // Adds up to a quarter to the length: 260 gives 260 to 325, and 6 gives 6 or 7.
        int len = length + below(length / 4 + 1);
        if (next + len > MaxSectors) break;
        // base is the size of the random part, so corridors start and end there and not on one
        // another.
        int prev = 1 + below(base);
        testing::AddWarp(u, prev, next);
        for (int i = 0; i < len; ++i, ++next) {
            testing::AddWarp(u, next, prev);
            // Slot 1 is cleared before the forward warp is added, so only the way back is lost.
            if (below(40) == 0) u.WarpTable[next].Warp[1] = 0;   // one-way step
            if (i + 1 < len) testing::AddWarp(u, next, next + 1);
            prev = next;
        }
        if (below(2) == 0) {
            int end = 1 + below(base);
            testing::AddWarp(u, prev, end);
            testing::AddWarp(u, end, prev);
        }
        // Updated after each corridor, so the count is right even when the next one no longer fits
        // and the loop breaks.
        u.SectorCount = static_cast<int16_t>(next - 1);
    }
}

void Damage(Universe& u, std::mt19937& random) {
    auto below = [&](int bound) { return static_cast<int>(random() % static_cast<uint32_t>(bound)); };
    for (int i = 0; i < u.SectorCount / 10; ++i) {
        int s = 1 + below(u.SectorCount);
        int k = 1 + below(MaxWarps);
        // Built anew for each hit because it depends on s: a hole, a self warp, the first number
        // out of range, a far one, a negative one, and a repeat of slot 1. A universe of 250
        // sectors takes 25 hits.
        const int16_t values[] = {0, static_cast<int16_t>(s), static_cast<int16_t>(u.SectorCount + 1), 9999, -3,
                                  u.WarpTable[s].Warp[1]};
        u.WarpTable[s].Warp[k] = values[below(6)];
    }
}

void Shuffle(Universe& u, std::mt19937& random) {
    const int n = u.SectorCount;
    std::vector<int> to(static_cast<std::size_t>(n) + 1);
    std::iota(to.begin(), to.end(), 0);
    // Starts at index 1, so that 0 stays 0 and no sector is given that number.
    std::shuffle(to.begin() + 1, to.end(), random);
    // Rows are read from a copy, since writing to the new positions would overwrite rows not yet
    // read. With to[5] = 9 and to[7] = 2, the warp 5 to 7 becomes 9 to 2 in the same slot; values
    // outside 1 to n are kept as damage.
    auto old = std::make_unique<Universe>(u);
    for (int s = 1; s <= n; ++s)
        for (int k = 1; k <= MaxWarps; ++k) {
            int w = old->WarpTable[s].Warp[k];
            u.WarpTable[to[static_cast<std::size_t>(s)]].Warp[k] =
                static_cast<int16_t>(w >= 1 && w <= n ? to[static_cast<std::size_t>(w)] : w);
        }
}

TEST(RemoteClusterEquivalence, MatchesLiteralSearchOnRandomUniverses) {
    const Shape shapes[] = {
        {"typical", {.sectorCount = 300}},
        {"sparse", {.sectorCount = 300, .oneWayShare = 0.05, .averageWarps = 1}},
        {"two warps", {.sectorCount = 300, .oneWayShare = 0.2, .averageWarps = 2}},
        {"one-way heavy", {.sectorCount = 300, .oneWayShare = 0.6, .averageWarps = 2}},
        {"long corridors", {.sectorCount = 120, .averageWarps = 2}, 3, 260, false, false},
        {"long corridors renumbered", {.sectorCount = 120, .oneWayShare = 0.3, .averageWarps = 2}, 3, 255, false, true},
        {"short corridors damaged", {.sectorCount = 200, .averageWarps = 2}, 12, 6, true, true},
        {"damaged", {.sectorCount = 250, .oneWayShare = 0.3}, 0, 0, true, false},
    };
    int compared = 0, withGateways = 0;
    for (const Shape& shape : shapes) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            auto u = std::make_unique<Universe>();
            testing::FillRandomUniverse(*u, seed, shape.options);
            std::mt19937 random(seed * 7919u);
            // The order matters. Damage and Shuffle work on the sector count, so the corridors
            // have to be in place first, and renumbering last carries the damage along.
            if (shape.corridors > 0) AddCorridors(*u, random, shape.options.sectorCount, shape.corridors, shape.corridorLength);
            if (shape.damage) Damage(*u, random);
            if (shape.shuffle) Shuffle(*u, random);
            std::vector<ClusterGateway> expected = testing::ReferenceRemoteClusters(*u);
            // Stops at the first mismatch and names the shape and seed, which are enough to
            // rebuild that universe.
            ASSERT_EQ(FindRemoteClusters(*u), expected) << shape.name << " seed " << seed;
            ++compared;
            if (!expected.empty()) ++withGateways;
        }
    }
    // The comparison means something only if most universes have gateways to find.
    EXPECT_GT(withGateways, compared / 2);
}

TEST(RemoteClusterEquivalence, MatchesLiteralSearchOnGeneratedGames) {
    // Generated games carry pockets behind a single junction, so there are gateways to find.
    int gateways = 0;
    for (double explored : {0.92, 1.0}) {
        for (uint32_t seed : {11u, 12u}) {
            auto u = std::make_unique<Universe>();
            generator::GenerateOptions options;
            options.exploredShare = explored;
            generator::FillUniverse(generator::GenerateGame(800, seed, options), *u, generator::BigPortView::Defined);
            std::vector<ClusterGateway> expected = testing::ReferenceRemoteClusters(*u);
            ASSERT_EQ(FindRemoteClusters(*u), expected) << explored << " seed " << seed;
            gateways += static_cast<int>(expected.size());
        }
    }
    // Counted over the four games together; two empty results would also compare equal and prove
    // nothing.
    EXPECT_GT(gateways, 0);
}

}  // namespace
}  // namespace corvane
