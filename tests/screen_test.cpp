/*
 * Pins down the text screen by what can be read back from it: cells, row text, colours, cursor and
 * transcript. The window tests share a fixture that fills the screen with dots and opens a small
 * window over them. The line editing tests type scripted keys into a console and check both the
 * returned text and its echo. The last tests compare the code page table with glyphs written out
 * here and map characters back to bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "scripted_console.h"
#include "platform/cp437.h"
#include "platform/screen.h"

namespace corvane {
namespace {

// A screen of dots, so that any cell a window operation should not touch shows it. (The last
// cell stays blank: writing it would scroll the whole screen.)
struct ScreenFixture : ::testing::Test {
    void SetUp() override {
        // The dots must be written before the window is set, because text goes only to the current
        // window. On 80 by 25 cells this is 1999 dots, one short of the end.
        screen.Write(std::string(Screen::Width * Screen::Height - 1, '.'));
        screen.SetWindow(5, 2, 14, 4);  // 10 columns, 3 rows
    }
    // Coordinates are absolute and start at 1. The bounds repeat those given to SetWindow in
    // SetUp, so the two must change together. ASSERT_EQ leaves only this helper at the first wrong
    // cell; the calling test runs on.
    void ExpectOutsideUntouched() {
        for (int row = 1; row <= Screen::Height; ++row) {
            for (int column = 1; column <= Screen::Width; ++column) {
                bool inside = column >= 5 && column <= 14 && row >= 2 && row <= 4;
                bool last = column == Screen::Width && row == Screen::Height;
                if (inside || last) continue;
                ASSERT_EQ(screen.At(column, row).ch, '.') << column << "," << row;
            }
        }
    }
    // Takes a row of the screen, not of the window, so 2 to 4 here. Index 4 is column 5, the
    // window's left edge.
    std::string WindowRow(int row) { return screen.RowText(row).substr(4, 10); }

    Screen screen;
};

TEST_F(ScreenFixture, TextWrapsAtTheWindowsRightEdge) {
    // Ten of the twelve characters fill the first window row; K and L go to the second and leave
    // the cursor on column 3. WhereY counts from the window's corner, so 2 is screen row 3.
    screen.Write("abcdefghijKL");
    EXPECT_EQ(WindowRow(2), "abcdefghij");
    EXPECT_EQ(WindowRow(3), "KL........");
    EXPECT_EQ(screen.WhereX(), 3);
    EXPECT_EQ(screen.WhereY(), 2);
    ExpectOutsideUntouched();
}

TEST_F(ScreenFixture, TheLastCellOfTheWindowWrapsAndScrollsOnlyTheWindow) {
    screen.ClearWindow();
    screen.Write("first line");   // exactly 10: the cursor wraps to row 2 of the window
    EXPECT_EQ(screen.WhereY(), 2);
    screen.Write("second lin");
    EXPECT_EQ(screen.WhereY(), 3);
    // Writing the bottom-right cell scrolls the window at once: the cursor starts a blank last row.
    screen.Write("third line");
    // The thirtieth character filled the 10 by 3 window, so the first line is gone and the other
    // two have moved up.
    EXPECT_EQ(WindowRow(2), "second lin");
    EXPECT_EQ(WindowRow(3), "third line");
    EXPECT_EQ(WindowRow(4), "          ");
    EXPECT_EQ(screen.WhereX(), 1);
    EXPECT_EQ(screen.WhereY(), 3);
    screen.Write("!");
    EXPECT_EQ(WindowRow(4), "!         ");
    EXPECT_EQ(screen.WhereX(), 2);
    EXPECT_EQ(screen.WhereY(), 3);
    ExpectOutsideUntouched();
}

TEST_F(ScreenFixture, LineBreaksAtTheBottomScrollTheWindow) {
    screen.ClearWindow();
    screen.WriteLine("one");
    screen.WriteLine("two");
    screen.WriteLine("three");
    EXPECT_EQ(WindowRow(2), "two       ");
    EXPECT_EQ(WindowRow(3), "three     ");
    EXPECT_EQ(WindowRow(4), "          ");
    EXPECT_EQ(screen.WhereX(), 1);
    EXPECT_EQ(screen.WhereY(), 3);
    ExpectOutsideUntouched();
}

TEST_F(ScreenFixture, ClearWindowBlanksItAndHomesTheCursor) {
    screen.GotoXY(4, 3);
    screen.ClearWindow();
    for (int row = 2; row <= 4; ++row) EXPECT_EQ(WindowRow(row), "          ");
    EXPECT_EQ(screen.WhereX(), 1);
    EXPECT_EQ(screen.WhereY(), 1);
    EXPECT_EQ(screen.CursorColumn(), 5);
    EXPECT_EQ(screen.CursorRow(), 2);
    ExpectOutsideUntouched();
}

TEST_F(ScreenFixture, ClearToEndOfLineStopsAtTheWindowEdge) {
    // Window position 4, 2 is screen column 8, row 3. Erasing includes the cursor's own cell, so
    // three dots stay and seven blanks follow.
    screen.GotoXY(4, 2);
    screen.ClearToEndOfLine();
    EXPECT_EQ(WindowRow(3), "...       ");
    EXPECT_EQ(WindowRow(2), "..........");
    EXPECT_EQ(screen.WhereX(), 4);
    ExpectOutsideUntouched();
}

TEST_F(ScreenFixture, BackspaceStepsBackWithoutErasingAndStopsAtTheLeftEdge) {
    screen.ClearWindow();
    screen.Write("abc\bX");
    EXPECT_EQ(WindowRow(2), "abX       ");
    // The cursor is on column 4. Three of the five steps reach column 1, the other two do nothing,
    // and Y replaces a.
    screen.Write("\b\b\b\b\bY");
    EXPECT_EQ(WindowRow(2), "YbX       ");
    EXPECT_EQ(screen.WhereX(), 2);
}

TEST_F(ScreenFixture, GotoXYIsWindowRelativeAndIgnoresPositionsOutsideIt) {
    struct Case {
        int x, y, whereX, whereY;
    } cases[] = {
        {1, 1, 1, 1}, {10, 3, 10, 3}, {5, 2, 5, 2},
        {11, 1, 5, 2},  // past the right edge: ignored, cursor stays
        {1, 4, 5, 2},   // below the bottom
        {0, 1, 5, 2},   {1, 0, 5, 2},
    };
    for (const Case& c : cases) {
        screen.GotoXY(5, 2);
        screen.GotoXY(c.x, c.y);
        EXPECT_EQ(screen.WhereX(), c.whereX) << c.x << "," << c.y;
        EXPECT_EQ(screen.WhereY(), c.whereY) << c.x << "," << c.y;
    }
    screen.GotoXY(3, 2);
    EXPECT_EQ(screen.CursorColumn(), 7);
    EXPECT_EQ(screen.CursorRow(), 3);
}

TEST(Screen, NumbersAtAWidth) {
    // The width is a minimum. 7 at width 4 gets three blanks in front, 12345 at width 3 is written
    // whole, and a zero or negative width adds nothing.
    struct Case {
        long value;
        int width;
        const char* text;
    } cases[] = {
        {7, 4, "   7"}, {12345, 3, "12345"}, {-5, 3, " -5"}, {0, 0, "0"},
        {42, -1, "42"},  {-32768, 6, "-32768"}, {255, 4, " 255"},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.WriteNumber(c.value, c.width);
        EXPECT_EQ(screen.RowTextTrimmed(1), c.text) << c.value << " at " << c.width;
    }
}

TEST(Screen, RealsAtAWidthRoundHalvesAwayFromZero) {
    // 2.675 is stored as a double slightly below that value, so rounding the exact binary value
    // would give 2.67; the expected 2.68 follows the decimal digits. 0.625 is an exact tie and
    // goes to 0.63, not to the even 0.62. A negative value that rounds to zero loses its minus
    // sign.
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {12.345, 5, 2, "12.35"},      {0.625, 4, 2, "0.63"},      {2.675, 4, 2, "2.68"},
        {100.0 / 3, 5, 2, "33.33"},   {100, 5, 2, "100.00"},      {0, 5, 2, " 0.00"},
        {2.5, 1, 0, "3"},             {9.999, 4, 2, "10.00"},     {-2.675, 6, 2, " -2.68"},
        {-0.001, 5, 2, " 0.00"},      {1.0 / 8, 0, 3, "0.125"},   {0.05, 1, 1, "0.1"},
        {123456.0, 3, 1, "123456.0"}, {7, 8, 4, "  7.0000"},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.WriteReal(c.value, c.width, c.decimals);
        EXPECT_EQ(screen.RowText(1).substr(0, std::string(c.text).size()), c.text) << c.value;
        EXPECT_EQ(screen.RowTextTrimmed(1).size(), std::string(c.text).size()) << c.value;
    }
}

TEST(Screen, RowsColoursAndTranscriptReadBack) {
    Screen screen;
    screen.SetWindow(1, 1, 80, 2);
    screen.SetColour(12);
    screen.Write("Red ");
    screen.SetColour(14 + 16);  // only the low four bits count
    screen.WriteLine("yellow  ");
    screen.WriteLine("second");
    screen.Write("third");  // the line break before it scrolled the first line away
    EXPECT_EQ(screen.RowTextTrimmed(1), "second");
    EXPECT_EQ(screen.RowText(1).size(), 80u);
    EXPECT_EQ(screen.RowTextTrimmed(2), "third");
    // Row 1 began with an R in colour 12. Reading 14 here shows that the scroll moved the colours
    // along with the text.
    EXPECT_EQ(screen.ColourAt(1, 1), 14);
    // The transcript keeps what the window has scrolled away, and the blanks at the end of a line.
    EXPECT_EQ(screen.Transcript(), "Red yellow  \nsecond\nthird");
    screen.ClearWindow();
    screen.SetColour(12);
    screen.Write("R");
    screen.SetColour(14);
    screen.Write("Y");
    EXPECT_EQ(screen.ColourAt(1, 1), 12);
    EXPECT_EQ(screen.ColourAt(2, 1), 14);
    EXPECT_EQ(screen.At(0, 1).ch, ' ');  // outside the screen reads as a blank
}

TEST(Screen, TranscriptCanBeSwitchedOffWithoutChangingTheScreen) {
    Screen screen;
    screen.Write("kept");
    screen.KeepTranscript(false);
    EXPECT_EQ(screen.Transcript(), "");
    screen.WriteLine(" then more");
    EXPECT_EQ(screen.Transcript(), "");
    EXPECT_EQ(screen.RowTextTrimmed(1), "kept then more");
}

TEST(Screen, VersionChangesWithEveryVisibleChange) {
    Screen screen;
    uint64_t before = screen.Version();
    screen.Write("x");
    EXPECT_NE(screen.Version(), before);
    before = screen.Version();
    screen.SetWindow(1, 5, 80, 10);  // moves the cursor
    EXPECT_NE(screen.Version(), before);
}

struct ReadLineCase {
    const char* keys;
    int maxLength;
    const char* result;
    const char* row;  // the echo, after the prompt "> "
};

TEST(ConsoleReadLine, EchoesEditsAndStopsAtTheMaximumLength) {
    // A key refused at the maximum length leaves no trace: with 3 allowed, d is dropped from
    // "abcd", the Backspace removes c, and x takes its place to give "abx".
    const ReadLineCase cases[] = {
        {"abc\r", 80, "abc", "> abc"},
        {"ab\bc\r", 80, "ac", "> ac"},
        {"ab\x7f\x7f\x7fz\r", 80, "z", "> z"},  // DEL is Backspace; a third one finds nothing to erase
        {"abcdef\r", 3, "abc", "> abc"},
        {"abcd\bx\r", 3, "abx", "> abx"},       // room again after a Backspace
        {"\r", 12, "", ">"},
        {"x\x1b\x01y\n", 12, "xy", "> xy"},      // ESC and control keys are not typed characters
        {"\xc7\xfc\r", 12, "\xc7\xfc", "> \xc7\xfc"},
        {"abc def\x15xy\r", 80, "xy", "> xy"},            // Ctrl-U erases the line
        {"\x15\r", 80, "", ">"},
        {"cd /tmp/a b  \x17z\r", 80, "cd /tmp/a z", "> cd /tmp/a z"},   // Ctrl-W: the word and its blanks
        {"one\x17\x17two\r", 80, "two", "> two"},
        {"ab\tc\r", 80, "abc", "> abc"},                  // Tab without completion types nothing
    };
    for (const ReadLineCase& c : cases) {
        ScriptedConsole console(c.keys);
        console.Write("> ");
        EXPECT_EQ(console.ReadLine(c.maxLength), c.result) << c.keys;
        EXPECT_EQ(console.RowTextTrimmed(1), c.row) << c.keys;
        // Enter is echoed as a line break.
        EXPECT_EQ(console.CursorRow(), 2) << c.keys;
        EXPECT_EQ(console.CursorColumn(), 1) << c.keys;
        // Refused keys must have been consumed as well, not left for the next prompt.
        EXPECT_TRUE(console.ScriptDone()) << c.keys;
    }
}

TEST(ConsoleReadLine, EscapeGivesUpTheLineOnlyWhereAsked) {
    // The literal is in two parts because a hex escape takes every hex digit after it and would
    // swallow the 34.
    ScriptedConsole console("12\x1b" "34\r");
    LineOptions options;
    options.escapeCancels = true;
    // Giving up returns no value, which differs from an empty line. The 12 typed before it is not
    // carried into the second call.
    EXPECT_EQ(console.EditLine(options), std::nullopt);
    EXPECT_EQ(console.EditLine(options), "34");
    EXPECT_TRUE(console.ScriptDone());
}

TEST(ConsoleReadLine, TabAsksForTheCompletionAndRetypesWhatChanged) {
    // The first Tab turns ga into game/, x makes it game/x, and the second Tab replaces the line
    // by gamma.crv. The third is offered 19 characters where 10 fit, so the line stays as it is.
    ScriptedConsole console("ga\tx\t\t\r");
    console.Write("> ");
    std::vector<std::string> asked;
    LineOptions options;
    options.maxLength = 10;
    options.complete = [&asked](const std::string& typed) {
        asked.push_back(typed);
        if (typed == "ga") return std::string("game/");
        if (typed == "game/x") return std::string("gamma.crv");   // shares "ga" only
        return std::string("far too long to fit");
    };
    EXPECT_EQ(console.EditLine(options), "gamma.crv");
    EXPECT_EQ(asked, (std::vector<std::string>{"ga", "game/x", "gamma.crv"}));
    EXPECT_EQ(console.RowTextTrimmed(1), "> gamma.crv");
}

TEST(ConsoleReadLine, BackspaceReachesBackOverAWrappedRow) {
    // Ten digits fill the first row and AB goes to the second. The three Backspaces erase B, A and
    // then the 9 on the row above, where Z takes its place. A plain \b written to the screen would
    // stop at the left edge.
    ScriptedConsole console("0123456789AB\b\b\bZ\r");
    console.SetWindow(1, 1, 10, 5);
    EXPECT_EQ(console.ReadLine(80), "012345678Z");
    EXPECT_EQ(console.RowTextTrimmed(1), "012345678Z");
    EXPECT_EQ(console.RowTextTrimmed(2), "");
}

TEST(ScriptedConsole, ThrowsWhenTheKeysRunOut) {
    ScriptedConsole console("a");
    EXPECT_EQ(console.ReadKey(), 'a');
    EXPECT_THROW(console.ReadKey(), ScriptExhausted);
    ScriptedConsole typing("ab");
    EXPECT_THROW(typing.ReadLine(10), ScriptExhausted);
}

TEST(ScriptedConsole, OnlyKeysPressedDuringWorkAreSeenWaiting) {
    ScriptedConsole console("later");
    EXPECT_FALSE(console.KeyPressed());
    console.PressDuringWork("\x1b");
    EXPECT_TRUE(console.KeyPressed());
    EXPECT_EQ(console.ReadKey(), KeyEscape);
    EXPECT_FALSE(console.KeyPressed());
    EXPECT_EQ(console.ReadKey(), 'l');
}

// The code page as the PC shows it, written out glyph by glyph (the high half as Python's cp437
// codec gives it), so that a wrong entry in the program's table is seen, not only a
// self-consistent one.
TEST(CodePage437, EveryByteShowsItsGlyph) {
    const std::u32string low = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    const std::u32string high =
        U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
        U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
        U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
        U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
    // A lost or doubled glyph would shift all that follow, and a short string would be indexed
    // past its end, so the sizes are asserted first.
    ASSERT_EQ(low.size(), 32u);
    ASSERT_EQ(high.size(), 128u);
    for (int b = 0; b < 32; ++b) EXPECT_EQ(Cp437ToUnicode(static_cast<unsigned char>(b)), low[static_cast<std::size_t>(b)]) << b;
    for (int b = 32; b < 127; ++b) EXPECT_EQ(Cp437ToUnicode(static_cast<unsigned char>(b)), static_cast<char32_t>(b)) << b;
    EXPECT_EQ(Cp437ToUnicode(127), U'⌂');
    for (int b = 128; b < 256; ++b)
        EXPECT_EQ(Cp437ToUnicode(static_cast<unsigned char>(b)), high[static_cast<std::size_t>(b - 128)]) << b;
}

TEST(CodePage437, HighBytesMapToTheirCharactersAndBack) {
    EXPECT_EQ(Cp437ToUnicode(0xC4), U'\u2500');
    EXPECT_EQ(Cp437ToUnicode(0xB3), U'\u2502');
    EXPECT_EQ(Cp437ToUnicode(0x80), U'\u00C7');
    EXPECT_EQ(Cp437ToUnicode(0xE1), U'\u00DF');
    EXPECT_EQ(Cp437ToUnicode('A'), U'A');
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
    // Only the high half is mapped there and back. Below it this could not hold throughout: bytes
    // 0 and 32 both show a blank, which can map back to just one of them.
    for (int b = 128; b < 256; ++b)
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(b))), b) << b;
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the code page
    EXPECT_EQ(UnicodeToCp437(U'z'), 'z');
}

}  // namespace
}  // namespace corvane
