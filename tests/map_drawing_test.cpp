#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "console_harness.h"
#include "maps/map_drawing.h"
#include "platform/font8x8.h"

namespace corvane {
namespace {

using testing::SetWarps;

std::unique_ptr<Universe> MakeUniverse(int sectors) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = static_cast<int16_t>(sectors);
    return u;
}

Surface MapSurfaceOf(int height) {
    Surface s(640, height);
    PrepareMapSurface(s);
    return s;
}

struct Disc {
    int x, y;
};

// Text of the 8x8 font with its top-left corner at (left, top): every pixel of its cells is the
// text colour where the glyph has a dot and the background colour elsewhere. Text on a disc is
// checked inside the disc only: the corners of a class name's cells touch its ring.
template <typename Background>
void ExpectTextOver(const Surface& s, int left, int top, const std::string& text, int colour, Background background,
                    std::optional<Disc> disc = std::nullopt) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& glyph = Font8x8[static_cast<unsigned char>(text[i])];
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                const int x = left + 8 * static_cast<int>(i) + col;
                if (disc && std::hypot(x - disc->x, top + row - disc->y) > 16.0) continue;
                const bool dot = (glyph[static_cast<std::size_t>(row)] >> col) & 1;
                ASSERT_EQ(s.Pixel(x, top + row), dot ? colour : background(x, top + row))
                    << "'" << text << "' at " << x << "," << top + row;
            }
        }
    }
}

void ExpectText(const Surface& s, int left, int top, const std::string& text, int colour, int background,
                std::optional<Disc> disc = std::nullopt) {
    ExpectTextOver(s, left, top, text, colour, [background](int, int) { return background; }, disc);
}

// A vertical line of a colour at x from y = top downwards, on black.
auto VerticalLine(int x, int top, int colour) {
    return [=](int px, int py) { return px == x && py >= top ? colour : 0; };
}

struct DiscCase {
    int portClass;
    int textColour;
    const char* name;
};

// A centre with two warps (not a dead end), one straight above and one straight below it, so
// the two lines run through the disc.
TEST(MapDrawing, DiscFillRingAndTextByPortClass) {
    const DiscCase cases[] = {{0, 15, ""},    {1, 15, "bbs"}, {2, 15, "bsb"}, {3, 0, "sbb"},
                              {4, 15, "ssb"}, {5, 15, "sbs"}, {6, 15, "bss"}, {7, 0, "sss"},
                              {8, 15, "bbb"}, {9, 0, "sga"},  {10, 0, "hfs"}};
    for (int height : {480, 350}) {
        for (const DiscCase& c : cases) {
            SCOPED_TRACE("class " + std::to_string(c.portClass) + " at height " + std::to_string(height));
            auto u = MakeUniverse(10);
            SetWarps(*u, 1, {2, 3});
            u->PortTable[1].PortClass = static_cast<uint8_t>(c.portClass);
            Surface s = MapSurfaceOf(height);
            ASSERT_TRUE(DrawSectorMap(s, *u, 1, 1).ok());
            const int x = 319, y = s.MaxY() / 2;
            EXPECT_EQ(s.Pixel(x - 12, y), c.portClass);     // fill
            EXPECT_EQ(s.Pixel(x, y - 15), c.portClass);     // the line is under the fill
            EXPECT_EQ(s.Pixel(x, y - 30), 7);               // and shows outside the disc
            EXPECT_EQ(s.Pixel(x + 17, y), 15);              // ring
            EXPECT_EQ(s.Pixel(x - 17, y), 15);
            EXPECT_EQ(s.Pixel(x + 18, y), 0);               // one ring only
            EXPECT_EQ(s.Pixel(x + 19, y), 0);
            EXPECT_EQ(DiscTextColour(c.portClass), c.textColour);
            ExpectText(s, x - 4, y - 4, "1", c.textColour, c.portClass);
            if (c.portClass != 0) {
                ExpectText(s, x - 12, y + 9 - 4, c.name, c.textColour, c.portClass, Disc{x, y});
            } else {
                ExpectText(s, x - 12, y + 9 - 4, "   ", 15, 0, Disc{x, y});  // no class name
            }
            EXPECT_EQ(s.Colour(), 7);
        }
    }
}

TEST(MapDrawing, ADeadEndHasTwoWhiteRings) {
    for (int height : {480, 350}) {
        auto u = MakeUniverse(10);
        SetWarps(*u, 1, {2});
        u->PortTable[1].PortClass = 4;
        Surface s = MapSurfaceOf(height);
        ASSERT_TRUE(DrawSectorMap(s, *u, 1, 1).ok());
        const int y = s.MaxY() / 2;
        EXPECT_EQ(s.Pixel(319 + 16, y), 4);
        EXPECT_EQ(s.Pixel(319 + 17, y), 15);
        EXPECT_EQ(s.Pixel(319 + 18, y), 0);
        EXPECT_EQ(s.Pixel(319 + 19, y), 15);
        EXPECT_EQ(s.Pixel(319 - 19, y), 15);
        EXPECT_EQ(s.Pixel(319, y + 19), 15);
        EXPECT_EQ(s.Pixel(319 + 20, y), 0);
    }
}

TEST(MapDrawing, UnexploredSectorsHaveNoDiscOnlyText) {
    // Sector 2, above the centre at (319, 48), is unexplored: its number stands on the black
    // background, white for class 1 and black (unseen) for class 3.
    for (auto [portClass, colour] : {std::pair{1, 15}, std::pair{3, 0}}) {
        auto u = MakeUniverse(10);
        SetWarps(*u, 1, {2});
        u->PortTable[2].PortClass = static_cast<uint8_t>(portClass);
        Surface s = MapSurfaceOf(480);
        ASSERT_TRUE(DrawSectorMap(s, *u, 1, 1).ok());
        EXPECT_EQ(s.Pixel(319 + 17, 48), 0);
        EXPECT_EQ(s.Pixel(319 - 12, 48), 0);
        // The glyph's dots are in the text colour; between them the line, which ends at the
        // sector's place, still shows.
        ExpectTextOver(s, 315, 44, "2", colour, VerticalLine(319, 48, 7));
        ExpectTextOver(s, 307, 48 + 9 - 4, PortClassName(portClass), colour, VerticalLine(319, 48, 7));
    }
}

TEST(MapDrawing, MarksStandAboveTheNumber) {
    struct Case {
        int fighters, armid, limpet;
        std::string marks;
    } cases[] = {
        {100, -5, 0, "Fm"}, {0, 0, 0, ""},     {-1, 0, 0, "f"},      {0, 3, -2, "Ml"},
        {7, 7, 7, "FML"},   {-7, -7, -7, "fml"}, {0, 0, 32767, "L"}, {-32768, 0, 0, "f"},
    };
    for (const Case& c : cases) {
        SectorStatus status;
        status.Fighters = static_cast<int16_t>(c.fighters);
        status.ArmidMines = static_cast<int16_t>(c.armid);
        status.LimpetMines = static_cast<int16_t>(c.limpet);
        EXPECT_EQ(MarkString(status), c.marks);
    }
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3});
    u->PortTable[1].PortClass = 2;
    u->SectorStatusTable[1].Fighters = 100;
    u->SectorStatusTable[1].ArmidMines = -5;
    Surface s = MapSurfaceOf(480);
    ASSERT_TRUE(DrawSectorMap(s, *u, 1, 1).ok());
    ExpectText(s, 311, 239 - 9 - 4, "Fm", 15, 2);
}

TEST(MapDrawing, LinesAreLightBlueOnlyBetweenLaneSectors) {
    // Sector 3 is above the centre, 2 below. 1 and 3 stand in different lanes.
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3});
    u->SpaceLaneTable[1][4] = 1;
    u->SpaceLaneTable[6][1] = 3;
    Surface s = MapSurfaceOf(480);
    ASSERT_TRUE(DrawSectorMap(s, *u, 1, 1).ok());
    EXPECT_EQ(s.Pixel(319, 100), LaneLineColour);
    EXPECT_EQ(s.Pixel(319, 380), PlainLineColour);
    EXPECT_EQ(s.Colour(), 7);
}

TEST(MapDrawing, DiscsAfterAllLinesInAscendingOrder) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 2, {3, 4});
    SetWarps(*u, 3, {2, 4});
    SetWarps(*u, 4, {2, 3});
    u->PortTable[2].PortClass = 2;
    u->PortTable[3].PortClass = 4;
    MapLayout layout;
    layout.MapPosition[2] = {100, 100};
    layout.MapPosition[3] = {125, 100};
    layout.MapPosition[4] = {112, 140};
    Surface drawn = MapSurfaceOf(480);
    DrawMap(drawn, *u, layout);

    // By hand in the same order: every line, then the discs of 2, 3, 4.
    Surface byHand = MapSurfaceOf(480);
    const std::vector<bool> lanes = LaneSectors(*u);
    for (auto [a, b] : {std::pair{2, 3}, {2, 4}, {3, 2}, {3, 4}, {4, 2}, {4, 3}}) {
        DrawWarpLine(byHand, *u, layout, lanes, a, b);
    }
    for (int s : {2, 3, 4}) DrawSectorNode(byHand, *u, layout, s);
    EXPECT_EQ(drawn.Pixels(), byHand.Pixels());

    // The higher-numbered disc goes on top: drawn the other way round the picture differs.
    Surface reversed = MapSurfaceOf(480);
    for (auto [a, b] : {std::pair{2, 3}, {2, 4}, {3, 4}}) DrawWarpLine(reversed, *u, layout, lanes, a, b);
    for (int s : {4, 3, 2}) DrawSectorNode(reversed, *u, layout, s);
    EXPECT_NE(drawn.Pixels(), reversed.Pixels());
    ExpectText(drawn, 125 - 4, 96, "3", 15, 4);
}

TEST(MapDrawing, PathMapWithoutARouteShowsTheStartAndOneLine) {
    for (int height : {480, 350}) {
        auto u = MakeUniverse(10);
        SetWarps(*u, 1, {2, 3, 4});
        u->PortTable[1].PortClass = 5;
        SearchTables tables;
        MapRoute route = TraceMapRoute(*u, tables, 1, 9);
        Surface s = MapSurfaceOf(height);
        DrawPathMap(s, *u, route);
        const std::string line = "No route to sector 9.";
        ExpectText(s, 319 - 4 * static_cast<int>(line.size()), 4, line, 15, 0);
        const int y = s.MaxY() / 2;
        EXPECT_EQ(s.Pixel(50 - 12, y), 5);
        EXPECT_EQ(s.Pixel(50 + 17, y), 15);
        ExpectText(s, 46, y - 4, "1", 15, 5);
        // Nothing else: the start's exits are not shown, and no line leaves it.
        int lit = 0;
        for (uint8_t p : s.Pixels()) lit += p != 0;
        Surface alone = MapSurfaceOf(height);
        MapLayout layout;
        layout.MapPosition[1] = {50, static_cast<int16_t>(y)};
        DrawMap(alone, *u, layout);
        alone.SetColour(15);
        alone.OutTextXY(319, 8, line);
        EXPECT_EQ(s.Pixels(), alone.Pixels());
        EXPECT_GT(lit, 0);
        EXPECT_EQ(s.Colour(), 7);
    }
}

TEST(MapDrawing, PathMapDrawsTheRouteAndItsSideExits) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2});
    SetWarps(*u, 2, {1, 3, 7, 8, 9});
    SetWarps(*u, 3, {2});
    SearchTables tables;
    Surface s = MapSurfaceOf(480);
    DrawPathMap(s, *u, TraceMapRoute(*u, tables, 1, 3));
    EXPECT_EQ(s.Pixel(100, 239), 7);         // route line 1-2
    EXPECT_EQ(s.Pixel(150, 215), 7);         // 2 up to 7 at y = 192
    EXPECT_EQ(s.Pixel(150, 160), 7);         // the line to 9 at y = 144 runs on through 7's place
    EXPECT_EQ(s.Pixel(50 + 19, 238), 15);    // 1 is a dead end
    EXPECT_EQ(s.Pixel(150 + 19, 238), 0);    // 2 is not
    // 7, 8, 9 are unexplored: their numbers stand on black, over the line from 2 to 9.
    ExpectTextOver(s, 146, 192 - 4, "7", 15, VerticalLine(150, 144, 7));
    ExpectTextOver(s, 146, 286 - 4, "8", 15, [](int px, int py) { return px == 150 && py <= 286 ? 7 : 0; });
    ExpectTextOver(s, 146, 144 - 4, "9", 15, VerticalLine(150, 144, 7));
}

TEST(MapDrawing, RefusedDepthDrawsNothing) {
    auto u = MakeUniverse(10);
    SetWarps(*u, 1, {2, 3});
    Surface s = MapSurfaceOf(480);
    Status status = DrawSectorMap(s, *u, 1, 0);
    EXPECT_EQ(status.message(), "The distance must be 1 or more.");
    for (uint8_t p : s.Pixels()) ASSERT_EQ(p, 0);
}

}  // namespace
}  // namespace corvane
