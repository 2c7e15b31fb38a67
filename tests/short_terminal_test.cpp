// A terminal one row short shows every row that holds text, and the cursor's row, of every screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console_harness.h"
#include "home/main_menu.h"
#include "library/library_texts.h"
#include "platform/short_terminal.h"

namespace corvane {
namespace {

using testing::TestApp;

// The text is short and starts in column 1, so filling row 25 does not scroll the screen.
Screen ScreenWithText(const std::vector<int>& rowsWithText, int cursorRow) {
    Screen screen;
    for (int row : rowsWithText) {
        screen.GotoXY(1, row);
        screen.Write("text");
    }
    // Comes last because each Write moves the cursor.
    screen.GotoXY(1, cursorRow);
    return screen;
}

// In ascending order, as the results of RowsShown are compared element by element.
std::vector<int> AllRowsBut(int leftOut) {
    std::vector<int> rows;
    for (int row = 1; row <= Screen::Height; ++row)
        if (row != leftOut) rows.push_back(row);
    return rows;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) rows.push_back(row);
    return rows;
}

TEST(RowsShown, OneRowShortLeavesOutTheLowestBlankRowWithoutTheCursor) {
    std::vector<int> allButThree = Range(1, 25);
    // Index 2 holds row 3, because the rows count from 1.
    allButThree.erase(allButThree.begin() + 2);
    // The row left out is the one nearest the bottom that has neither text nor the cursor. With
    // rows 5 to 25 full that is row 4. When no such row exists, as when the cursor stands on the
    // only blank one, row 1 goes.
    const struct {
        const char* what;
        std::vector<int> rowsWithText;
        int cursorRow;
        int leftOut;
    } cases[] = {
        {"row 25 blank", {1, 2, 24}, 1, 25},
        {"row 25 holds text", {1, 25}, 1, 24},
        {"the cursor on blank row 25", {1}, 25, 24},
        {"rows 5 to 25 full", Range(5, 25), 1, 4},
        {"only row 3 blank, the cursor elsewhere", allButThree, 10, 3},
        {"only row 3 blank, the cursor on it", allButThree, 3, 1},
        {"every row full", Range(1, 25), 25, 1},
    };
    for (const auto& c : cases) {
        const Screen screen = ScreenWithText(c.rowsWithText, c.cursorRow);
        EXPECT_EQ(RowsShown(screen, 24), AllRowsBut(c.leftOut)) << c.what;
        // A terminal of 23 rows gets the same 24 rows as one of 24: no second row is given up.
        EXPECT_EQ(RowsShown(screen, 23), AllRowsBut(c.leftOut)) << c.what;
    }
}

TEST(RowsShown, TwentyFiveRowsOrMoreShowTheScreenAsItIs) {
    const Screen screen = ScreenWithText(Range(1, 25), 25);
    // A taller terminal adds nothing; 60 rows still list just 1 to 25.
    for (int rows : {25, 26, 60}) EXPECT_EQ(RowsShown(screen, rows), Range(1, 25)) << rows;
}

// Runs the main menu with keys until it waits for one more, and checks that what is on the screen
// then keeps all its text and its cursor at 24 rows.
void ExpectNothingLostAt24Rows(const char* what, const std::string& keys, const std::string& shows) {
    TestApp t(keys, 200);
    t->u.FileTitle = "Short Terminal";
    // Sectors 1 to 199 get warps to their neighbours and a port each, which gives the paged
    // listing enough lines to reach its page prompt.
    for (int s = 1; s < 200; ++s) {
        testing::SetWarps(t->u, s, {s + 1, s > 1 ? s - 1 : 200});
        t->u.PortTable[s].PortClass = 1;
    }
    EXPECT_THROW(MainMenu(*t), ScriptExhausted) << what;
    const Screen& screen = t.console;
    // Makes sure the keys led to the intended screen before its rows are judged. A failed ASSERT
    // only leaves this function, so the caller's other cases still run.
    ASSERT_NE(screen.Text().find(shows), std::string::npos) << what << "\n" << screen.Text();
    const std::vector<int> shown = RowsShown(screen, 24);
    ASSERT_EQ(shown.size(), 24u) << what;
    for (int row = 1; row <= Screen::Height; ++row) {
        const bool kept = std::find(shown.begin(), shown.end(), row) != shown.end();
        if (!screen.RowTextTrimmed(row).empty()) {
            EXPECT_TRUE(kept) << what << ": row " << row << " lost";
        }
        // Checked apart from the text, since the cursor may wait on a row that is otherwise empty.
        if (row == screen.CursorRow()) {
            EXPECT_TRUE(kept) << what << ": the cursor's row " << row << " lost";
        }
    }
}

TEST(RowsShown, EveryKindOfScreenKeepsItsTextAndItsPrompt) {
    // The keys start at the main menu: TCG opens the library, then its planet classes, then the
    // general notes.
    const struct {
        const char* what;
        std::string keys;
        std::string shows;
    } cases[] = {
        {"the main menu", "", "(Q)uit"},
        {"the import prompt", "I", "What is the name of the files to be imported?"},
        {"a paged listing at its page prompt", "PL1\r", "Press ESC to abort, or any other key to continue..."},
        {"a sector display", "C5\r", "Press [ENTER] to continue..."},
        {"overall information", "O", "Average number of warps per sector"},
        {"the sector menu", "S", "(Q)uit"},
        {"the port menu", "P", "(Q)uit"},
        {"the data edit menu", "M", "(Q)uit"},
        {"the planet menu", "G", "(Q)uit"},
        {"the library", "T", "(Q)uit to Main Menu"},
        {"the Ferrengi ships", "TF", "Press [ENTER] to continue."},
        {"the Federal ships", "TS", "Press [ENTER] to continue."},
        {"the port classes", "TP", "Press [ENTER] to continue"},
        {"the planet classes", "TC", "(Q)uit"},
        {"the general notes", "TCG", "Press"},
    };
    for (const auto& c : cases) ExpectNothingLostAt24Rows(c.what, c.keys, c.shows);
    // Takes the keys from the library's own list, so a sheet added there is covered without a
    // change here.
    for (const library::PlanetClassSheet& sheet : library::PlanetClassSheets())
        ExpectNothingLostAt24Rows("a planet class sheet", std::string("TC") + sheet.key, "Press");
}

}  // namespace
}  // namespace corvane
