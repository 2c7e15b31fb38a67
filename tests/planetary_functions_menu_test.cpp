/*
 * Runs PlanetaryFunctionsMenu on a scripted console and checks the screen, the planet table and
 * DirtyFlag afterwards. The string given to TestApp holds the keys; when the menu asks for one
 * more than there are, ScriptExhausted is thrown, which stops the run with the screen as the
 * player would see it at that moment. Scripts that end by quitting return normally instead. Rows
 * shows what stands on the screen at the end, while Transcript also keeps text that later screens
 * have replaced, so counts and absences are checked there.
 */
#include <gtest/gtest.h>

#include <string>

#include "console_harness.h"
#include "planets/planetary_functions_menu.h"
#include "port_fixtures.h"
#include "screen_rows.h"

namespace corvane {
namespace {

using testing::ports::Centered;
using testing::CountOf;
using testing::TestApp;

// A char, so that it can be joined to the key strings of a script.
constexpr char Esc = static_cast<char>(KeyEscape);

// Writes the slot without going through the menu, so DirtyFlag stays as it was and a later check
// of it shows what the menu did.
void Put(App& app, int slot, const PlanetRecord& planet) { app.u.PlanetTable[slot] = planet; }

// Builds the six lines of one planet's listing, the closing blank line included; the paging tests
// depend on that height. The level comes before the colonists here, the other way round from
// PlanetRecord: {"Alpha", 50, 100, 1, 'M'} becomes StatusBlock("Alpha", 50, 'M', 1, 100).
std::string StatusBlock(const std::string& name, int sector, char planetClass, int level, int colonists) {
    return "Status of planet:  " + name + ".\n  Located in sector " + std::to_string(sector) +
           ".\n  Planet is class " + planetClass + ".\n  Planet has a level " + std::to_string(level) +
           " citadel.\n  Planet has " + std::to_string(colonists) + " colonist units.\n\n";
}

TEST(PlanetaryFunctionsMenu, MenuScreenWithItsTotals) {
    // The blanks inside the labels count for the centring: a 20-character label starts after (80 -
    // 20) / 2 = 30 blanks, however short its visible text is. Centered then trims them from the
    // right end.
    const std::string menuRows =
        "\n\n" + Centered("Planetary Data      ") + "\n\n" +
        "      There are %P planets, of which %C have citadels.\n\n" +
        Centered("(A)dd a planet      ") + "\n" + Centered("(D)isplay a planet  ") + "\n" +
        Centered("(R)emove a planet   ") + "\n" + Centered("(S)can for planets  ") + "\n\n" +
        Centered("(Q)uit to Main Menu ") + "\n";
    struct Case {
        int planets, citadels;
        const char* p;
        const char* c;
    };
    for (const Case& c : {Case{0, 0, "0", "0"}, Case{1234, 56, "1234", "56"}}) {
        TestApp t("");
        // The totals come from GameStatus. The planet table is left alone here, so 1234 cannot be
        // a count of its slots.
        t->u.GameStatus.PlanetCount = static_cast<int16_t>(c.planets);
        t->u.GameStatus.CitadelCount = static_cast<int16_t>(c.citadels);
        EXPECT_THROW(PlanetaryFunctionsMenu(*t), ScriptExhausted);
        std::string expected = Centered("Planetary Functions Menu") + "\n" + menuRows;
        expected.replace(expected.find("%P"), 2, c.p);
        expected.replace(expected.find("%C"), 2, c.c);
        EXPECT_EQ(testing::Rows(t.console, 1, 21), expected);
        EXPECT_EQ(t.console.RowText(8).substr(0, 31), std::string(30, ' ') + "(");  // 20-character lines
        const int colours[][2] = {{1, 12}, {4, 9}, {6, 14}, {8, 7}, {11, 7}, {13, 7}};
        // Samples the first visible character of the row; find_first_not_of counts from 0 and
        // ColourAt from 1, hence the + 1.
        for (auto [row, colour] : colours) EXPECT_EQ(t.console.ColourAt(static_cast<int>(t.console.RowText(row).find_first_not_of(' ')) + 1, row), colour) << row;
        EXPECT_EQ(t.console.CursorRow(), 15);
    }
}

TEST(PlanetaryFunctionsMenu, QuitClearsTheMenuKeyAndOtherKeysRedraw) {
    // Each of x, ? and ESC has the menu drawn again, which with the first drawing makes the four
    // counted below. The lower-case q quits just as Q does.
    TestApp t("x?\x1bq");
    PlanetaryFunctionsMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(t->MenuKey, 0);
    EXPECT_EQ(CountOf(t.console.Transcript(), "Planetary Functions Menu"), 4);
    EXPECT_EQ(t->u.DirtyFlag, 0);
}

TEST(PlanetaryFunctionsMenu, AddAsksFiveQuestionsAndFillsTheLowestFreeSlot) {
    TestApp t("a42\rNew Terra\rMountain\r250\r3\rQ");
    Put(*t, 1, {"First", 5, 1, 1, 'K'});
    Put(*t, 3, {"Third", 6, 1, 1, 'K'});
    PlanetaryFunctionsMenu(*t);
    // The level is asked last but stored before the class, and of Mountain the first letter is
    // kept. Slot 2 is the gap between the planets put in 1 and 3.
    EXPECT_EQ(t->u.PlanetTable[2], (PlanetRecord{"New Terra", 42, 250, 3, 'M'}));
    EXPECT_EQ(t->u.DirtyFlag, 1);
    EXPECT_NE(t.console.Transcript().find("Adding a new planet\n\n"
                                          "What sector is this planet it?  42\n"
                                          "What is the name of the planet?  New Terra\n"
                                          "What class of planet is this?  Mountain\n"
                                          "How many colonists are on this planet?  250\n"
                                          "What level is the citadel?  3\n"),
              std::string::npos)
        << t.console.Transcript();

    // This script ends with the fifth answer and has no key for a pause, so the screen shows what
    // follows that answer directly.
    TestApp shown("A7\rX\rO\r1\r1\r");
    EXPECT_THROW(PlanetaryFunctionsMenu(*shown), ScriptExhausted);
    // After the last answer the menu is drawn again.
    EXPECT_EQ(shown.console.RowTextTrimmed(1), Centered("Planetary Functions Menu"));
}

TEST(PlanetaryFunctionsMenu, AddTakesNameAndClassFromLongerAnswersAndNumbersAsReadNumberDoes) {
    // Over 20 characters: the name keeps 20. An empty class is a blank. Bad numbers are asked again.
    TestApp t("A12x\r-5\rA very long planet name indeed\r\r\r-40\rQ");
    PlanetaryFunctionsMenu(*t);
    // The script gives 12x, which is refused, and then -5 as the sector. The two bare Enters after
    // the name are the class, stored as a blank, and the colonists, read as 0. The level -40 keeps
    // its sign.
    EXPECT_EQ(t->u.PlanetTable[1], (PlanetRecord{"A very long planet n", -5, 0, -40, ' '}));
    EXPECT_EQ(CountOf(t.console.Transcript(), "Invalid Numerical Entry.  Please try again.  "), 1);
    // The echo shows the whole name as typed; the cut to 20 characters applies to the stored
    // record.
    EXPECT_NE(t.console.Transcript().find("What is the name of the planet?  A very long planet name indeed\n"),
              std::string::npos);
}

TEST(PlanetaryFunctionsMenu, AddWithSectorZeroLeavesTheSlotForTheNextAdd) {
    TestApp t("A0\rGhost\rC\r1\r1\rA9\rReal\rH\r2\r2\rQ");
    PlanetaryFunctionsMenu(*t);
    // Real lands in slot 1 over Ghost, whose sector 0 had left that slot free, and slot 2 is not
    // touched.
    EXPECT_EQ(t->u.PlanetTable[1], (PlanetRecord{"Real", 9, 2, 2, 'H'}));
    EXPECT_EQ(t->u.PlanetTable[2], PlanetRecord{});
}

TEST(PlanetaryFunctionsMenu, AddToAFullListSaysSoAndChangesNothing) {
    // Enter answers the pause after the message, and Q leaves the menu.
    TestApp t("A\rQ");
    for (int k = 1; k <= MaxPlanets; ++k) Put(*t, k, {"P" + std::to_string(k), static_cast<int16_t>(k), 1, 1, 'M'});
    const auto before = t->u.PlanetTable;
    PlanetaryFunctionsMenu(*t);
    EXPECT_EQ(t->u.PlanetTable, before);
    EXPECT_EQ(t->u.DirtyFlag, 0);
    EXPECT_NE(t.console.Transcript().find("Adding a new planet\n\nThe planet list is full.\n\nPress [ENTER] to continue.\n"),
              std::string::npos);
    // The full list is noticed before the first question, so the player does not type five answers
    // for nothing.
    EXPECT_EQ(t.console.Transcript().find("What sector is this planet it?"), std::string::npos);

    // Without a key for the pause the script stops there, which leaves the message on the screen
    // for the row and colour checks.
    TestApp waiting("A");
    for (int k = 1; k <= MaxPlanets; ++k) Put(*waiting, k, {"P", 1, 1, 1, 'M'});
    EXPECT_THROW(PlanetaryFunctionsMenu(*waiting), ScriptExhausted);
    EXPECT_EQ(testing::Rows(waiting.console, 1, 21), "Adding a new planet\n\nThe planet list is full.\n\nPress [ENTER] to continue.\n");
    EXPECT_EQ(waiting.console.ColourAt(1, 1), 12);
    EXPECT_EQ(waiting.console.ColourAt(1, 3), 7);
}

TEST(PlanetaryFunctionsMenu, DisplayOfFourPlanetsPagesAfterTheThird) {
    // Four planets lie in sector 50, spread over slots with gaps, and slot 4 holds one of sector
    // 51 that the listing has to pass over.
    auto setUp = [](TestApp& t) {
        Put(*t, 2, {"Alpha", 50, 100, 1, 'M'});
        Put(*t, 4, {"Other", 51, 1, 1, 'K'});
        Put(*t, 6, {"Beta", 50, 200, 2, 'O'});
        Put(*t, 9, {"Gamma", 50, 300, 3, 'L'});
        Put(*t, 20, {"Delta", 50, -7, 0, 'U'});
    };
    // The question and its blank line take 2 rows, three blocks take 18 and the prompt 1, which
    // fills the 21 rows exactly.
    TestApp first("D50\r");
    setUp(first);
    EXPECT_THROW(PlanetaryFunctionsMenu(*first), ScriptExhausted);
    EXPECT_EQ(testing::Rows(first.console, 1, 21),
              "What sector is the planet in?  50\n\n" + StatusBlock("Alpha", 50, 'M', 1, 100) +
                  StatusBlock("Beta", 50, 'O', 2, 200) + StatusBlock("Gamma", 50, 'L', 3, 300) +
                  "Press ESC to abort, or any other key to continue...\n");
    // The cursor rests on the prompt's own row; a line end after the prompt would need a row 22.
    EXPECT_EQ(first.console.CursorRow(), 21);

    // The blank continues the listing. The next page starts at row 1 and, as the last planet is on
    // it, closes with the pause for Enter.
    TestApp second("D50\r ");
    setUp(second);
    EXPECT_THROW(PlanetaryFunctionsMenu(*second), ScriptExhausted);
    EXPECT_EQ(testing::Rows(second.console, 1, 21), StatusBlock("Delta", 50, 'U', 0, -7) + "\nPress [ENTER] to continue.\n");

    TestApp aborted("D50\r" + std::string(1, Esc));
    setUp(aborted);
    EXPECT_THROW(PlanetaryFunctionsMenu(*aborted), ScriptExhausted);
    // ESC drops the rest of the listing together with its closing pause, and the menu comes back
    // at once.
    EXPECT_EQ(CountOf(aborted.console.Transcript(), "Delta"), 0);
    EXPECT_EQ(CountOf(aborted.console.Transcript(), "Press [ENTER] to continue."), 0);
    EXPECT_EQ(aborted.console.RowTextTrimmed(1), Centered("Planetary Functions Menu"));
}

TEST(PlanetaryFunctionsMenu, DisplayOfExactlyThreePlanetsEndsOnThePager) {
    // The blank answers the pager and Q is left for the menu. The pager has already held the third
    // block on the screen, so no closing pause follows it.
    TestApp t("D8\r Q");
    for (int k : {1, 2, 3}) Put(*t, k, {"P" + std::to_string(k), 8, 1, 1, 'M'});
    PlanetaryFunctionsMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(CountOf(t.console.Transcript(), "Press ESC to abort"), 1);
    EXPECT_EQ(CountOf(t.console.Transcript(), "Press [ENTER] to continue."), 0);
}

// The main window has 21 rows: a later page, which starts with nothing on it, also stops after
// three blocks, so that no block's first lines scroll away before the player saw them.
TEST(PlanetaryFunctionsMenu, DisplayOfSevenPlanetsShowsThreeToEveryPage) {
    // The number in the name, the level and the colonists are all k, so a block that is missing,
    // repeated or out of order shows up in the comparison.
    auto block = [](int k) { return StatusBlock("P" + std::to_string(k), 8, 'M', k, k); };
    const std::string pagePrompt = "Press ESC to abort, or any other key to continue...\n";
    struct Case {
        const char* keys;
        // What stands on the screen when the keys run out: one blank leads to the second page with
        // P4 to P6, two lead to the third with P7 alone.
        std::string rows;
    } cases[] = {
        {"D8\r ", block(4) + block(5) + block(6) + pagePrompt},
        {"D8\r  ", block(7) + "\nPress [ENTER] to continue.\n"},
    };
    for (const Case& c : cases) {
        TestApp t(c.keys);
        for (int k = 1; k <= 7; ++k) Put(*t, k + 2, {"P" + std::to_string(k), 8, static_cast<int16_t>(k), static_cast<int16_t>(k), 'M'});
        t.console.SetWindow(1, 1, 80, 21);   // as the main menu leaves it
        EXPECT_THROW(PlanetaryFunctionsMenu(*t), ScriptExhausted);
        EXPECT_EQ(testing::Rows(t.console, 1, 21), c.rows) << c.keys;
    }
}

TEST(PlanetaryFunctionsMenu, DisplayOfASectorWithoutPlanetsShowsTheEmptyListing) {
    // A bare Enter reads as 0, and a free slot has sector 0 as well, so the last two scripts check
    // that slot 2 is not listed as a planet of sector 0.
    for (const char* keys : {"D7\r", "D0\r", "D\r"}) {
        TestApp t(keys);
        Put(*t, 1, {"Far", 9, 1, 1, 'M'});
        t->u.PlanetTable[2].Name = "Leftover";  // a free slot that still holds a name
        EXPECT_THROW(PlanetaryFunctionsMenu(*t), ScriptExhausted);
        std::string prompt = "What sector is the planet in?  " + std::string(keys + 1);
        prompt.pop_back();  // the Enter
        // For the bare Enter nothing follows the two blanks that end the question. The rows are
        // compared without trailing blanks, so they are cut here too.
        prompt.erase(prompt.find_last_not_of(' ') + 1);
        EXPECT_EQ(testing::Rows(t.console, 1, 21), prompt + "\n\n\nPress [ENTER] to continue.\n") << keys;
    }
}

TEST(PlanetaryFunctionsMenu, ShowPlanetStatusOfAClassNeverGiven) {
    TestApp t;
    // The class is a zero byte, not the character '0', and the listing shows it as a blank.
    Put(*t, 4, {"Blank", 3, 0, 0, 0});
    ShowPlanetStatus(*t, 4);
    EXPECT_EQ(t.console.Transcript(), StatusBlock("Blank", 3, ' ', 0, 0));
}

TEST(PlanetaryFunctionsMenu, RemoveAsksBelowTheMenuAndClearsEveryPlanetOfThatName) {
    // R acts as a single key, and the name is then read up to Enter. The match heeds case, so
    // terra in slot 2 stays.
    TestApp t("RTerra\r");
    Put(*t, 1, {"Terra", 1, 1, 1, 'M'});
    Put(*t, 2, {"terra", 2, 1, 1, 'M'});
    Put(*t, 3, {"Terra", 3, 1, 1, 'M'});
    EXPECT_THROW(PlanetaryFunctionsMenu(*t), ScriptExhausted);
    EXPECT_EQ(t->u.PlanetTable[1], PlanetRecord{});
    EXPECT_EQ(t->u.PlanetTable[2].Name, "terra");
    EXPECT_EQ(t->u.PlanetTable[3], PlanetRecord{});
    EXPECT_EQ(t->u.DirtyFlag, 1);
    EXPECT_NE(t.console.Transcript().find("(Q)uit to Main Menu \n\nWhich planet do you want to remove?  Terra\n"),
              std::string::npos);

    TestApp none("rNobody\rQ");
    Put(*none, 1, {"Terra", 1, 1, 1, 'M'});
    PlanetaryFunctionsMenu(*none);
    EXPECT_EQ(none->u.PlanetTable[1].Name, "Terra");
    EXPECT_EQ(none->u.DirtyFlag, 1);  // even a removal that matches nothing counts as a change
}

TEST(PlanetaryFunctionsMenu, ScanListsTheUsedSlotsInOrder) {
    TestApp t("S");
    // Terra is put first and has the lower sector, yet Zed leads the listing because its slot
    // number is lower.
    Put(*t, 3, {"Terra", 1, 1, 1, 'M'});
    Put(*t, 1, {"Zed", 4000, 1, 1, 'K'});
    t->u.PlanetTable[2].Name = "Free";  // free slots give no line
    EXPECT_THROW(PlanetaryFunctionsMenu(*t), ScriptExhausted);
    EXPECT_EQ(testing::Rows(t.console, 1, 21),
              "Quick Planet Scan\n\nPlanet Zed found in sector 4000.\nPlanet Terra found in sector 1.\n\n"
              "Press [ENTER] to continue.\n");
    EXPECT_EQ(t.console.ColourAt(1, 1), 12);
    EXPECT_EQ(t.console.ColourAt(1, 3), 7);
    EXPECT_EQ(t.console.CursorRow(), 7);  // the prompt has its line end

    TestApp empty("S");
    EXPECT_THROW(PlanetaryFunctionsMenu(*empty), ScriptExhausted);
    EXPECT_EQ(testing::Rows(empty.console, 1, 21), "Quick Planet Scan\n\n\nPress [ENTER] to continue.\n");
}

// The main window has 21 rows: a scan of more planets than one window holds pages, so none
// scrolls away unseen; up to 16 planets it is the one screen.
TEST(PlanetaryFunctionsMenu, ScanOfAFullListPagesInsteadOfScrolling) {
    auto fill = [](TestApp& t, int count) {
        for (int k = 1; k <= count; ++k) Put(*t, k, {"P" + std::to_string(k), static_cast<int16_t>(k), 1, 1, 'M'});
    };
    std::string planets;
    for (int k = 1; k <= 20; ++k) planets += "Planet P" + std::to_string(k) + " found in sector " + std::to_string(k) + ".\n";
    // Cuts the first n lines from planets: each step moves at just past the next line end. n must
    // stay within the 20 lines, since beyond them find gives npos, and npos + 1 wraps round to 0.
    auto firstLines = [&](int n) {
        std::string text;
        std::size_t at = 0;
        for (int k = 0; k < n; ++k) at = planets.find('\n', at) + 1;
        return planets.substr(0, at);
    };

    // Two heading lines, 16 planets, a blank line and the prompt make 20 rows, and the prompt's
    // line end puts the cursor on row 21. One more planet on this screen would need a row 22.
    TestApp sixteen("S");
    fill(sixteen, 16);
    EXPECT_THROW(PlanetaryFunctionsMenu(*sixteen), ScriptExhausted);
    EXPECT_EQ(testing::Rows(sixteen.console, 1, 21), "Quick Planet Scan\n\n" + firstLines(16) + "\nPress [ENTER] to continue.\n");

    // With more than 16 to show, the pager stops after the seventeenth planet: 2 + 17 + 1 = 20
    // rows, with no blank line before its prompt.
    TestApp full("S");
    fill(full, 20);
    EXPECT_THROW(PlanetaryFunctionsMenu(*full), ScriptExhausted);
    EXPECT_EQ(testing::Rows(full.console, 1, 21),
              "Quick Planet Scan\n\n" + firstLines(17) + "Press ESC to abort, or any other key to continue...\n");

    TestApp rest("S ");
    fill(rest, 20);
    EXPECT_THROW(PlanetaryFunctionsMenu(*rest), ScriptExhausted);
    // The second page holds what firstLines(17) leaves over, P18 to P20, and does not repeat the
    // heading.
    EXPECT_EQ(testing::Rows(rest.console, 1, 21), planets.substr(firstLines(17).size()) + "\nPress [ENTER] to continue.\n");

    TestApp aborted("S" + std::string(1, Esc) + "Q");
    fill(aborted, 20);
    PlanetaryFunctionsMenu(*aborted);
    // P18 would open the second page, so its absence from the whole transcript shows that ESC
    // ended the scan at the prompt.
    EXPECT_EQ(CountOf(aborted.console.Transcript(), "P18 "), 0);
    EXPECT_EQ(CountOf(aborted.console.Transcript(), "Press [ENTER]"), 0);
}

}  // namespace
}  // namespace corvane
