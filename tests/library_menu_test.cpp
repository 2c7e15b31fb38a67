/*
 * Plays scripted keys into LibraryMenu and compares the whole screen, its colours and the cursor
 * with expected text. LibraryApp ties a PageConsole to an App; the console takes a shot just
 * before each key is handed out, so pages[0] is the library menu and pages[n] is what stood on the
 * screen when key n + 1 was asked for. A script that ends early makes the read throw
 * ScriptExhausted, and several tests use this to stop on a screen instead of leaving it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console_harness.h"
#include "library/library_menu.h"
#include "library_goldens.h"
#include "port_fixtures.h"
#include "screen_rows.h"

namespace corvane {
namespace {

using testing::ports::Centered;
using testing::CountOf;
namespace golden = testing::library;

// Ends each line with a newline, the last one too, because Shot::text does the same for its rows.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Keeps the screen as it was at every key read, so each page of a screen can be looked at.
class PageConsole : public ScriptedConsole {
public:
    using ScriptedConsole::ScriptedConsole;
    int ReadKey() override {
        // The shot comes first because the base call throws when the script is empty; the screen
        // at which it ran out is still recorded as the last page.
        pages.push_back(Snapshot());
        return ScriptedConsole::ReadKey();
    }
    struct Shot {
        std::string text;
        // Indexed from 0 by row, then column, while the screen counts from 1: colours[0][28] is
        // row 1, column 29.
        std::vector<std::vector<int>> colours;
        int cursorRow, cursorColumn;
    };
    Shot Snapshot() const {
        Shot s{testing::Rows(*this), {}, CursorRow(), CursorColumn()};
        for (int row = 1; row <= Height; ++row) {
            s.colours.emplace_back();
            for (int column = 1; column <= Width; ++column) s.colours.back().push_back(ColourAt(column, row));
        }
        return s;
    }
    std::vector<Shot> pages;
};

struct LibraryApp {
    explicit LibraryApp(std::string keys) : console(std::move(keys)), app(MakeApp(console)) { app->u.SectorCount = 100; }
    App& operator*() { return *app; }
    // Declared before app, so it exists when MakeApp takes it and is still there while the App is
    // destroyed.
    PageConsole console;
    std::unique_ptr<App> app;
};

std::string CenteredLines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += Centered(line) + "\n";
    return text;
}

// The colour of every non-blank cell of a row; -1 when the row is blank, -2 when it mixes colours.
int RowColour(const PageConsole::Shot& shot, const std::string& rowText, int row) {
    int colour = -1;
    for (std::size_t c = 0; c < rowText.size(); ++c) {
        if (rowText[c] == ' ') continue;
        // row counts from 1 and c from 0, so only the row is shifted. Spaces were skipped above,
        // since their colour does not show in the text.
        int here = shot.colours[static_cast<std::size_t>(row - 1)][c];
        if (colour == -1) colour = here;
        else if (here != colour) return -2;
    }
    return colour;
}

// Each non-blank row of a shot: colour 12 for the title on row 1, 7 for every other row.
void ExpectTitleAndBodyColours(const PageConsole::Shot& shot) {
    std::vector<std::string> rows;
    std::size_t from = 0;
    // Cuts the text at each newline and keeps empty rows, so that index r stays screen row r + 1:
    // "A\n\nB\n" gives A, an empty string and B.
    for (std::size_t at; (at = shot.text.find('\n', from)) != std::string::npos; from = at + 1)
        rows.push_back(shot.text.substr(from, at - from));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // RowColour gives -1 for a blank row, which would match neither 7 nor 12.
        if (rows[r].empty()) continue;
        EXPECT_EQ(RowColour(shot, rows[r], static_cast<int>(r + 1)), r == 0 ? 12 : 7) << "row " << r + 1 << ": " << rows[r];
    }
}

// The title is row 1, the entries are rows 4 to 7 and the quit line is row 9. Trailing spaces pad
// each entry to 22 characters, so that centring gives them one left edge: (80 - 22) / 2 = 29
// columns of margin.
const std::string LibraryMenuRows =
    Centered("Trade Wars Library Menu") + "\n\n\n" +
    CenteredLines({"(C)itadels and Planets", "(F)errengi Ship Stats ", "(P)ort Specifications ", "(S)hip Statistics     "}) +
    "\n" + Centered("(Q)uit to Main Menu   ") + "\n";

// Class entries fill rows 4 to 10, the notes line is row 12 and the quit line row 14; each is
// padded to 32 characters for a common left edge.
const std::string UpgradeMenuRows =
    Centered("Trade Wars Planetary Upgrade Menu") + "\n\n\n" +
    CenteredLines({"(C) Class Planets -- Glacial    ", "(H) Class Planets -- Volcanic   ", "(K) Class Planets -- Desert     ",
                   "(L) Class Planets -- Mountainous", "(M) Class Planets -- Earth      ", "(O) Class Planets -- Oceanic    ",
                   "(U) Class Planets -- Gaseous    "}) +
    "\n" + Centered("(G)eneral Notes about planets   ") + "\n\n" + Centered("(Q)uit to Library Menu          ") + "\n";

TEST(LibraryMenu, MenuUsesTheWholeScreenAndGivesTheMainWindowBack) {
    LibraryApp t("q");
    t.console.SetWindow(1, 5, 80, 10);  // whatever it was before
    LibraryMenu(*t);
    ASSERT_EQ(t.console.pages.size(), 1u);
    EXPECT_EQ(t.console.pages[0].text, LibraryMenuRows);
    EXPECT_EQ(t.console.pages[0].cursorRow, 11);
    // The title has 23 characters, so its margin is 28 and index 28 is its first letter; the
    // 22-character entries below start at index 29.
    EXPECT_EQ(t.console.pages[0].colours[0][28], 12);
    for (int row : {4, 7, 9}) EXPECT_EQ(t.console.pages[0].colours[static_cast<std::size_t>(row - 1)][29], 7) << row;
    // Neither the 25 rows used by the menu nor the rows 5 to 10 set above remain: the window left
    // behind is rows 1 to 21.
    EXPECT_EQ(t.console.WindowTop(), 1);
    EXPECT_EQ(t.console.WindowBottom(), 21);
    EXPECT_EQ(t.console.WindowLeft(), 1);
    EXPECT_EQ(t.console.WindowRight(), 80);
    EXPECT_EQ((*t).MenuKey, 0);
    EXPECT_TRUE(t.console.ScriptDone());
}

TEST(LibraryMenu, TheLibraryWindowHasAllTwentyFiveRows) {
    LibraryApp t("");
    // With no keys the first read throws out of the menu before it can change the window back, so
    // its own window can be seen.
    EXPECT_THROW(LibraryMenu(*t), ScriptExhausted);
    EXPECT_EQ(t.console.WindowTop(), 1);
    EXPECT_EQ(t.console.WindowBottom(), 25);
}

TEST(LibraryMenu, UnhandledKeysRedrawAndQInTheUpgradeMenuStaysInTheLibrary) {
    // x and 1 redraw the library menu, C opens the upgrade menu, z and ESC redraw that, the first
    // Q returns and the second leaves. So the library menu is on pages 0, 1, 2 and 6, and the
    // upgrade menu on 3, 4 and 5.
    LibraryApp t("x1Cz\x1bQQ");
    LibraryMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    const std::string& out = t.console.Transcript();
    EXPECT_EQ(CountOf(out, "Trade Wars Library Menu"), 4);
    EXPECT_EQ(CountOf(out, "Trade Wars Planetary Upgrade Menu"), 3);
    ASSERT_EQ(t.console.pages.size(), 7u);
    EXPECT_EQ(t.console.pages[3].text, UpgradeMenuRows);
    EXPECT_EQ(t.console.pages[6].text, LibraryMenuRows);
    EXPECT_EQ((*t).MenuKey, 0);
}

TEST(LibraryMenu, UpgradeMenuScreen) {
    LibraryApp t("c");
    EXPECT_THROW(LibraryMenu(*t), ScriptExhausted);
    ASSERT_EQ(t.console.pages.size(), 2u);
    EXPECT_EQ(t.console.pages[1].text, UpgradeMenuRows);
    EXPECT_EQ(t.console.pages[1].cursorRow, 16);
    ExpectTitleAndBodyColours(t.console.pages[1]);
}

TEST(LibraryMenu, ClassOScreenCharacterForCharacter) {
    LibraryApp t("CO\rQQ");
    LibraryMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    ASSERT_EQ(t.console.pages.size(), 5u);
    const PageConsole::Shot& screen = t.console.pages[2];
    EXPECT_EQ(screen.text, Lines(golden::ClassOScreen));
    // The prompt has no line end: the ENTER is read after it.
    EXPECT_EQ(screen.cursorRow, 20);
    // The prompt is 26 characters long, so the cursor waits in column 27 of the same row.
    EXPECT_EQ(screen.cursorColumn, 27);
    ExpectTitleAndBodyColours(screen);
    // After the ENTER the upgrade menu is drawn again.
    EXPECT_EQ(t.console.pages[3].text, UpgradeMenuRows);
}

TEST(LibraryMenu, EveryClassScreenHasItsTitleAndLineCount) {
    struct Case {
        char key;
        const char* title;
        const char* colonists;
        // The cursor row at the prompt; H has one row more than the others for its note about
        // Organics.
        int rows;
    };
    const Case cases[] = {
        {'C', "Statistics for Class C (Glacial) Planets", "Maximum colonists per area:  100 000", 20},
        {'H', "Statistics for Class H (Volcanic) Planets", "Maximum colonists per area:  100 000", 21},
        {'K', "Statistics for Class K (Desert Wasteland) Planets", "Maximum colonists per area:  40 000", 20},
        {'L', "Statistics for Class L (Mountainous) Planets", "Maximum colonists per area:  40 000", 20},
        {'M', "Statistics for Class M (Earth Type) Planets", "Maximum colonists per area:  30 000", 20},
        {'O', "Statistics for Class O (Oceanic) Planets", "Maximum colonists per area:  200 000", 20},
        {'U', "Statistics for Class U (Gaseous) Planets", "Maximum colonists per area:  3 000", 20},
    };
    for (const Case& c : cases) {
        // The first C opens the upgrade menu. Adding 32 turns an ASCII capital into its small
        // letter: 'C' (67) becomes 'c' (99).
        LibraryApp t(std::string("C") + static_cast<char>(c.key + 32));  // lower case works too
        EXPECT_THROW(LibraryMenu(*t), ScriptExhausted);
        ASSERT_EQ(t.console.pages.size(), 3u) << c.key;
        const PageConsole::Shot& screen = t.console.pages[2];
        EXPECT_EQ(screen.text.substr(0, screen.text.find('\n')), c.title);
        // The newlines on both sides make the figure match a whole line, not a part of one.
        EXPECT_NE(screen.text.find(std::string("\n") + c.colonists + "\n"), std::string::npos) << c.key;
        EXPECT_EQ(screen.cursorRow, c.rows) << c.key;
        EXPECT_TRUE(screen.text.ends_with("\n\nPress [ENTER] to continue.\n")) << c.key;
        EXPECT_EQ(CountOf(screen.text, "Note:  There can be NO colonists in Organics."), c.key == 'H' ? 1 : 0);
        ExpectTitleAndBodyColours(screen);
    }
}

TEST(LibraryMenu, GeneralNotesThenTheUpgradeMenuAgain) {
    LibraryApp t("CG\rQQ");
    LibraryMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    ASSERT_EQ(t.console.pages.size(), 5u);
    const PageConsole::Shot& notes = t.console.pages[2];
    std::vector<std::string> rows;
    std::size_t from = 0;
    for (std::size_t at; (at = notes.text.find('\n', from)) != std::string::npos; from = at + 1)
        rows.push_back(notes.text.substr(from, at - from));
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows[0], "General Notes for Planet Building");
    // Paragraphs of 4, 5 and 4 lines between empty lines, none longer than 66 characters.
    const std::vector<int> blank = {1, 6, 12, 17};
    for (std::size_t r = 1; r < 18; ++r) {
        const bool empty = std::find(blank.begin(), blank.end(), static_cast<int>(r)) != blank.end();
        EXPECT_EQ(rows[r].empty(), empty) << "row " << r + 1 << ": " << rows[r];
        EXPECT_LE(rows[r].size(), 66u) << rows[r];
    }
    EXPECT_EQ(rows[18], "Press [ENTER] to continue.");
    // This prompt ends its line: the ENTER is read on the next row.
    EXPECT_EQ(notes.cursorRow, 20);
    EXPECT_EQ(notes.cursorColumn, 1);
    ExpectTitleAndBodyColours(notes);
    // The paragraphs say what they should.
    EXPECT_NE(notes.text.find("half"), std::string::npos);
    EXPECT_NE(notes.text.find("2%"), std::string::npos);
    EXPECT_NE(notes.text.find("86 400 Fuel"), std::string::npos);
    EXPECT_EQ(t.console.pages[3].text, UpgradeMenuRows);
}

TEST(LibraryMenu, PortClassScreen) {
    LibraryApp t("P");
    EXPECT_THROW(LibraryMenu(*t), ScriptExhausted);
    ASSERT_EQ(t.console.pages.size(), 2u);
    const PageConsole::Shot& screen = t.console.pages[1];
    EXPECT_EQ(screen.text,
              "Trading Port Classifications\n"
              "\n"
              "Port          Colour       XTrade\n"
              "Class   FOE   on map        with    Notes\n"
              "\n"
              "  0     ---   Lt. Green             Buy Holds, Fighters, Shields\n"
              "  1     BBS   Blue         2 3 4\n"
              "  2     BSB   Green        1 3 5\n"
              "  3     SBB   Cyan         1 2 6\n"
              "  4     SSB   Red          1 5 6\n"
              "  5     SBS   Magenta      2 4 6\n"
              "  6     BSS   Brown        5\n"
              "  7     SSS   White\n"
              "  8     BBB   Grey\n"
              "  9     BBB   Lt. Blue              This is Stargate Alpha I\n"
              "\n"
              "Press [ENTER] to continue\n");
    EXPECT_EQ(screen.cursorRow, 17);
    // 25 characters of prompt, here without a full stop, leave the cursor in column 26.
    EXPECT_EQ(screen.cursorColumn, 26);
    ExpectTitleAndBodyColours(screen);
}

TEST(LibraryMenu, FerrengiScreen) {
    LibraryApp t("F\rQ");
    LibraryMenu(*t);
    ASSERT_EQ(t.console.pages.size(), 3u);
    const PageConsole::Shot& screen = t.console.pages[1];
    EXPECT_EQ(screen.text, "Ferrengi Ship Specifications\n\n" + Lines(golden::FerrengiPage) + "\nPress [ENTER] to continue.\n");
    EXPECT_EQ(screen.cursorRow, 21);
    ExpectTitleAndBodyColours(screen);
}

TEST(LibraryMenu, FederalPagesWaitForTheirOwnEnterEach) {
    // Five ENTERs show the sixth page and wait there.
    LibraryApp t("S\r\r\r\r\r");
    EXPECT_THROW(LibraryMenu(*t), ScriptExhausted);
    ASSERT_EQ(t.console.pages.size(), 7u);
    for (std::size_t page = 1; page <= 6; ++page) {
        const PageConsole::Shot& screen = t.console.pages[page];
        // pages[0] is the library menu, so the listing's page n is pages[n] and comes from
        // FederalPages[n - 1].
        EXPECT_EQ(screen.text, "Federal Ship Specifications\n\n" + Lines(golden::FederalPages[page - 1]) +
                                   "\nPress [ENTER] to continue.\n")
            << page;
        EXPECT_EQ(screen.cursorRow, 19) << page;
        ExpectTitleAndBodyColours(screen);
    }

    // A sixth ENTER leaves the last page, and the Q then belongs to the library menu.
    LibraryApp all("S\r\r\r\r\r\rQ");
    LibraryMenu(*all);
    EXPECT_TRUE(all.console.ScriptDone());
    EXPECT_EQ(all.console.pages.back().text, LibraryMenuRows);
}

TEST(LibraryMenu, FederalPagesIgnoreOtherKeysUntilEnter) {
    // If q or ESC left the listing, the remaining keys would go to the library menu and the last
    // shot would show that menu, which has no BatShp in it.
    LibraryApp t(std::string("S") + "q\x1b \r");
    EXPECT_THROW(LibraryMenu(*t), ScriptExhausted);
    EXPECT_TRUE(t.console.pages.back().text.find("BatShp") != std::string::npos);
}

}  // namespace
}  // namespace corvane
