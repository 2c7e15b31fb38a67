/*
 * Drives the prompts, the line entry, the pager and the sub menu with scripted keys and compares
 * what they return, what they write and where the cursor ends. Where a console is needed, a
 * TestApp is built from the keys the call should read, the function under test runs, and the
 * screen or the transcript is compared. ScriptDone then shows that no key was left over. The
 * paging tests also work through the application's LineCount, which Pager raises and the page
 * prompt sets back to 0, so its value before a call decides whether a prompt comes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console_harness.h"
#include "core/numbers.h"
#include "screen_rows.h"
#include "ui/menu.h"
#include "ui/pager.h"
#include "ui/prompts.h"

namespace corvane {
namespace {

using testing::CountOf;
using testing::TestApp;

// Ends in two blanks and no line break, because the next attempt is typed on the same row right
// behind it.
const std::string InvalidEntry = "Invalid Numerical Entry.  Please try again.  ";

TEST(ConvertNumber, AcceptsOnlyWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<long> value;
    };
    // Leading blanks are skipped, a trailing one spoils the number. The sign goes before the $ of
    // a hexadecimal number, so -$10 is -16 while $-5 is refused. 99999 converts here: the 16-bit
    // range is held by ReadNumber, not by the conversion.
    const Case cases[] = {
        {"", std::nullopt},     {"   ", std::nullopt},  {"7", 7},
        {" 7", 7},              {"   -12", -12},        {"7 ", std::nullopt},
        {"12a", std::nullopt},  {"1,000", std::nullopt}, {"1.5", std::nullopt},
        {"$1F", 31},            {"$1f", 31},            {"-$10", -16},
        {"+5", 5},              {"-", std::nullopt},    {"+", std::nullopt},
        {"$", std::nullopt},    {"-$", std::nullopt},   {"$G", std::nullopt},
        {"0x10", std::nullopt}, {"- 5", std::nullopt},  {"$-5", std::nullopt},
        {"99999", 99999},       {"-32768", -32768},     {"007", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ConvertNumber, HugeNumbersSaturateInsteadOfOverflowing) {
    // Forty nines do not fit a 64-bit long. The exact value is left open; it must stay outside the
    // 16-bit range, with its sign, so that a range check after it still refuses the entry.
    std::optional<long> big = ConvertNumber(std::string(40, '9'));
    ASSERT_TRUE(big);
    EXPECT_GT(*big, 32767);
    std::optional<long> small = ConvertNumber("-$" + std::string(30, 'F'));
    ASSERT_TRUE(small);
    EXPECT_LT(*small, -32768);
}

TEST(ReadNumber, RetriesUntilANumberInRange) {
    struct Case {
        const char* keys;
        int value;
        int messages;
    };
    // Enter alone means 0 without a message, but blanks before Enter are an invalid entry. The
    // range is that of 16 bits: 32768 is refused and -32768 taken.
    const Case cases[] = {
        {"\r", 0, 0},          {"42\r", 42, 0},        {" 7\r", 7, 0},
        {"12a\r7\r", 7, 1},    {"7 \r5\r", 5, 1},      {"99999\r3\r", 3, 1},
        {"   \r\r", 0, 1},     {"32768\r-32768\r", -32768, 1},
        {"$1F\r", 31, 0},      {"-$10\r", -16, 0},     {"+5\r", 5, 0},
        {"-\rx\r9\r", 9, 2},
    };
    for (const Case& c : cases) {
        TestApp t(c.keys);
        EXPECT_EQ(ReadNumber(*t), c.value) << c.keys;
        EXPECT_EQ(CountOf(t.console.Transcript(), InvalidEntry), c.messages) << c.keys;
        EXPECT_TRUE(t.console.ScriptDone()) << c.keys;
    }
}

TEST(ReadNumber, NextAttemptIsTypedAfterTheMessage) {
    TestApp t("12a\r7\r");
    ReadNumber(*t);
    EXPECT_EQ(t.console.RowTextTrimmed(1), "12a");
    // Enter after 12a moved to row 2, where the message and the new digits share the line.
    EXPECT_EQ(t.console.RowTextTrimmed(2), InvalidEntry + "7");
}

TEST(ReadSector, AsksAgainOutsideTheUniverse) {
    // The entries 0, 101 and -3 are refused and 100, the last sector, is taken: four prompts and
    // three messages.
    TestApp t("0\r101\r-3\r100\r");
    EXPECT_EQ(ReadSector(*t, "Sector?  "), 100);
    const std::string& out = t.console.Transcript();
    EXPECT_EQ(CountOf(out, "Sector?  "), 4);
    EXPECT_EQ(CountOf(out, "\nSectors are numbered 1 to 100.\n"), 3);
}

TEST(ReadSector, ZeroCancelsWhereAsked) {
    TestApp t("0\r");
    // The third argument makes 0 an answer; without it 0 is refused like any number outside the
    // universe, as the test above shows.
    EXPECT_EQ(ReadSector(*t, "Sector?  ", true), 0);
    EXPECT_EQ(t.console.Transcript().find("Sectors are numbered"), std::string::npos);
}

TEST(WriteCentered, PadsToTheMiddleAndEndsTheLine) {
    struct Case {
        std::size_t length;
        int blanks;
    };
    // The blanks are half of what is left of 80 columns, rounded down: 21 characters leave 59, so
    // 29 go in front.
    const Case cases[] = {{21, 29}, {20, 30}, {50, 15}, {79, 0}, {0, 40}};
    for (const Case& c : cases) {
        TestApp t;
        std::string text(c.length, 'x');
        WriteCentered(t.console, text);
        EXPECT_EQ(t.console.RowText(1), std::string(c.blanks, ' ') + text +
                                            std::string(80 - c.blanks - c.length, ' '))
            << c.length;
        EXPECT_EQ(t.console.CursorRow(), 2);
        EXPECT_EQ(t.console.CursorColumn(), 1);
    }
}

TEST(WriteCentered, FullWidthTextStartsInTheFirstColumn) {
    TestApp t;
    std::string text(80, 'x');
    WriteCentered(t.console, text);
    EXPECT_EQ(t.console.RowText(1), text);
    // One line break after 80 characters: filling the last column must not add a second one.
    EXPECT_EQ(t.console.Transcript(), text + "\n");
}

TEST(PagePrompt, EscapeEndsTheLoopAndClearsTheWindow) {
    TestApp t(std::string(1, char(KeyEscape)));
    // The window, the colour and the count are set to values the prompt has to change, so that
    // each reset can be seen.
    t.console.SetWindow(1, 1, 80, 21);
    t.console.SetColour(3);
    t.console.WriteLine("a listed line");
    t->LineCount = 18;
    EXPECT_TRUE(PagePrompt(*t));
    EXPECT_EQ(t->LineCount, 0);
    EXPECT_EQ(t.console.RowTextTrimmed(1), "");
    EXPECT_EQ(t.console.CursorRow(), 1);
    EXPECT_EQ(t.console.Colour(), 7);
    // The screen was cleared, so the listed line and the prompt behind it are looked up in the
    // transcript.
    EXPECT_NE(t.console.Transcript().find("a listed line\nPress ESC to abort, or any other key to continue..."),
              std::string::npos);
}

TEST(PagePrompt, OtherKeysContinueTheLoop) {
    for (char key : {' ', '\r', 'q', char(KeyBackspace)}) {
        TestApp t(std::string(1, key));
        t->LineCount = 18;
        EXPECT_FALSE(PagePrompt(*t)) << int(key);
        EXPECT_EQ(t->LineCount, 0);
        // 25 line breaks are an empty screen: the prompt is gone after a key that continues, too.
        EXPECT_EQ(t.console.Text(), std::string(25, '\n'));
    }
}

TEST(ShowSpinner, EachFrameTwiceAndTheCursorStays) {
    TestApp t;
    t.console.Write("Searching ");
    // Frame n shows character n / 2 of a cycle of four, so 8 and 9 are back at the first. The
    // escaped backslashes stand for two characters.
    const char expected[] = "||\\\\--//||";
    for (int n = 0; n < 10; ++n) {
        ShowSpinner(t.console, n);
        EXPECT_EQ(t.console.At(11, 1).ch, expected[n]) << n;
        EXPECT_EQ(t.console.CursorColumn(), 11) << n;
    }
    EXPECT_EQ(t.console.RowTextTrimmed(1), "Searching |");
}

TEST(WarpCount, CountsSlotsUpToTheLastWarp) {
    struct Case {
        std::initializer_list<int> warps;
        int count;
    };
    // The count is the position of the last filled slot, not the number of warps: {4, 0, 9, 0, 0,
    // 0} holds two warps and counts 3, so a loop up to it meets the gap.
    const Case cases[] = {{{}, 0}, {{4, 0, 9, 0, 0, 0}, 3}, {{12}, 1}, {{0, 0, 0, 0, 0, 6}, 6}, {{1, 2, 3, 4, 5, 6}, 6}};
    // The cases share one universe, so SetWarps has to empty the slots a shorter list leaves out:
    // {12} after {4, 0, 9, 0, 0, 0} must count 1.
    auto u = std::make_unique<Universe>();
    for (const Case& c : cases) {
        testing::SetWarps(*u, 1, c.warps);
        EXPECT_EQ(WarpCount(u->WarpTable[1]), c.count);
    }
}

TEST(WaitForEnter, IgnoresOtherKeysWithoutEcho) {
    TestApp t("ab\r");
    t.console.Write("Press [ENTER] to continue...");
    // The keys a and b are read and dropped; Enter ends the wait and moves the cursor to the next
    // row.
    WaitForEnter(t.console);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(t.console.RowTextTrimmed(1), "Press [ENTER] to continue...");
    EXPECT_EQ(t.console.CursorRow(), 2);
}

TEST(PressEnterToContinue, EachFormAsWrittenThenTheWait) {
    struct Case {
        EnterPrompt form;
        const char* written;
    } cases[] = {{EnterPrompt::Dot, "Press [ENTER] to continue.\n"},
                 {EnterPrompt::Dots, "Press [ENTER] to continue...\n"},
                 {EnterPrompt::Bare, "Press [ENTER] to continue\n"},
                 {EnterPrompt::DotLine, "Press [ENTER] to continue.\n\n"},
                 {EnterPrompt::BareLine, "Press [ENTER] to continue\n\n"}};
    for (const Case& c : cases) {
        // The x before Enter must leave no trace in the transcript.
        TestApp t("x\r");
        PressEnterToContinue(t.console, c.form);
        EXPECT_EQ(t.console.Transcript(), c.written);
        EXPECT_TRUE(t.console.ScriptDone());
    }
}

// Counted in the transcript to tell how often the page prompt ran.
constexpr const char* PageText = "Press ESC to abort, or any other key to continue...";

TEST(Pager, PromptsOnlyPastTheLimitAndStartsANewPage) {
    TestApp t(" ");
    // The second argument is the LineCount to start from. Without a third the limit is 17, so 15
    // leaves room for two lines.
    Pager pager(*t, 15);
    EXPECT_EQ(t->LineCount, 15);
    EXPECT_FALSE(pager.Line());
    EXPECT_FALSE(pager.Line());
    EXPECT_EQ(CountOf(t.console.Transcript(), PageText), 0);   // 17 lines fill the page exactly
    EXPECT_FALSE(pager.Line());                               // the 18th: prompt, then go on
    EXPECT_EQ(CountOf(t.console.Transcript(), PageText), 1);
    EXPECT_EQ(t->LineCount, 0);
    EXPECT_TRUE(t.console.ScriptDone());

    // A listing with its own limit and entries of several lines.
    TestApp planets(std::string(1, char(KeyEscape)));
    // Starts at 3 with a limit of 20: entries of 6 lines make 9, 15 and 21, and the third passes
    // the limit.
    Pager big(*planets, 3, 20);
    EXPECT_FALSE(big.Line(6));
    EXPECT_FALSE(big.Line(6));
    EXPECT_EQ(planets->LineCount, 15);
    EXPECT_TRUE(big.Line(6));   // 21 > 20: the prompt, and ESC stops
    EXPECT_EQ(planets->LineCount, 0);
}

TEST(Pager, CountingAloneNeverPromptsUntilThePageIsLookedAt) {
    TestApp t(std::string(1, char(KeyEscape)));
    Pager pager(*t, 17);
    pager.Count();
    pager.Count();
    EXPECT_EQ(t->LineCount, 19);
    EXPECT_EQ(CountOf(t.console.Transcript(), PageText), 0);
    EXPECT_TRUE(pager.CheckPage());
    // The one scripted key is spent by now, so a second prompt would have nothing to read.
    EXPECT_FALSE(pager.CheckPage());   // a new page: nothing to prompt for
}

TEST(Pager, TheClosingWaitOnlyWhenNoPagePromptJustRan) {
    struct Case {
        EnterPrompt form;
        bool blankLineFirst;
        const char* written;
    } cases[] = {{EnterPrompt::Dot, true, "\nPress [ENTER] to continue.\n"},
                 {EnterPrompt::Dots, true, "\nPress [ENTER] to continue...\n"},
                 {EnterPrompt::DotLine, false, "Press [ENTER] to continue.\n\n"},
                 {EnterPrompt::BareLine, false, "Press [ENTER] to continue\n\n"}};
    for (const Case& c : cases) {
        TestApp t("\r");
        // With 2 lines counted since the last page prompt, Finish has to wait for Enter.
        Pager pager(*t, 2);
        pager.Finish(c.form, c.blankLineFirst);
        EXPECT_EQ(t.console.Transcript(), c.written);
        EXPECT_TRUE(t.console.ScriptDone());
    }
    // Right after a page prompt (ESC or not) the listing returns at once: no key is read.
    for (char key : {char(KeyEscape), ' '}) {
        TestApp t(std::string(1, key));
        // 17 and one more line pass the limit: Line runs the prompt, which takes the only key and
        // sets the count to 0. Finish then writes nothing, not even the blank line asked for.
        Pager pager(*t, 17);
        pager.Line();
        pager.Finish(EnterPrompt::Dot, true);
        EXPECT_EQ(t.console.Transcript(), PageText);
        EXPECT_TRUE(t.console.ScriptDone());
    }
}

TEST(RunSubMenu, HandsOverUpperCaseKeysUntilTheMenuEndsAndClearsTheMenuKey) {
    for (const char* keys : {"axQ", "axq"}) {
        TestApp t(keys);
        int drawn = 0;
        std::string handled;
        // The handler returns false to end the menu, here at Q, which arrives in upper case even
        // when q was typed.
        RunSubMenu(*t, [&] { ++drawn; }, [&](char key) {
            handled += key;
            EXPECT_EQ(t->MenuKey, key);   // the menu's last key, for whoever reads it meanwhile
            return key != 'Q';
        });
        // The menu is drawn before each key is read: three keys, three drawings.
        EXPECT_EQ(drawn, 3) << keys;
        EXPECT_EQ(handled, "AXQ") << keys;
        EXPECT_EQ(t->MenuKey, 0) << keys;
        EXPECT_TRUE(t.console.ScriptDone());
    }
}

}  // namespace
}  // namespace corvane
