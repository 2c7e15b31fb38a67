#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "console_harness.h"
#include "maps/map_layout.h"
#include "random_universe.h"

namespace corvane {
namespace {

using testing::SetWarps;
using Point = std::pair<int, int>;

Point Pos(const MapLayout& layout, int s) { return {layout.MapPosition[s].X, layout.MapPosition[s].Y}; }

struct Screen {
    int maxX, maxY;
};
constexpr Screen Vga{639, 479};
constexpr Screen Ega{639, 349};

std::unique_ptr<Universe> MakeUniverse(int sectors) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = static_cast<int16_t>(sectors);
    return u;
}

struct Expected {
    int sector;
    Point vga, ega;
};

// Lays out at both screen sizes and checks that exactly the expected sectors are placed, where
// expected.
template <typename LayOut>
void ExpectPlaces(const Universe& u, LayOut layOut, const std::vector<Expected>& expected) {
    for (auto [screen, name] : {std::pair{Vga, "640x480"}, std::pair{Ega, "640x350"}}) {
        MapLayout layout;
        layOut(screen, layout);
        int placed = 0;
        for (int s = 1; s <= u.SectorCount; ++s) placed += layout.Placed(s);
        EXPECT_EQ(placed, static_cast<int>(expected.size())) << name;
        for (const Expected& e : expected) {
            EXPECT_EQ(Pos(layout, e.sector), screen.maxY == 479 ? e.vga : e.ega) << name << " sector " << e.sector;
        }
    }
}

void ExpectSectorMap(const Universe& u, int centre, int depth, const std::vector<Expected>& expected) {
    ExpectPlaces(u, [&](Screen screen, MapLayout& layout) {
        ASSERT_TRUE(LayoutSectorMap(u, centre, depth, screen.maxX, screen.maxY, layout));
    }, expected);
}

void ExpectPathMap(const Universe& u, const MapRoute& route, const std::vector<Expected>& expected) {
    ExpectPlaces(u, [&](Screen screen, MapLayout& layout) {
        LayoutPathMap(u, route, screen.maxX, screen.maxY, layout);
    }, expected);
}

TEST(SectorMapLayout, DepthOneAroundFourWarps) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3, 4, 5});
    ExpectSectorMap(*u, 1, 1,
                    {{1, {319, 239}, {319, 174}},
                     {2, {128, 239}, {180, 174}},
                     {3, {319, 430}, {319, 313}},
                     {4, {510, 239}, {458, 174}},
                     {5, {319, 48}, {319, 35}}});
}

TEST(SectorMapLayout, DepthOneAroundThreeWarps) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3, 4});
    ExpectSectorMap(*u, 1, 1,
                    {{1, {319, 239}, {319, 174}},
                     {2, {154, 334}, {199, 243}},
                     {3, {484, 334}, {439, 243}},
                     {4, {319, 48}, {319, 35}}});
}

TEST(SectorMapLayout, DepthOneAroundASingleWarpIsStraightAbove) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 7, {3});
    ExpectSectorMap(*u, 7, 1, {{7, {319, 239}, {319, 174}}, {3, {319, 48}, {319, 35}}});
}

TEST(SectorMapLayout, DepthTwoFansTheSecondGeneration) {
    // r = 95.8 at 640x480 and 69.8 at 640x350; sector 4 is placed while 2 is laid out.
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3});
    SetWarps(*u, 2, {1, 4});
    ExpectSectorMap(*u, 1, 2,
                    {{1, {319, 239}, {319, 174}},
                     {2, {319, 334}, {319, 243}},
                     {3, {319, 144}, {319, 105}},
                     {4, {414, 334}, {388, 243}}});
}

// Worked by hand from the rules, not from a second copy of the code: deeper levels where θ
// reaches 0 or more and the quadrant rules mirror a neighbour, and a third generation.
TEST(SectorMapLayout, DeeperLevelsWorkedByHand) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::vector<int>>> warps;
        int depth;
        std::vector<Expected> expected;
    } cases[] = {
        // Sector 2 is laid out with Span = π, Start = π/2 and six warps: Step = π/3. Its first
        // warp, 4, gets θ = π/6, so 4 goes below 2 (Y0 + dy), not above it as the plain polar
        // formula would put it; 7 (θ = −7π/6) lands on the same spot.
        {"mirrored", {{1, {2, 3}}, {2, {4, 1, 5, 6, 7, 8}}}, 2,
         {{1, {319, 239}, {319, 174}}, {2, {319, 334}, {319, 243}}, {3, {319, 144}, {319, 105}},
          {4, {366, 416}, {353, 303}}, {5, {224, 334}, {250, 243}}, {6, {272, 416}, {285, 303}},
          {7, {366, 416}, {353, 303}}, {8, {414, 334}, {388, 243}}}},
        // r = 63.87 (46.53 at 640x350). 2 is laid out with Span π, Start π/2: Step 2π/3. 4 is
        // laid out at level 3 with Span 2π/3, Start π/6: Step 2π/3 again; its 7 lands on 2.
        {"third generation", {{1, {2, 3}}, {2, {1, 4, 5}}, {4, {2, 6, 7}}}, 3,
         {{1, {319, 239}, {319, 174}}, {2, {319, 302}, {319, 220}}, {3, {319, 176}, {319, 128}},
          {4, {288, 357}, {296, 260}}, {5, {382, 302}, {365, 220}}, {6, {319, 412}, {319, 300}},
          {7, {319, 302}, {319, 220}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto u = MakeUniverse(20);
        for (const auto& [s, warps] : c.warps) {
            u->WarpTable[s] = WarpList{};
            for (std::size_t k = 0; k < warps.size(); ++k)
                u->WarpTable[s].Warp[static_cast<int>(k) + 1] = static_cast<int16_t>(warps[k]);
        }
        ExpectSectorMap(*u, 1, c.depth, c.expected);
    }
}

TEST(SectorMapLayout, UnexploredSectorsArePlacedButNotLaidOut) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2});
    SetWarps(*u, 2, {1, 3});   // 3 is unexplored, its own warps unknown
    MapLayout layout;
    ASSERT_TRUE(LayoutSectorMap(*u, 1, 3, Vga.maxX, Vga.maxY, layout));
    EXPECT_TRUE(layout.Placed(3));
    for (int s = 4; s <= 10; ++s) EXPECT_FALSE(layout.Placed(s)) << s;
}

// The layout as written: recursive, nothing shared between calls but the positions.
struct ReferenceLayout {
    const Universe& u;
    std::vector<Point> pos;
    int mapDepth;
    double r;

    static bool Explored(const Universe& u, int s) {
        for (int k = 1; k <= MaxWarps; ++k)
            if (u.IsSector(u.WarpTable[s].Warp[k])) return true;
        return false;
    }
    static int Count(const Universe& u, int s) {
        int n = 0;
        for (int k = 1; k <= MaxWarps; ++k)
            if (u.IsSector(u.WarpTable[s].Warp[k])) n = k;
        return n;
    }
    int WarpAt(int s, int k) const {
        int w = u.WarpTable[s].Warp[k];
        return u.IsSector(w) ? w : 0;
    }

    void Layout(int s, int d, int parent, double span, double start) {
        auto [x0, y0] = pos[static_cast<std::size_t>(s)];
        int n = Count(u, s);
        int level = mapDepth - d + 1;
        double step = span / n * level;
        for (int i = 1; i <= n; ++i) {
            int w = WarpAt(s, i);
            if (w == 0 || pos[static_cast<std::size_t>(w)].first != 0) continue;
            double theta = start - i * step;
            int dx = static_cast<int>(r * std::sin(theta));
            int dy = static_cast<int>(r * std::cos(theta));
            int x = (theta >= std::numbers::pi / 2 && theta < 3 * std::numbers::pi / 2) ? x0 - dx : x0 + dx;
            int y = (theta >= 0 && theta < std::numbers::pi) ? y0 + dy : y0 - dy;
            pos[static_cast<std::size_t>(w)] = {x, y};
        }
        if (d < 2) return;
        for (int i = 1; i <= n; ++i) {
            int w = WarpAt(s, i);
            if (w != 0 && w != parent && Explored(u, w)) Layout(w, d - 1, s, step, start + step / 2 - (i - 1) * step);
        }
    }
};

TEST(SectorMapLayout, MatchesTheRecursiveLayoutOnGeneratedUniverses) {
    for (uint32_t seed : {3u, 17u, 29u}) {
        auto u = MakeUniverse(400);
        testing::FillRandomUniverse(*u, seed, {.sectorCount = 400});
        for (int depth = 1; depth <= 5; ++depth) {
            for (int centre : {1, 57, 311}) {
                ReferenceLayout ref{*u, std::vector<Point>(401, Point{0, 0}), depth, Vga.maxY / (2.5 * depth)};
                ref.pos[static_cast<std::size_t>(centre)] = {319, 239};
                ref.Layout(centre, depth, 0, 2 * std::numbers::pi, 0);
                MapLayout layout;
                ASSERT_TRUE(LayoutSectorMap(*u, centre, depth, Vga.maxX, Vga.maxY, layout));
                for (int s = 1; s <= 400; ++s) {
                    ASSERT_EQ(Pos(layout, s), ref.pos[static_cast<std::size_t>(s)])
                        << "seed " << seed << " depth " << depth << " centre " << centre << " sector " << s;
                }
            }
        }
    }
}

TEST(SectorMapLayout, ASectorReachedTwiceKeepsItsFirstPlace) {
    // 4 is reached through 2 first and through 3 later; 5, beyond 4, is placed on the first visit.
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3});
    SetWarps(*u, 2, {1, 4});
    SetWarps(*u, 3, {1, 4});
    SetWarps(*u, 4, {2, 3, 5});
    MapLayout viaTwo;
    ASSERT_TRUE(LayoutSectorMap(*u, 1, 2, Vga.maxX, Vga.maxY, viaTwo));
    // At depth 2 the first placement of 4 is the one computed while 2 was laid out.
    EXPECT_EQ(Pos(viaTwo, 4), (Point{414, 334}));
    MapLayout deep;
    ASSERT_TRUE(LayoutSectorMap(*u, 1, 3, Vga.maxX, Vga.maxY, deep));
    ASSERT_TRUE(deep.Placed(5));
    ReferenceLayout ref{*u, std::vector<Point>(11, Point{0, 0}), 3, Vga.maxY / 7.5};
    ref.pos[1] = {319, 239};
    ref.Layout(1, 3, 0, 2 * std::numbers::pi, 0);
    EXPECT_EQ(Pos(deep, 4), ref.pos[4]);
    EXPECT_EQ(Pos(deep, 5), ref.pos[5]);
}

TEST(SectorMapLayout, DamagedWarpsAreNoWarps) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3, 4, 5});
    u->WarpTable[1].Warp[5] = 999;    // outside the universe: not a fifth warp
    u->WarpTable[2].Warp[1] = -3;     // sector 2 has no known warp: placed, never laid out
    MapLayout layout;
    ASSERT_TRUE(LayoutSectorMap(*u, 1, 2, Vga.maxX, Vga.maxY, layout));
    EXPECT_EQ(Pos(layout, 2), (Point{319 - 95, 239}));
    EXPECT_EQ(Pos(layout, 5), (Point{319, 239 - 95}));
}

TEST(SectorMapDepth, BelowOneAndTooMuchWorkAreRefused) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3});
    for (int depth : {0, -1, -32768}) {
        Status status = CheckSectorMapDepth(*u, 1, depth);
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(status.message(), "The distance must be 1 or more.");
        MapLayout layout;
        EXPECT_FALSE(LayoutSectorMap(*u, 1, depth, Vga.maxX, Vga.maxY, layout));
    }
    // Six warps everywhere: about 6 x 5^(depth-1) sectors to lay out.
    auto dense = MakeUniverse(5000);
    testing::FillRandomUniverse(*dense, 11, {.averageWarps = 6});
    for (int s = 1; s <= 5000; ++s)
        for (int k = 1; k <= 6; ++k)
            if (dense->WarpTable[s].Warp[k] == 0) dense->WarpTable[s].Warp[k] = static_cast<int16_t>(1 + (s * 7 + k * 131) % 5000);
    EXPECT_TRUE(CheckSectorMapDepth(*dense, 1, 6).ok());
    Status refused = CheckSectorMapDepth(*dense, 1, 12);
    EXPECT_EQ(refused.message(), "A map of 12 warps would take too long to draw; try a smaller distance.");
    EXPECT_EQ(SectorMapWork(*dense, 1, 12), SectorMapWorkLimit + 1);
    EXPECT_FALSE(CheckSectorMapDepth(*dense, 1, 32767).ok());
    MapLayout layout;
    EXPECT_FALSE(LayoutSectorMap(*dense, 1, 12, Vga.maxX, Vga.maxY, layout));
}

TEST(SectorMapDepth, WorkCountsEveryLaidOutSector) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3});
    SetWarps(*u, 2, {1, 3});
    SetWarps(*u, 3, {1, 2});
    // A triangle: the centre, then both neighbours, then each one's other neighbour, ...
    EXPECT_EQ(SectorMapWork(*u, 1, 1), 1);
    EXPECT_EQ(SectorMapWork(*u, 1, 2), 3);
    EXPECT_EQ(SectorMapWork(*u, 1, 3), 5);
    EXPECT_EQ(SectorMapWork(*u, 1, 10), 19);
}

TEST(SectorMapDepth, ADeepWalkAroundALongLoopNeedsNoDeepStack) {
    auto u = MakeUniverse(5000);
    for (int s = 1; s <= 5000; ++s) SetWarps(*u, s, {s % 5000 + 1, (s + 4998) % 5000 + 1});
    const int depth = 30000;
    ASSERT_TRUE(CheckSectorMapDepth(*u, 1, depth).ok());
    EXPECT_EQ(SectorMapWork(*u, 1, depth), 1 + 2L * (depth - 1));
    MapLayout layout;
    EXPECT_TRUE(LayoutSectorMap(*u, 1, depth, Vga.maxX, Vga.maxY, layout));
}

TEST(PathMapLayout, SideExitsAlternateAboveAndBelow) {
    auto u = MakeUniverse(20);
    SetWarps(*u, 1, {2});
    SetWarps(*u, 2, {1, 3, 7, 8, 9});
    SetWarps(*u, 3, {2});
    SearchTables tables;
    MapRoute route = TraceMapRoute(*u, tables, 1, 3);
    ASSERT_EQ(route.sectors, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(route.reachable);
    ExpectPathMap(*u, route,
                  {{1, {50, 239}, {50, 174}},
                   {2, {150, 239}, {150, 174}},
                   {3, {250, 239}, {250, 174}},
                   {7, {150, 192}, {150, 140}},
                   {8, {150, 286}, {150, 208}},
                   {9, {150, 144}, {150, 105}}});
}

TEST(PathMapLayout, TenSectorRouteSpacedByFifteen) {
    auto u = MakeUniverse(20);
    for (int s = 1; s <= 10; ++s) SetWarps(*u, s, {s + 1});
    // Two warps are no junction either: 5's way on and its second warp, and 10's two.
    SetWarps(*u, 5, {6, 15});
    SetWarps(*u, 10, {11, 12});
    SearchTables tables;
    MapRoute route = TraceMapRoute(*u, tables, 1, 10);
    ASSERT_EQ(route.sectors.size(), 10u);
    std::vector<Expected> expected;
    for (int k = 1; k <= 10; ++k) expected.push_back({k, {30 + 60 * (k - 1), 239}, {30 + 60 * (k - 1), 174}});
    // Sector 10's warps to 11 and 12 and sector 5's to 15 are no side exits: a route sector with at
    // most 2 warps shows none.
    ExpectPathMap(*u, route, expected);
}

TEST(PathMapLayout, ExitsOnTheRouteKeepTheirPlaceThere) {
    auto u = MakeUniverse(20);
    SetWarps(*u, 1, {5, 2, 6});
    SetWarps(*u, 2, {3, 1, 7});
    SearchTables tables;
    MapRoute route = TraceMapRoute(*u, tables, 1, 3);
    ASSERT_EQ(route.sectors, (std::vector<int>{1, 2, 3}));
    // 1's exits 5 and 6 above and below it; 2 is on the route. 2's exits: 3 and 1 are on the
    // route, so 7 is its first side exit, above.
    ExpectPathMap(*u, route,
                  {{1, {50, 239}, {50, 174}},
                   {2, {150, 239}, {150, 174}},
                   {3, {250, 239}, {250, 174}},
                   {5, {50, 192}, {50, 140}},
                   {6, {50, 286}, {50, 208}},
                   {7, {150, 192}, {150, 140}}});
}

TEST(PathMapLayout, FromEqualToIsOneSectorWithItsExits) {
    auto u = MakeUniverse(20);
    SetWarps(*u, 4, {5, 6, 7});
    SearchTables tables;
    MapRoute route = TraceMapRoute(*u, tables, 4, 4);
    ASSERT_EQ(route.sectors, (std::vector<int>{4}));
    EXPECT_TRUE(route.reachable);
    EXPECT_EQ(NoRouteLine(route), "");
    ExpectPathMap(*u, route,
                  {{4, {50, 239}, {50, 174}},
                   {5, {50, 192}, {50, 140}},
                   {6, {50, 286}, {50, 208}},
                   {7, {50, 144}, {50, 105}}});
}

// The spacing is maxX / (4 n + 1): on a screen 640 wide a route of 160 sectors would put every
// sector in column 0. It shows the start alone and says why, in one line.
TEST(PathMapLayout, ARouteTooLongToDrawShowsTheStartAloneAndSaysSo) {
    struct Case {
        int sectors;
        bool fits;
    } cases[] = {{6, true}, {159, true}, {160, false}, {240, false}};
    for (const Case& c : cases) {
        auto u = MakeUniverse(c.sectors);
        for (int s = 1; s < c.sectors; ++s) SetWarps(*u, s, {s + 1});
        SearchTables tables;
        MapRoute route = TraceMapRoute(*u, tables, 1, c.sectors);
        ASSERT_EQ(route.sectors.size(), static_cast<std::size_t>(c.sectors));
        for (Screen screen : {Vga, Ega}) {
            EXPECT_EQ(PathMapFits(route, screen.maxX), c.fits) << c.sectors;
            EXPECT_EQ(PathMapLine(route, screen.maxX),
                      c.fits ? "" : "The route to sector " + std::to_string(c.sectors) + " is too long to draw.");
        }
        if (c.fits) {
            // The last sector of the route in a column of its own, right of the one before.
            MapLayout layout;
            LayoutPathMap(*u, route, Vga.maxX, Vga.maxY, layout);
            EXPECT_GT(layout.MapPosition[c.sectors].X, layout.MapPosition[c.sectors - 1].X) << c.sectors;
        } else {
            ExpectPathMap(*u, route, {{1, {50, 239}, {50, 174}}});
        }
    }
}

TEST(PathMapLayout, NoRouteShowsTheStartAlone) {
    auto u = MakeUniverse(20);
    SetWarps(*u, 1, {2, 3, 4});
    SetWarps(*u, 2, {1});
    SearchTables tables;
    for (int to : {9, 0, 21, -5, 32767}) {
        MapRoute route = TraceMapRoute(*u, tables, 1, to);
        EXPECT_FALSE(route.reachable) << to;
        EXPECT_EQ(route.sectors, (std::vector<int>{1})) << to;
        EXPECT_EQ(NoRouteLine(route), "No route to sector " + std::to_string(to) + ".");
        EXPECT_EQ(PathMapLine(route, Vga.maxX), "No route to sector " + std::to_string(to) + ".");
        ExpectPathMap(*u, route, {{1, {50, 239}, {50, 174}}});
    }
}

}  // namespace
}  // namespace corvane
