/*
 * Checks how a bust, a port number with a packed date, is entered, listed, cleared and saved. The
 * first test covers the date format alone; the others script key presses into a TestApp, run
 * BustedPortMenu on it and then look at the bust table, the dirty flag or the console. A script
 * that ends in Q lets the menu return, while one that ends in a listing runs out of keys at the
 * closing pause and throws ScriptExhausted, which leaves that listing on the screen to be checked.
 * Slots are numbered from 1, and a Sector of 0 marks a free one.
 */
#include <gtest/gtest.h>

#include "console_harness.h"
#include "core/data_file.h"
#include "port_fixtures.h"
#include "ports/busted_port_menu.h"
#include "ports/busts.h"
#include "screen_rows.h"

namespace corvane {
namespace {

using testing::ports::Centered;
using testing::ports::ColourOf;
using testing::CountOf;
using testing::TestApp;

// The high 16 bits hold the date, (year - 1980) << 9 | month << 5 | day, and the low 16 the time,
// hour << 11 | minute << 5 | second / 2. March 5, 1994 is 14 * 512 + 3 * 32 + 5 = 0x1C65, and
// 12:30:10 is 12 * 2048 + 30 * 32 + 5 = 0x63C5. The years 1980 and 2107 are the two ends of the
// seven-bit year.
TEST(BustDate, TheDosFormatBitByBit) {
    struct Case {
        DateTime time;
        uint32_t packed;
        DateTime back;  // seconds at two-second steps
    } cases[] = {
        {{1994, 3, 5, 12, 30, 10}, 0x1C6563C5, {1994, 3, 5, 12, 30, 10}},
        {{1994, 3, 5, 12, 30, 11}, 0x1C6563C5, {1994, 3, 5, 12, 30, 10}},
        {{1980, 1, 1, 0, 0, 0}, 0x00210000, {1980, 1, 1, 0, 0, 0}},
        {{2107, 12, 31, 23, 59, 59}, 0xFF9FBF7D, {2107, 12, 31, 23, 59, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.year);
        EXPECT_EQ(PackDosDateTime(c.time), c.packed);
        DateTime t = UnpackDosDateTime(c.packed);
        EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second}),
                  (std::array{c.back.year, c.back.month, c.back.day, c.back.hour, c.back.minute, c.back.second}));
    }
    EXPECT_EQ(FormatBustDate(0x1C6563C5), "Mar 5, 1994");
    EXPECT_EQ(FormatBustDate(0x1D9F0000), "Dec 31, 1994");
    EXPECT_EQ(FormatBustDate(0x1C050000), "??? 5, 1994");  // month 0 in a damaged file
}

// The expected figures follow a 14-day period: the days left are 14 - age % 14, so age 30 gives 14
// - 2 = 12, and age 14 starts again at 14 instead of showing 0. The advice is due when age % 14 is
// 0, which includes day 0.
TEST(BustedPortMenu, ShowsTheGameAgeAndTheAdvice) {
    const std::string advice = "You should clear your busts before entering todays busts.";
    struct Case {
        int age;
        std::string ageLine;
        bool advised;
    } cases[] = {
        {0, "     The game is 0 days old, busts will be cleared in 14 days.", true},
        {13, "     The game is 13 days old, busts will be cleared in 1 days.", false},
        {14, "     The game is 14 days old, busts will be cleared in 14 days.", true},
        {30, "     The game is 30 days old, busts will be cleared in 12 days.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        TestApp t("Q");
        t->u.GameStatus.DaysRunning = static_cast<int16_t>(c.age);
        // Starts at a value other than 0, so the check below proves that the menu reset it.
        t->MenuKey = 'X';
        BustedPortMenu(*t);
        EXPECT_EQ(t->MenuKey, 0);  // the Q is not passed on to the Port Functions menu
        std::string expected = Centered("Busted Port Functions Menu") + "\n\n\n" + Centered("Busted Port Data    ") +
                               "\n\n" + c.ageLine + "\n";
        if (c.advised) expected += "\n" + Centered(advice) + "\n";
        expected += "\n" + Centered("(C)lear Busted Date ") + "\n" + Centered("(E)nter new bust    ") + "\n" +
                    Centered("(L)ist busted port  ") + "\n\n" + Centered("(Q)uit to Port Menu ") + "\n";
        // The advice takes two rows more, an empty one and its own.
        const int rows = c.advised ? 15 : 13;
        EXPECT_EQ(testing::Rows(t.console, 1, rows), expected);
        EXPECT_EQ(ColourOf(t.console, "Busted Port Functions"), 12);
        EXPECT_EQ(ColourOf(t.console, "Busted Port Data"), 9);
        EXPECT_EQ(ColourOf(t.console, "The game is"), 14);
        // ColourOf gives -1 for text that is not on the screen.
        EXPECT_EQ(ColourOf(t.console, "You should clear"), c.advised ? 12 : -1);
        EXPECT_EQ(ColourOf(t.console, "(C)lear"), 7);
        EXPECT_EQ(t.console.CursorRow(), rows + 1);
    }
}

TEST(BustedPortMenu, ListsABustEnteredTodayWithTodaysDate) {
    TestApp t("E77\rL");
    EXPECT_THROW(BustedPortMenu(*t), ScriptExhausted);
    EXPECT_EQ(t->u.DirtyFlag, 1);
    EXPECT_EQ(t->u.BustTable[1].Sector, 77);
    // The harness clock stands at this moment unless a test replaces Now.
    EXPECT_EQ(t->u.BustTable[1].BustDate, PackDosDateTime({1994, 3, 5, 12, 30, 10}));
    EXPECT_EQ(t.console.RowTextTrimmed(1), "Listing of Port Busted Dates");
    EXPECT_EQ(t.console.ColourAt(1, 1), 12);
    EXPECT_EQ(t.console.RowTextTrimmed(3), "You were busted at port 77 near the day of Mar 5, 1994.");
    EXPECT_EQ(t.console.RowTextTrimmed(5), "Press [ENTER] to continue.");
    EXPECT_EQ(t.console.ColourAt(1, 5), 14);  // the pause comes before the colour goes back to 7
    // Pairs of column and colour around each change of colour: the port number fills columns 25
    // and 26, and the date runs from column 44 to the full stop in column 55, which shares its
    // colour.
    const int colours[][2] = {{1, 2}, {25, 11}, {26, 11}, {27, 2}, {44, 14}, {55, 14}};
    for (auto [column, colour] : colours) EXPECT_EQ(t.console.ColourAt(column, 3), colour) << column;
}

TEST(BustedPortMenu, ABustSurvivesSavingAndReopeningAndClears) {
    TestApp t("E77\rQ", 200);
    BustedPortMenu(*t);
    std::vector<uint8_t> saved = EncodeDataFile(t->u);

    // Lists the loaded bust, answers the pause with the first \r, clears port 77 and lists again.
    TestApp reopened("L\rC77\rL", 200);
    ASSERT_TRUE(DecodeDataFile(saved, reopened->u).ok());
    EXPECT_THROW(BustedPortMenu(*reopened), ScriptExhausted);
    const std::string& out = reopened.console.Transcript();
    EXPECT_NE(out.find("You were busted at port 77 near the day of Mar 5, 1994.\n"), std::string::npos);
    EXPECT_EQ(CountOf(out, "Bust Cleared."), 1);
    EXPECT_EQ(reopened.console.RowTextTrimmed(3), "");  // the second listing is empty
    EXPECT_EQ(reopened.console.RowTextTrimmed(4), "Press [ENTER] to continue.");

    // A second round trip shows that the clearing reaches the saved data and not just the table in
    // memory.
    TestApp again("", 200);
    ASSERT_TRUE(DecodeDataFile(EncodeDataFile(reopened->u), again->u).ok());
    for (const BustRecord& bust : again->u.BustTable) EXPECT_EQ(bust.Sector, 0);
}

TEST(BustedPortMenu, ReenteringAPortMovesItsDateAndKeepsOneSlot) {
    TestApp t("E9\rE9\rQ");
    int calls = 0;
    // The first call gives the 1994 date and later calls the 1995 one, so the date left in slot 1
    // tells which entry wrote it.
    t->Now = [&] { return ++calls == 1 ? DateTime{1994, 3, 5, 12, 30, 10} : DateTime{1995, 7, 9, 8, 0, 0}; };
    BustedPortMenu(*t);
    EXPECT_EQ(t->u.BustTable[1].Sector, 9);
    EXPECT_EQ(t->u.BustTable[1].BustDate, PackDosDateTime({1995, 7, 9, 8, 0, 0}));
    EXPECT_EQ(t->u.BustTable[2].Sector, 0);
}

// Ports 10, 20 and 30 take slots 1 to 3; C10 frees slot 1 and 40 moves in, so the listing reads
// 40, 20, 30. C20 then frees slot 2, and C55 finds nothing, which leaves two "Bust Cleared."
// messages for three clear commands.
TEST(BustedPortMenu, ListsInSlotOrderAndClears) {
    // A port entered after a slot was cleared takes that slot and is listed first.
    TestApp t("E10\rE20\rE30\rC10\rE40\rL\rC20\rC55\rQ");
    BustedPortMenu(*t);
    const std::string& out = t.console.Transcript();
    // Where the port's line starts in the transcript; the closing " near" keeps 10 from matching a
    // longer number such as 100.
    const auto at = [&](const std::string& port) { return out.find("busted at port " + port + " near"); };
    EXPECT_LT(at("40"), at("20"));
    EXPECT_LT(at("20"), at("30"));
    EXPECT_EQ(at("10"), std::string::npos);
    EXPECT_EQ(CountOf(out, "Bust Cleared."), 2);
    EXPECT_EQ(t->u.BustTable[1].Sector, 40);
    EXPECT_EQ(t->u.BustTable[2].Sector, 0);
    EXPECT_EQ(t->u.BustTable[2].BustDate, PackDosDateTime({1994, 3, 5, 12, 30, 10}));  // the date stays
    EXPECT_EQ(t->u.BustTable[3].Sector, 30);
}

TEST(BustedPortMenu, DirtyFlagRules) {
    struct Case {
        std::string keys;
        // The expected DirtyFlag, and how often "Bust Cleared." is printed.
        int dirty, cleared;
    } cases[] = {
        {"L\rQ", 0, 0},      // listing changes nothing
        {"XQ", 0, 0},        // an unknown key only redraws
        {"C123\rQ", 1, 0},   // clearing a port that is not there still marks the data changed
        {"E\rQ", 1, 0},      // an empty entry records nothing, but counts as an edit
        {"C\rQ", 1, 0},      // a blank answer clears none of the free slots
        {"E5\rC5\rQ", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TestApp t(c.keys);
        BustedPortMenu(*t);
        EXPECT_EQ(t->u.DirtyFlag, c.dirty);
        EXPECT_EQ(CountOf(t.console.Transcript(), "Bust Cleared."), c.cleared);
        // Slot 1 ends free in each case: the one bust entered, port 5, is cleared again, and the
        // empty entry takes no slot.
        EXPECT_EQ(t->u.BustTable[1].Sector, 0);
    }
}

TEST(BustedPortMenu, AFullTableIgnoresANewPortAndAnySectorIsStored) {
    TestApp t("E9999\rQ");
    for (int slot = 1; slot <= MaxBusts; ++slot) t->u.BustTable[slot] = BustRecord{static_cast<int16_t>(slot), 0};
    BustedPortMenu(*t);
    // The new port pushes out no older bust.
    for (int slot = 1; slot <= MaxBusts; ++slot) EXPECT_EQ(t->u.BustTable[slot].Sector, slot);

    // The number is not checked against the size of the universe or its sign: 9999 and -4 are
    // stored as typed.
    TestApp free("E9999\rE-4\rQ");
    BustedPortMenu(*free);
    EXPECT_EQ(free->u.BustTable[1].Sector, 9999);
    EXPECT_EQ(free->u.BustTable[2].Sector, -4);
}

TEST(BustedPortMenu, TheListingPagesAndStopsOnEscape) {
    TestApp empty("L");
    EXPECT_THROW(BustedPortMenu(*empty), ScriptExhausted);
    EXPECT_EQ(empty.console.RowTextTrimmed(4), "Press [ENTER] to continue.");  // heading, empty line, empty line
    // No bust was printed, so no date has turned the colour to 14 before the pause.
    EXPECT_EQ(empty.console.ColourAt(1, 4), 7);

    // Three heading lines and fifteen busts reach 18: the page prompt; ESC ends the listing at once.
    TestApp t(std::string("L") + char(KeyEscape) + "Q");
    // Ports 101 to 120, five more than the first page holds; the date half is March 5, 1994 and
    // the time half midnight.
    for (int slot = 1; slot <= 20; ++slot) t->u.BustTable[slot] = BustRecord{static_cast<int16_t>(100 + slot), 0x1C650000};
    BustedPortMenu(*t);
    const std::string& out = t.console.Transcript();
    EXPECT_EQ(CountOf(out, "You were busted"), 15);
    EXPECT_EQ(CountOf(out, "Press ESC to abort, or any other key to continue..."), 1);
    // After ESC the closing pause is skipped as well, so the Q goes to the menu and ends it.
    EXPECT_EQ(CountOf(out, "Press [ENTER]"), 0);

    // The space answers the page prompt, and the script runs out at the closing pause after the
    // last bust.
    TestApp paged("L ");
    for (int slot = 1; slot <= 20; ++slot)
        paged->u.BustTable[slot] = BustRecord{static_cast<int16_t>(100 + slot), 0x1C650000};
    EXPECT_THROW(BustedPortMenu(*paged), ScriptExhausted);
    EXPECT_EQ(CountOf(paged.console.Transcript(), "You were busted"), 20);
    // The first page ended with port 115; the next one starts on a cleared screen without
    // repeating the heading.
    EXPECT_EQ(paged.console.RowTextTrimmed(1), "You were busted at port 116 near the day of Mar 5, 1994.");
}

}  // namespace
}  // namespace corvane
