/*
 * Drives the floatsam menu with scripted keys and checks what it leaves behind: sector records,
 * the dirty flag, the transcript and the screen itself. Start builds a new program with known
 * fighters and mines in sectors 5 and 6, and a test may overwrite the table before it runs the
 * menu. Scripts that end in Q bring the menu back to its caller, so final data can be compared.
 * Scripts without it run dry at a prompt, which freezes the screen there for row, colour and
 * cursor checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "console_harness.h"
#include "navigation/floatsam_menu.h"

namespace corvane {
namespace {

using testing::TestApp;

struct FloatsamFixture : ::testing::Test {
    // Replaces the previous program, so table-driven cases cannot affect one another. Table
    // changes made before this call would be lost with the old program.
    void Start(const std::string& keys) {
        t = std::make_unique<TestApp>(keys);
        t->console.SetWindow(1, 1, 80, 21);
        // After the first member come fighters, Armid mines and Limpet mines. Sector 5 is all
        // positive; sector 6 is all negative, with fighters close enough to -32768 for one edit to
        // reach the limit.
        u().SectorStatusTable[5] = SectorStatus{0, 20, 7, 9};
        u().SectorStatusTable[6] = SectorStatus{0, -32000, -3, -4};
    }
    // Runs the menu until the script runs out, and leaves the screen as it was at that moment.
    void RunUntilKeysRunOut() {
        // A menu that returned normally, instead of asking for a key the script lacks, fails here.
        EXPECT_THROW(SpaceFloatsamMenu(**t), ScriptExhausted);
    }
    Universe& u() { return t->app->u; }
    ScriptedConsole& con() { return t->console; }
    // Null until Start runs, so u() and con() must not be used before it.
    std::unique_ptr<TestApp> t;
};

TEST_F(FloatsamFixture, MenuScreen) {
    Start("Q");
    // A nonzero key is planted so that the 0 expected afterwards must have come from the menu.
    t->app->MenuKey = 'X';
    SpaceFloatsamMenu(**t);
    EXPECT_EQ(t->app->MenuKey, 0);
    const char* const rows[] = {
        "                         Space Floatsam Functions Menu",
        "",
        "",
        "                  Deployed Fighter Data     Deployed Mine Data",
        "",
        "                  (S)how Fighters           (L)ist Mines",
        "                  (A)dd Fighters            (D)rop Mines",
        "                  (P)ick up Fighters        (C)lear Mines",
        "                  (F)ighter Reset           (M)ine Reset",
        "",
        "                  (Q)uit to Sector Menu",
        "",
    };
    // Screen rows count from 1, the array from 0.
    for (int row = 1; row <= 12; ++row) EXPECT_EQ(con().RowTextTrimmed(row), rows[row - 1]) << row;
    // ColourAt takes the column before the row: 26 is the title's first letter, after 25 blanks,
    // and 19 is where the left-hand entries start.
    EXPECT_EQ(con().ColourAt(26, 1), 12);
    EXPECT_EQ(con().ColourAt(19, 4), 9);
    EXPECT_EQ(con().ColourAt(19, 6), 7);
    EXPECT_EQ(con().ColourAt(19, 11), 7);
    EXPECT_EQ(con().CursorRow(), 13);
}

TEST_F(FloatsamFixture, EditsAndResets) {
    // Sums stop at the 16-bit limits: 20 + 32767 stays at 32767, -32000 - 1000 becomes -32768, and
    // so does -3 - 32767. Sector 9999 is refused and asked for again, so the 5 and 1 that follow
    // give 21. Kind 3 changes neither mine count.
    const struct {
        const char* keys;
        SectorStatus five, six;
        // The add, pick up, clear and drop cases expect 1 even when sector 0 or kind 3 changes
        // nothing; the two resets and the unknown key expect 0.
        int dirty;
    } cases[] = {
        {"A0\r", {0, 20, 7, 9}, {0, -32000, -3, -4}, 1},
        {"A5\r-50\r", {0, -30, 7, 9}, {0, -32000, -3, -4}, 1},
        {"A5\r32767\r", {0, 32767, 7, 9}, {0, -32000, -3, -4}, 1},
        {"A6\r-1000\r", {0, 20, 7, 9}, {0, -32768, -3, -4}, 1},
        {"A9999\r5\r1\r", {0, 21, 7, 9}, {0, -32000, -3, -4}, 1},
        {"P5\r", {0, 0, 7, 9}, {0, -32000, -3, -4}, 1},
        {"P0\r", {0, 20, 7, 9}, {0, -32000, -3, -4}, 1},
        {"C5\r1\r", {0, 20, 0, 9}, {0, -32000, -3, -4}, 1},
        {"C5\r2\r", {0, 20, 7, 0}, {0, -32000, -3, -4}, 1},
        {"C5\r3\r", {0, 20, 7, 9}, {0, -32000, -3, -4}, 1},
        {"C0\r1\r", {0, 20, 7, 9}, {0, -32000, -3, -4}, 1},
        {"D5\r1\r10\r", {0, 20, 17, 9}, {0, -32000, -3, -4}, 1},
        {"D5\r2\r-4\r", {0, 20, 7, 5}, {0, -32000, -3, -4}, 1},
        {"D5\r3\r10\r", {0, 20, 7, 9}, {0, -32000, -3, -4}, 1},
        {"D6\r1\r-32767\r", {0, 20, 7, 9}, {0, -32000, -32768, -4}, 1},
        {"D0\r", {0, 20, 7, 9}, {0, -32000, -3, -4}, 1},
        {"F", {0, 20, 7, 9}, {0, 0, -3, -4}, 0},
        {"M", {0, 20, 7, 9}, {0, -32000, 0, 0}, 0},
        {"X", {0, 20, 7, 9}, {0, -32000, -3, -4}, 0},
    };
    for (const auto& c : cases) {
        Start(std::string(c.keys) + "Q");
        SpaceFloatsamMenu(**t);
        // Proves the number of prompts: a question too few or too many would put the keys out of
        // step with the menu.
        EXPECT_TRUE(con().ScriptDone()) << c.keys;
        EXPECT_EQ(u().SectorStatusTable[5], c.five) << c.keys;
        EXPECT_EQ(u().SectorStatusTable[6], c.six) << c.keys;
        EXPECT_EQ(u().DirtyFlag, c.dirty) << c.keys;
    }
}

TEST_F(FloatsamFixture, PromptTexts) {
    // In the A0 case the menu title follows the answer directly, which shows that sector 0 skips
    // the question of how many. C0 still asks for the kind.
    const struct {
        const char* keys;
        const char* written;
    } cases[] = {
        {"A5\r1\r", "What sector do you want to add fighters to?  5\nHow many fighters do you want to add?  1\n"},
        {"A0\r", "What sector do you want to add fighters to?  0\n                         Space"},
        {"A101\r5\r1\r",
         "What sector do you want to add fighters to?  101\nSectors are numbered 1 to 100.\n"
         "What sector do you want to add fighters to?  5\n"},
        {"P5\r", "What sector do you want to remove fighters from?  5\n"},
        {"C0\r9\r",
         "What sector do you want to clear mines from?  0\nDo you want to clear (1) Armid or (2) Limpet mines?  9\n"},
        {"D5\r1\r2\r",
         "What sector do you want to add mines to?  5\nPlace  (1) Armid or (2) Limpet mines?  1\n"
         "How many mines do you want to add?  2\n"},
        {"F", "Resetting negative Fighters to zero.\n"},
        {"M", "Resetting negative Mines to zero.\n"},
    };
    for (const auto& c : cases) {
        Start(std::string(c.keys) + "Q");
        SpaceFloatsamMenu(**t);
        EXPECT_NE(con().Transcript().find(c.written), std::string::npos) << c.keys;
    }
}

TEST_F(FloatsamFixture, FighterScanWidths) {
    Start("S");
    u().SectorStatusTable[3].Fighters = -1234;
    u().SectorStatusTable[4].Fighters = 12345;
    u().SectorStatusTable[8].Fighters = -12345;
    u().SectorStatusTable[9].Fighters = 5;
    // Clears the seeded sectors, since a count of zero gets no line; only the four set above are
    // listed.
    u().SectorStatusTable[5].Fighters = 0;
    u().SectorStatusTable[6].Fighters = 0;
    RunUntilKeysRunOut();
    EXPECT_EQ(con().RowTextTrimmed(1), "Deployed Fighter Scan");
    EXPECT_EQ(con().ColourAt(1, 1), 12);
    EXPECT_EQ(con().RowTextTrimmed(2), "");
    EXPECT_EQ(con().RowTextTrimmed(3), "Sector    3 has -1234 fighters.");
    EXPECT_EQ(con().RowTextTrimmed(4), "Sector    4 has 12345 fighters.");
    EXPECT_EQ(con().RowTextTrimmed(5), "Sector    8 has -12345 fighters.");
    // Counts are padded to five places, so -1234 just fits and -12345 pushes the rest of its line
    // right.
    EXPECT_EQ(con().RowTextTrimmed(6), "Sector    9 has     5 fighters.");
    EXPECT_EQ(con().ColourAt(1, 6), 7);
    EXPECT_EQ(con().RowTextTrimmed(7), "");
    EXPECT_EQ(con().RowText(8).substr(0, 27), "Press [ENTER] to continue. ");
    EXPECT_EQ(con().CursorRow(), 8);
    // The prompt's 26 characters leave the cursor on the blank cell in column 27.
    EXPECT_EQ(con().CursorColumn(), 27);
}

TEST_F(FloatsamFixture, MineScanListsArmidFirst) {
    Start("L");
    // Fighters of -5 must not show in a mine scan, and a zero Limpet count gives no line. Mine
    // counts are padded to four places, one fewer than fighters.
    u().SectorStatusTable[6] = SectorStatus{0, -5, -123, 0};
    u().SectorStatusTable[7] = SectorStatus{0, 0, 0, -1234};
    RunUntilKeysRunOut();
    EXPECT_EQ(con().RowTextTrimmed(1), "Deployed Mine Scan");
    EXPECT_EQ(con().ColourAt(1, 1), 12);
    EXPECT_EQ(con().RowTextTrimmed(2), "");
    EXPECT_EQ(con().RowTextTrimmed(3), "Sector    5 has    7 Armid mines.");
    EXPECT_EQ(con().RowTextTrimmed(4), "Sector    5 has    9 Limpet mines.");
    EXPECT_EQ(con().RowTextTrimmed(5), "Sector    6 has -123 Armid mines.");
    EXPECT_EQ(con().RowTextTrimmed(6), "Sector    7 has -1234 Limpet mines.");
    EXPECT_EQ(con().ColourAt(1, 6), 7);
    EXPECT_EQ(con().RowTextTrimmed(7), "");
    EXPECT_EQ(con().RowTextTrimmed(8), "Press [ENTER] to continue.");
}

TEST_F(FloatsamFixture, FighterScanPagesAfterSixteenThenEighteen) {
    // Each added space turns one more page before the script runs out. Title and blank line take
    // rows 1 and 2, so the first page holds 16 sectors in rows 3 to 18; the next has no title and
    // holds 18, sectors 17 to 34.
    const struct {
        const char* keys;
        int row;
        const char* text;
    } pages[] = {
        {"S", 18, "Sector   16 has    16 fighters."},
        {"S", 19, "Press ESC to abort, or any other key to continue..."},
        {"S ", 1, "Sector   17 has    17 fighters."},
        {"S ", 18, "Sector   34 has    34 fighters."},
        {"S ", 19, "Press ESC to abort, or any other key to continue..."},
        {"S  ", 6, "Sector   40 has    40 fighters."},
        {"S  ", 8, "Press [ENTER] to continue."},
    };
    for (const auto& page : pages) {
        Start(page.keys);
        for (int s = 1; s <= 40; ++s) u().SectorStatusTable[s] = SectorStatus{0, static_cast<int16_t>(s), 0, 0};
        RunUntilKeysRunOut();
        EXPECT_EQ(con().RowTextTrimmed(page.row), page.text) << page.keys << " row " << page.row;
    }
}

TEST_F(FloatsamFixture, MineScanPageEndsOneLineLaterOnBothKinds) {
    Start("L");
    for (int s = 1; s <= 15; ++s) u().SectorStatusTable[s] = SectorStatus{0, 0, static_cast<int16_t>(s), 0};
    // Sector 16's Armid line lands on row 18, where a fighter page would end, but its Limpet line
    // still follows on row 19 and moves the prompt to row 20. A sector's two lines are not split.
    u().SectorStatusTable[16] = SectorStatus{0, 0, 16, 160};
    u().SectorStatusTable[17] = SectorStatus{0, 0, 17, 0};
    RunUntilKeysRunOut();
    EXPECT_EQ(con().RowTextTrimmed(17), "Sector   15 has   15 Armid mines.");
    EXPECT_EQ(con().RowTextTrimmed(18), "Sector   16 has   16 Armid mines.");
    EXPECT_EQ(con().RowTextTrimmed(19), "Sector   16 has  160 Limpet mines.");
    EXPECT_EQ(con().RowTextTrimmed(20), "Press ESC to abort, or any other key to continue...");
}

TEST_F(FloatsamFixture, PageEndingsSkipTheFinalWait) {
    // ESC at the prompt, and a last line that fills the page, both return straight to the menu,
    // in either scan.
    for (bool mines : {false, true}) {
        for (int count : {40, 16}) {
            // With 40 sectors ESC ends the scan at the first pause; with 16 a space answers the
            // pause after the last line. A further wait would use up the Q and leave the menu
            // without a key.
            Start(std::string(mines ? "L" : "S") + (count == 40 ? "\x1bQ" : " Q"));
            // Writes all 100 sectors, which also overwrites the seeds in 5 and 6; those past count
            // become zero and are not listed.
            for (int s = 1; s <= 100; ++s) {
                const int16_t n = static_cast<int16_t>(s <= count ? s : 0);
                u().SectorStatusTable[s] = mines ? SectorStatus{0, 0, 0, n} : SectorStatus{0, n, 0, 0};
            }
            SpaceFloatsamMenu(**t);
            EXPECT_TRUE(con().ScriptDone()) << mines << count;
            EXPECT_NE(con().Transcript().find("Sector   16 has"), std::string::npos) << mines << count;
            EXPECT_EQ(con().Transcript().find("Sector   17 has"), std::string::npos) << mines << count;
            EXPECT_EQ(con().Transcript().find("Press [ENTER]"), std::string::npos) << mines << count;
        }
    }
}

}  // namespace
}  // namespace corvane
