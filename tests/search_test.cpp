/*
 * Checks the hop search and the route trace, first on small graphs whose answers are written out,
 * then against LiteralSearchFrom and ReferenceTracePath on random graphs and generated games.
 * SearchFrom fills a table with distances from one sector: 0 for the start, 255 for no way there,
 * otherwise 1 to 251, beginning again at 1. TracePath lists the sectors of a route from index 1
 * on. The random generators have fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <random>

#include "console_harness.h"
#include "core/search.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "literal_search.h"
#include "random_universe.h"

namespace corvane {
namespace {

using testing::LiteralSearchFrom;
using testing::ReferenceTracePath;
using testing::SetWarps;

// Built anew for each test with a value-initialised universe, so a test sets SectorCount and just
// the warps it needs.
struct SearchFixture : ::testing::Test {
    std::unique_ptr<Universe> u = std::make_unique<Universe>();
    std::unique_ptr<SearchTables> t = std::make_unique<SearchTables>();
    PathList path;
};

TEST_F(SearchFixture, StartWithoutWarpsReachesNothing) {
    u->SectorCount = 5;
    SetWarps(*u, 2, {3});
    SearchFrom(*u, 1, t->HopTable);
    EXPECT_EQ(t->HopTable[1], 0);
    for (int s = 2; s <= 5; ++s) EXPECT_EQ(t->HopTable[s], 255) << s;
}

TEST_F(SearchFixture, OneWayWarpsAreFollowedForwardOnly) {
    u->SectorCount = 4;
    SetWarps(*u, 1, {2, 0, 3});   // a hole in the slots is no warp
    SetWarps(*u, 2, {4});
    SetWarps(*u, 4, {9999});      // a damaged warp is never followed
    SearchFrom(*u, 1, t->HopTable);
    EXPECT_EQ(t->HopTable[2], 1);
    EXPECT_EQ(t->HopTable[3], 1);
    EXPECT_EQ(t->HopTable[4], 2);
    // Sector 4 has no warp but the damaged one, so the way from 1 over 2 to 4 does not lead back.
    SearchFrom(*u, 4, t->HopTable);
    EXPECT_EQ(t->HopTable[1], 255);
}

TEST_F(SearchFixture, DistancesWrapAfter251) {
    u->SectorCount = 600;
    // A one-way line on which sector s lies s - 1 hops from sector 1. Sector 252 is 251 hops away
    // and reads 251; sector 253, at 252 hops, reads 1.
    for (int s = 1; s < 600; ++s) SetWarps(*u, s, {s + 1});
    SearchFrom(*u, 1, t->HopTable);
    EXPECT_EQ(t->HopTable[252], 251);
    EXPECT_EQ(t->HopTable[253], 1);
    EXPECT_EQ(t->HopTable[503], 251);
    EXPECT_EQ(t->HopTable[504], 1);
    for (int s = 1; s <= 600; ++s) EXPECT_EQ(t->HopTable[s], WrappedDistance(s - 1)) << s;
}

TEST_F(SearchFixture, MatchesTheLiteralSearchOnRandomUniverses) {
    auto expected = std::make_unique<SectorTable>();
    std::mt19937 random(11);
    for (int n : {1, 2, 3, 5, 60, 1000, 5000}) {
        testing::RandomUniverseOptions options;
        options.sectorCount = n;
        options.oneWayShare = 0.3;
        testing::FillRandomUniverse(*u, static_cast<uint32_t>(n), options);
        // Damaged warps from an old file: holes, negatives, sectors beyond the universe.
        for (int damaged = 0; damaged < n / 10 + 1; ++damaged) {
            int s = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
            const int16_t bad[] = {0, -7, static_cast<int16_t>(n + 1), 5000, 32767};
            u->WarpTable[s].Warp[1 + static_cast<int>(random() % 6)] = bad[random() % 5];
        }
        for (int q = 0; q < 20; ++q) {
            int start = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
            LiteralSearchFrom(*u, start, *expected);
            // No distance is -1, so an entry the search failed to write, or one written just past
            // SectorCount, shows up below.
            t->HopTable.Fill(-1);
            SearchFrom(*u, start, t->HopTable);
            for (int s = 1; s <= n; ++s) ASSERT_EQ(t->HopTable[s], (*expected)[s]) << n << " from " << start << " at " << s;
            if (n < MaxSectors) {
                EXPECT_EQ(t->HopTable[n + 1], -1) << "past SectorCount";
            }
        }
    }
}

// Distances that wrap past 251 on branching graphs, and whole generated games.
TEST_F(SearchFixture, MatchesTheLiteralSearchPastTheDepthLimitAndOnGames) {
    auto expected = std::make_unique<SectorTable>();
    std::mt19937 random(5);
    for (int shape = 0; shape < 3; ++shape) {
        *u = Universe{};
        if (shape < 2) {
            // A two-way line through every sector, with one-way chords (few, or many).
            u->SectorCount = MaxSectors;
            for (int s = 1; s < MaxSectors; ++s) {
                testing::AddWarp(*u, s, s + 1);
                testing::AddWarp(*u, s + 1, s);
            }
            for (int s = shape == 0 ? 97 : 7; s <= MaxSectors; s += shape == 0 ? 97 : 7)
                testing::AddWarp(*u, s, 1 + static_cast<int>(random() % MaxSectors));
        } else {
            generator::GenerateOptions options;
            options.exploredShare = 0.9;
            generator::FillUniverse(generator::GenerateGame(MaxSectors, 77, options), *u, generator::BigPortView::Defined);
        }
        for (int q = 0; q < 12; ++q) {
            int start = 1 + static_cast<int>(random() % static_cast<unsigned>(u->SectorCount));
            LiteralSearchFrom(*u, start, *expected);
            SearchFrom(*u, start, t->HopTable);
            ASSERT_EQ(t->HopTable, *expected) << "shape " << shape << " from " << start;
        }
    }
}

// Past the depth limit the literal trace is no longer a route: on a line of 600 sectors the
// distance to 600 reads 97, and the last step jumps from 97, whose search also says 1 for 600.
TEST_F(SearchFixture, TraceAcrossTheDepthLimitFollowsTheWrappedDistances) {
    u->SectorCount = 600;
    for (int s = 1; s < 600; ++s) SetWarps(*u, s, {s + 1});
    // Sector 600 is 599 hops away, and 599 - 2 * 251 is 97. From sector 97 it is 503 hops, which
    // wraps to 1, so the trace takes 600 as the next step.
    TracePath(*u, *t, 1, 600, path);
    for (int k = 1; k <= 97; ++k) ASSERT_EQ(path[k], k) << k;
    EXPECT_EQ(path[98], 600);
    EXPECT_EQ(path[99], 0);
    auto expected = std::make_unique<PathList>();
    ReferenceTracePath(*u, 1, 600, *expected);
    EXPECT_EQ(path, *expected);
}

TEST_F(SearchFixture, TraceTakesLowestNumberedTie) {
    u->SectorCount = 4;
    // Both 3 and 2 are one hop from sector 4. The lower number wins although it stands in the
    // second slot.
    SetWarps(*u, 1, {3, 2});
    SetWarps(*u, 2, {4});
    SetWarps(*u, 3, {4});
    TracePath(*u, *t, 1, 4, path);
    EXPECT_EQ(path[1], 1);
    EXPECT_EQ(path[2], 2);
    EXPECT_EQ(path[3], 4);
    EXPECT_EQ(path[4], 0);
}

TEST_F(SearchFixture, TraceToSelfAndToUnreachable) {
    u->SectorCount = 300;
    SetWarps(*u, 1, {2});
    TracePath(*u, *t, 1, 1, path);
    EXPECT_EQ(path[1], 1);
    EXPECT_EQ(path[2], 0);
    // No way there is distance 255, and the goal goes to index 256, one past its distance, just as
    // sector 4 went to index 3 at distance 2 in the test above. Reading up to the first zero
    // therefore gives the start alone.
    TracePath(*u, *t, 1, 3, path);
    EXPECT_EQ(path[1], 1);
    for (int i = 2; i <= 255; ++i) EXPECT_EQ(path[i], 0) << i;
    EXPECT_EQ(path[256], 3);
}

// The trace that shares one reversed search must pick the same route as the literal one,
// also on long corridors where distances wrap.
TEST_F(SearchFixture, TraceMatchesReferenceOnRandomUniverses) {
    std::mt19937 random(7);
    auto expected = std::make_unique<PathList>();
    for (int round = 0; round < 40; ++round) {
        // The first 30 rounds are random graphs of 60 to 263 sectors with one to three warps each.
        // The last ten are one-way rings of 700 with a shortcut about once in 50 sectors, which
        // can leave distances long enough to wrap.
        int n = round < 30 ? 60 + round * 7 : 700;
        *u = Universe{};
        u->SectorCount = static_cast<int16_t>(n);
        for (int s = 1; s <= n; ++s) {
            int count = round < 30 ? 1 + static_cast<int>(random() % 3) : 1;
            for (int k = 1; k <= count; ++k) {
                // (s % n) + 1 closes the ring: sector 700 leads to 1.
                int w = round < 30 ? 1 + static_cast<int>(random() % n) : (s % n) + 1;
                if (round >= 30 && random() % 50 == 0) w = 1 + static_cast<int>(random() % n);
                u->WarpTable[s].Warp[k] = static_cast<int16_t>(w);
            }
        }
        for (int q = 0; q < 10; ++q) {
            int from = 1 + static_cast<int>(random() % n), to = 1 + static_cast<int>(random() % n);
            ReferenceTracePath(*u, from, to, *expected);
            TracePath(*u, *t, from, to, path);
            // The whole list is compared and path is reused between queries, so steps left over
            // from a longer route would be found.
            ASSERT_EQ(path, *expected) << "round " << round << " from " << from << " to " << to;
        }
    }
}

}  // namespace
}  // namespace corvane
