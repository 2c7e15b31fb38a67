// The graphics bracket through the scripted console: detection once a run, the failure report,
// the map screen's size and state, and the ENTER wait at its end.

#include <gtest/gtest.h>

#include "console_harness.h"
#include "maps/graphics_mode_screen.h"
#include "screen_rows.h"

namespace corvane {
namespace {

using testing::Rows;
using testing::TestApp;

struct Display {
    TestApp t;
    explicit Display(int adapter, std::string keys = {}) : t(std::move(keys)) {
        t.console.SetGraphicsAdapter(adapter);
        t.console.RegisterBuiltInGraphicsDriver();
    }
};

TEST(GraphicsMode, UsableAdaptersOpenTheirModeWithoutAnyText) {
    struct Case {
        int adapter, height;
    } cases[] = {{GraphicsAdapter::Vga, 480}, {GraphicsAdapter::Ega, 350}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adapter);
        Display d(c.adapter);
        App& app = *d.t;
        d.t.console.SetColour(14);
        ASSERT_TRUE(OpenMapScreen(app));
        EXPECT_EQ(app.GraphicsDriver, c.adapter);
        EXPECT_TRUE(app.GraphicsEnabled);
        EXPECT_EQ(d.t.console.Transcript(), "");
        Surface& s = MapSurface(app);
        EXPECT_EQ(s.Width(), 640);
        EXPECT_EQ(s.Height(), c.height);
        EXPECT_EQ(s.MaxY(), c.height - 1);
        EXPECT_EQ(s.Colour(), 15);
        EXPECT_EQ(s.TextHJustify(), HJustify::Center);
        EXPECT_EQ(s.TextVJustify(), VJustify::Center);
        for (uint8_t p : s.Pixels()) ASSERT_EQ(p, 0);
    }
}

TEST(GraphicsMode, EachMapStartsOnACleanScreenAndDetectsOnlyOnce) {
    Display d(GraphicsAdapter::Vga, "\r\r");
    App& app = *d.t;
    for (int map = 1; map <= 2; ++map) {
        ASSERT_TRUE(OpenMapScreen(app));
        Surface& s = MapSurface(app);
        EXPECT_EQ(s.Pixel(100, 100), 0) << "map " << map;
        s.PutPixel(100, 100, 4);
        s.SetColour(2);
        s.SetTextJustify(HJustify::Left, VJustify::Top);
        CloseMapScreen(app);
    }
    EXPECT_EQ(d.t.console.GraphicsDetections(), 1);
    EXPECT_EQ(d.t.console.PicturesShown(), 2);
}

TEST(GraphicsMode, FailureReportsSayWhyOnceAndTurnTheMapsOff) {
    struct Case {
        int adapter;
        bool registered;
        const char* report;
    } cases[] = {
        {GraphicsAdapter::NotFound, true, "Disabled Graphics because Corvane \nCannot Detect a Graphics Card.\n"},
        {GraphicsAdapter::InvalidDriver, true, "Disabled Graphics because Corvane \nCannot find a valid Driver\n"},
        {GraphicsAdapter::NoMemory, true,
         "Disabled Graphics because Corvane \nCannot find sufficient memory to load Graphics Driver.\n"},
        {1, true, "Disabled Graphics because Corvane \nCannot find a compatible Graphics Card found.\n"},
        {7, true, "Disabled Graphics because Corvane \nCannot find a compatible Graphics Card found.\n"},
        {-11, true, "Disabled Graphics because Corvane \n"},
        // A display that could show the maps, but the driver was never registered.
        {GraphicsAdapter::Vga, false, "Disabled Graphics because Corvane \n"},
        {GraphicsAdapter::Ega, false, "Disabled Graphics because Corvane \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        TestApp t("typed\r");
        t.console.SetGraphicsAdapter(c.adapter);
        if (c.registered) t.console.RegisterBuiltInGraphicsDriver();
        App& app = *t;
        // At the cursor, in the current colour, nothing cleared first.
        t.console.GotoXY(1, 3);
        t.console.Write("before");
        t.console.SetColour(11);
        t.console.WriteLine();
        EXPECT_FALSE(OpenMapScreen(app));
        EXPECT_FALSE(app.GraphicsEnabled);
        EXPECT_NE(app.GraphicsDriver, 0);
        EXPECT_TRUE(t.console.ScriptDone());
        std::string shown = c.report;
        shown.erase(shown.find(" \n"), 1);  // rows are read back without trailing blanks
        EXPECT_EQ(Rows(t.console), "\n\nbefore\n" + shown + "Press [ENTER] to continue.typed\n");
        EXPECT_EQ(testing::ColourOfText(t.console, 4, "Disabled Graphics because Corvane"), 11);
        // The prompt's line is ended by the ENTER, and the full stop has no line end of its own.
        EXPECT_EQ(t.console.Transcript(), std::string("before\n") + c.report + "Press [ENTER] to continue.typed\n");

        // Later requests neither detect again nor write anything.
        int driver = app.GraphicsDriver;
        t.console.ClearTranscript();
        EXPECT_FALSE(OpenMapScreen(app));
        EXPECT_EQ(app.GraphicsDriver, driver);
        EXPECT_EQ(t.console.GraphicsDetections(), 1);
        EXPECT_EQ(t.console.Transcript(), "");
        EXPECT_EQ(t.console.PicturesShown(), 0);
    }
}

TEST(GraphicsMode, CloseWritesTheEnterPromptInTheBottomRightCornerAndWaitsForEnter) {
    for (int adapter : {GraphicsAdapter::Vga, GraphicsAdapter::Ega}) {
        SCOPED_TRACE(adapter);
        Display d(adapter, "xy \x1b\r");
        App& app = *d.t;
        ASSERT_TRUE(OpenMapScreen(app));
        MapSurface(app).SetColour(7);
        const std::string textBefore = d.t.console.Text();
        CloseMapScreen(app);
        EXPECT_TRUE(d.t.console.ScriptDone());
        EXPECT_FALSE(d.t.console.PictureShowing());
        // The keys before ENTER went nowhere.
        EXPECT_EQ(d.t.console.Text(), textBefore);

        ASSERT_TRUE(d.t.console.LastPicture().has_value());
        const Surface& shown = *d.t.console.LastPicture();
        const int maxX = shown.MaxX(), maxY = shown.MaxY();
        // 25 characters of 8 x 8 pixels, ending at the corner: x from maxX - 199, y from maxY - 7.
        int left = maxX + 1, right = -1, top = maxY + 1, bottom = -1, others = 0;
        for (int y = 0; y <= maxY; ++y)
            for (int x = 0; x <= maxX; ++x) {
                int p = shown.Pixel(x, y);
                if (p == 0) continue;
                if (p != 7) ++others;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        EXPECT_EQ(others, 0);
        EXPECT_GE(left, maxX - 199);
        EXPECT_LE(left, maxX - 199 + 8);
        EXPECT_GE(top, maxY - 7);
        EXPECT_LE(right, maxX);
        EXPECT_GE(right, maxX - 8);
        EXPECT_LE(bottom, maxY);
        // "P" starts the text: its upright stroke is in the first character cell.
        bool firstCellLit = false;
        for (int y = maxY - 7; y <= maxY; ++y)
            for (int x = maxX - 199; x < maxX - 191; ++x) firstCellLit |= shown.Pixel(x, y) != 0;
        EXPECT_TRUE(firstCellLit);
    }
}

TEST(GraphicsMode, ThePictureIsUpOnlyWhileTheEnterWaitRuns) {
    Display d(GraphicsAdapter::Vga);
    App& app = *d.t;
    ASSERT_TRUE(OpenMapScreen(app));
    EXPECT_FALSE(d.t.console.PictureShowing());
    EXPECT_THROW(CloseMapScreen(app), ScriptExhausted);  // no ENTER: it waits with the picture up
    EXPECT_TRUE(d.t.console.PictureShowing());
}

}  // namespace
}  // namespace corvane
