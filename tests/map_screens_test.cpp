// The maps through the Sector Functions menu: keys in, the picture the user saw out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console_harness.h"
#include "maps/graphics_mode_screen.h"
#include "maps/map_drawing.h"
#include "maps/map_screen.h"
#include "maps/text_map.h"
#include "navigation/sector_menu.h"
#include "port_fixtures.h"
#include "screen_rows.h"
#include "store/data_file_store.h"

namespace corvane {
namespace {

using testing::SetWarps;
using testing::TestApp;
using testing::CountOf;

struct MapMenu : ::testing::Test {
    explicit MapMenu(int adapter = GraphicsAdapter::Vga) {
        t.console.SetWindow(1, 1, 80, 21);
        t.console.SetGraphicsAdapter(adapter);
        t.console.RegisterBuiltInGraphicsDriver();
        SetWarps(t->u, 1, {2, 3, 4, 5});
        SetWarps(t->u, 2, {1, 6});
        SetWarps(t->u, 6, {2, 7, 8, 9});
        t->u.PortTable[1].PortClass = 9;
        t->u.PortTable[2].PortClass = 2;
    }
    void Run(const std::string& keys) {
        t.console.Type(keys);
        SectorFunctionsMenu(*t);
        EXPECT_TRUE(t.console.ScriptDone());
    }
    // What the map screen shows after the drawing: the map and the ENTER prompt in its corner.
    static Surface WithPrompt(Surface s) {
        s.SetTextJustify(HJustify::Right, VJustify::Bottom);
        s.OutTextXY(s.MaxX(), s.MaxY(), "Press [ENTER] to continue");
        return s;
    }
    const Surface& Picture() {
        EXPECT_TRUE(t.console.LastPicture().has_value());
        return *t.console.LastPicture();
    }
    const std::string& Transcript() { return t.console.Transcript(); }

    TestApp t;
};

TEST_F(MapMenu, SectorMapKeyDrawsTheMapAroundTheCentre) {
    Run("s1\r1\r\rq");
    EXPECT_EQ(t.console.PicturesShown(), 1);
    EXPECT_FALSE(t.console.PictureShowing());
    Surface expected(640, 480);
    PrepareMapSurface(expected);
    ASSERT_TRUE(DrawSectorMap(expected, t->u, 1, 1).ok());
    EXPECT_EQ(Picture().Pixels(), WithPrompt(expected).Pixels());
    // The centre's light blue Stargate disc, sector 2 at the left with its green one.
    EXPECT_EQ(Picture().Pixel(319 - 12, 239), 9);
    EXPECT_EQ(Picture().Pixel(128 - 12, 239), 2);
    EXPECT_EQ(Picture().Pixel(128 + 17, 239), 15);
    // The prompt is in the colour the drawing left, 7.
    EXPECT_EQ(Picture().Pixel(640 - 200, 480 - 8), 7);  // the top left dot of "P"
    EXPECT_EQ(CountOf(Transcript(), "Sector Functions Menu"), 2);
}

TEST_F(MapMenu, DistanceBelowOneOrTooLargeIsAskedAgain) {
    // A web where every sector has six warps: too many walks for twelve warps.
    for (int s = 1; s <= 100; ++s) {
        SetWarps(t->u, s, {s % 100 + 1, (s + 6) % 100 + 1, (s + 12) % 100 + 1, (s + 30) % 100 + 1,
                           (s + 50) % 100 + 1, (s + 70) % 100 + 1});
    }
    Run("s1\r0\r-4\r12\r2\r\rq");
    EXPECT_NE(Transcript().find("What distance should be displayed?  0\n"
                                "The distance must be 1 or more.\n"
                                "What distance should be displayed?  -4\n"
                                "The distance must be 1 or more.\n"
                                "What distance should be displayed?  12\n"
                                "A map of 12 warps would take too long to draw; try a smaller distance.\n"
                                "What distance should be displayed?  2\n"),
              std::string::npos);
    EXPECT_EQ(t.console.PicturesShown(), 1);
    Surface expected(640, 480);
    PrepareMapSurface(expected);
    ASSERT_TRUE(DrawSectorMap(expected, t->u, 1, 2).ok());
    EXPECT_EQ(Picture().Pixels(), WithPrompt(expected).Pixels());
}

TEST_F(MapMenu, PathMapKeyDrawsTheRoute) {
    Run("p1\r7\r\rq");
    Surface expected(640, 480);
    PrepareMapSurface(expected);
    SearchTables tables;
    DrawPathMap(expected, t->u, TraceMapRoute(t->u, tables, 1, 7));
    EXPECT_EQ(Picture().Pixels(), WithPrompt(expected).Pixels());
    // The route 1, 2, 6, 7: Sp = 25, so 2 at (150, 239) and 6 at (250, 239); 6's exits 8 and 9
    // stand above and below it (7 is on the route).
    EXPECT_EQ(Picture().Pixel(150 - 12, 239), 2);
    EXPECT_EQ(Picture().Pixel(250 + 17, 239), 15);
    EXPECT_EQ(Picture().Pixel(250, 215), 7);   // the line up to 8 at y = 192
    EXPECT_EQ(Picture().Pixel(250, 260), 7);   // the line down to 9 at y = 286
}

TEST_F(MapMenu, PathMapToAnUnreachableSectorSaysSo) {
    Run("p1\r50\r\rq");
    Surface expected(640, 480);
    PrepareMapSurface(expected);
    MapRoute alone{{1}, false, 50};
    DrawPathMap(expected, t->u, alone);
    EXPECT_EQ(Picture().Pixels(), WithPrompt(expected).Pixels());
    EXPECT_EQ(NoRouteLine(alone), "No route to sector 50.");
    EXPECT_EQ(Picture().Pixel(50 - 12, 239), 9);
}

// Called without the menu's check, a refused depth shows its reason on the map screen.
TEST_F(MapMenu, SectorMapOfARefusedDepthShowsTheReason) {
    t.console.Type("\r");
    SectorMap(*t, 1, 0);
    EXPECT_TRUE(t.console.ScriptDone());
    Surface expected(640, 480);
    PrepareMapSurface(expected);
    expected.OutTextXY(319, 8, "The distance must be 1 or more.");
    expected.SetColour(7);
    EXPECT_EQ(Picture().Pixels(), WithPrompt(expected).Pixels());
}

struct EgaMapMenu : MapMenu {
    EgaMapMenu() : MapMenu(GraphicsAdapter::Ega) {}
};

TEST_F(EgaMapMenu, MapsAreDrawnAt640By350) {
    Run("s1\r1\r\rp1\r7\r\rq");
    EXPECT_EQ(t.console.PicturesShown(), 2);
    EXPECT_EQ(Picture().Height(), 350);
    EXPECT_EQ(Picture().Pixel(150 - 12, 174), 2);   // the path map, shown last
    EXPECT_EQ(Picture().Pixel(250, 150), 7);        // 6 up to 8 at y = 140
}

struct NoGraphicsMenu : MapMenu {
    NoGraphicsMenu() : MapMenu(GraphicsAdapter::NotFound) {}
};

TEST_F(NoGraphicsMenu, FirstMapReportsOnceAndTheKeysThenDoNothing) {
    Run("s1\r1\r\rsPq");
    EXPECT_EQ(CountOf(Transcript(), "Disabled Graphics because Corvane \nCannot Detect a Graphics Card.\n"
                                  "Press [ENTER] to continue.\n"),
              1);
    EXPECT_EQ(t.console.PicturesShown(), 0);
    EXPECT_FALSE(t->GraphicsEnabled);
    EXPECT_EQ(CountOf(Transcript(), "What sector should be used to center the map?"), 1);
    EXPECT_EQ(CountOf(Transcript(), "Sector Functions Menu"), 4);
    EXPECT_EQ(CountOf(Transcript(), "(P)ath Map"), 1);
}

// A display without pixels that shows the text map's characters: the maps come in text cells.
struct TextMapMenu : MapMenu {
    TextMapMenu() : MapMenu(GraphicsAdapter::TextCells) {}
    const CellFrame& Frame() {
        EXPECT_TRUE(t.console.LastTextMap().has_value());
        return *t.console.LastTextMap();
    }
    static void ExpectSameFrame(const CellFrame& shown, const CellFrame& expected) {
        ASSERT_EQ(shown.Columns(), expected.Columns());
        ASSERT_EQ(shown.Rows(), expected.Rows());
        for (int row = 0; row < expected.Rows(); ++row) {
            EXPECT_EQ(shown.RowText(row), expected.RowText(row)) << "row " << row;
            for (int column = 0; column < expected.Columns(); ++column) {
                EXPECT_EQ(shown.At(column, row).fg, expected.At(column, row).fg) << column << "," << row;
                EXPECT_EQ(shown.At(column, row).bg, expected.At(column, row).bg) << column << "," << row;
            }
        }
    }
};

TEST_F(TextMapMenu, SectorMapKeyShowsTheTextMapUntilEnterAndTheMenuComesBack) {
    Run("s1\r2\rx \rq");
    EXPECT_EQ(t.console.TextMapsShown(), 1);
    EXPECT_FALSE(t.console.TextMapShowing());
    EXPECT_EQ(t.console.PicturesShown(), 0);
    ExpectSameFrame(Frame(), SectorTextMap(t->u, 1, 2, 80, 25, MapEnterPrompt).frame);
    EXPECT_EQ(Frame().RowText(24).substr(55), "Press [ENTER] to continue");
    // The Stargate at the centre: its number on a light blue disc, in black.
    EXPECT_EQ(Frame().At(38, 12).ch, U'(');
    EXPECT_EQ(Frame().At(39, 12).ch, U'1');
    EXPECT_EQ(Frame().At(40, 12).ch, U')');
    EXPECT_EQ(Frame().At(39, 12).bg, 9);
    EXPECT_EQ(Frame().At(39, 12).fg, 0);
    EXPECT_TRUE(t->GraphicsEnabled);
    EXPECT_EQ(CountOf(Transcript(), "Disabled Graphics"), 0);
    EXPECT_EQ(CountOf(Transcript(), "Sector Functions Menu"), 2);
    EXPECT_EQ(CountOf(Transcript(), "(S)ector Map"), 2);
}

TEST_F(TextMapMenu, PathMapKeyShowsTheRouteAtTheWindowsSize) {
    t.console.SetTextMapWindow(200, 60);
    Run("p1\r7\r\rp1\r50\r\rq");
    EXPECT_EQ(t.console.TextMapsShown(), 2);
    SearchTables tables;
    const TextMap unreachable = PathTextMap(t->u, TraceMapRoute(t->u, tables, 1, 50), 200, 60, MapEnterPrompt);
    ExpectSameFrame(Frame(), unreachable.frame);
    EXPECT_NE(Frame().RowText(0).find("No route to sector 50."), std::string::npos);
    EXPECT_EQ(CountOf(Transcript(), "Sector Functions Menu"), 3);
}

// The numbers the frame shows: each run of digits, read left to right, row by row.
std::vector<int> NumbersShown(const CellFrame& frame) {
    std::vector<int> numbers;
    for (int row = 0; row < frame.Rows(); ++row) {
        int value = -1;
        for (int column = 0; column <= frame.Columns(); ++column) {
            const char32_t ch = column < frame.Columns() ? frame.At(column, row).ch : U' ';
            if (ch >= U'0' && ch <= U'9') {
                value = (value < 0 ? 0 : value * 10) + static_cast<int>(ch - U'0');
            } else if (value >= 0) {
                numbers.push_back(value);
                value = -1;
            }
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The demo universe at depth 6 from sector 1: over four hundred sectors. In a window of 200 x 60
// every number is on the map once, those far from their discs with an arrow back; in 80 x 25
// there is no room for all, and the map says so.
TEST_F(TextMapMenu, ACrowdedSectorMapShowsEveryNumberTheWindowHasRoomFor) {
    ASSERT_TRUE(ReadDataFile(std::string(CORVANE_SOURCE_DIR) + "/examples/demo.crv", t->u).ok());
    const std::string note = "Some numbers did not fit the window.";
    for (auto [columns, rows] : {std::pair{200, 60}, std::pair{80, 25}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        t.console.SetTextMapWindow(columns, rows);
        Run("s1\r6\r\rq");
        const CellFrame& shown = Frame();
        ExpectSameFrame(shown, SectorTextMap(t->u, 1, 6, columns, rows, MapEnterPrompt).frame);
        MapLayout layout;
        ASSERT_TRUE(LayoutSectorMap(t->u, 1, 6, TextMapMaxX(columns), TextMapMaxY(rows), layout));
        std::vector<int> placed;
        for (int s = 1; s <= t->u.SectorCount; ++s)
            if (layout.Placed(s)) placed.push_back(s);
        ASSERT_GT(placed.size(), 400u);
        const std::vector<int> numbers = NumbersShown(shown);
        const bool noted = shown.RowText(0).starts_with(note) || shown.RowText(rows - 1).starts_with(note);
        if (columns == 200) {
            EXPECT_EQ(numbers, placed);
            EXPECT_FALSE(noted);
            int arrows = 0;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    arrows += shown.At(column, row).ch >= U'\u2190' && shown.At(column, row).ch <= U'\u2199';
            EXPECT_GT(arrows, 0);
        } else {
            // Each number at most once, and only numbers of the map.
            EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
            EXPECT_TRUE(std::includes(placed.begin(), placed.end(), numbers.begin(), numbers.end()));
            EXPECT_LT(numbers.size(), placed.size());
            EXPECT_TRUE(noted);
        }
    }
}

TEST_F(TextMapMenu, ARefusedDepthShowsItsReasonOnTheTextMap) {
    t.console.Type("\r");
    SectorMap(*t, 1, 0);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_NE(Frame().RowText(0).find("The distance must be 1 or more."), std::string::npos);
}

}  // namespace
}  // namespace corvane
