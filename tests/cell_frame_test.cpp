// Text frames on their way to a terminal: the colour codes of each depth, the nearest colours of
// the 256-colour palette, and which terminals get a text map at all.

#include <gtest/gtest.h>

#include "platform/cell_frame.h"
#include "platform/console.h"

namespace corvane {
namespace {

// A frame three columns wide and two rows high, each cell a character, its foreground and its
// background. The second cell changes just the background and the third changes both, so a row
// shows which codes are left out when a colour carries over. Row 1 stays unwritten.
CellFrame ThreeCells() {
    CellFrame frame(3, 2);
    frame.Put(0, 0, FrameCell{U'a', 6, 0});
    frame.Put(1, 0, FrameCell{U'b', 6, 9});
    frame.Put(2, 0, FrameCell{U'\u2801', 7, 0});
    frame.Put(3, 0, FrameCell{U'x', 1, 1});  // outside: ignored
    return frame;
}

// A colour code is sent only where that colour changes, and a coloured row ends with a reset. The
// palette has blue in bit 0 and red in bit 2, the reverse of the ANSI order: foreground 6 becomes
// 33, and background 9, bright blue, becomes 104. Depth None gives the bare text without a reset.
TEST(CellFrame, RowsInEachColourDepth) {
    struct Case {
        ColourDepth depth;
        std::string row;
    } cases[] = {
        {ColourDepth::None, "ab\u2801"},
        {ColourDepth::Sixteen, "\x1b[33m\x1b[40ma\x1b[104mb\x1b[37m\x1b[40m\u2801\x1b[0m"},
        {ColourDepth::Palette256, "\x1b[38;5;130m\x1b[48;5;16ma\x1b[48;5;63mb\x1b[38;5;248m\x1b[48;5;16m\u2801\x1b[0m"},
        {ColourDepth::Direct,
         "\x1b[38;2;170;85;0m\x1b[48;2;0;0;0ma\x1b[48;2;85;85;255mb\x1b[38;2;170;170;170m\x1b[48;2;0;0;0m\u2801\x1b[0m"},
    };
    const CellFrame frame = ThreeCells();
    for (const Case& c : cases) EXPECT_EQ(EncodeFrameRow(frame, 0, c.depth), c.row);
    EXPECT_EQ(frame.RowText(0), "ab\u2801");
    EXPECT_EQ(frame.RowText(1), "   ");
    // Reading outside the frame gives a blank cell, as writing there does nothing.
    EXPECT_EQ(frame.At(5, 5).ch, U' ');
}

// Colour 6 is (170, 85, 0); its nearest cube levels are 175, 95 and 0, so the index is 16 + 36 * 3
// + 6 * 1 + 0 = 130. Colour 7 is (170, 170, 170) and lies closer to the grey 168, index 232 + 16 =
// 248, than to the cube's 175.
TEST(CellFrame, The256ColourIndicesNearestThePalette) {
    // The cube's levels are 0, 95, 135, 175, 215, 255; the grey ramp runs 8, 18, ... 238.
    const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Nearest256(i), expected[i]) << i;
}

// The values truecolor and 24bit win over the colour count, even a count of 8; another value such
// as "yes" leaves the decision to the count. A count of 88 falls back to sixteen colours, because
// the indices of the 256-colour palette do not fit a smaller one.
TEST(CellFrame, ColourDepthFromTheTerminal) {
    struct Case {
        int colours;
        const char* colorterm;
        ColourDepth depth;
    } cases[] = {
        {-1, "", ColourDepth::None},          {0, "", ColourDepth::None},
        {8, "", ColourDepth::Sixteen},        {16, "", ColourDepth::Sixteen},
        {256, "", ColourDepth::Palette256},   {88, "", ColourDepth::Sixteen},
        {8, "truecolor", ColourDepth::Direct}, {256, "24bit", ColourDepth::Direct},
        {256, "yes", ColourDepth::Palette256},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseColourDepth(c.colours, c.colorterm), c.depth) << c.colours << " " << c.colorterm;
}

TEST(TextMapTerminals, TheLocaleAndTermDecide) {
    struct Case {
        // Empty leaves the choice to the locale and TERM, "none" turns the map off, and "text"
        // skips the TERM check but still needs a UTF-8 codeset.
        const char* setting;
        const char* codeset;
        // A suffix does not change the answer: linux-16color is refused like linux. An empty name
        // is refused too.
        const char* term;
        int adapter;
    } cases[] = {
        {"", "UTF-8", "xterm-256color", GraphicsAdapter::TextCells},
        {"", "UTF-8", "screen-256color", GraphicsAdapter::TextCells},
        {"", "UTF-8", "tmux", GraphicsAdapter::TextCells},
        {"vga", "UTF-8", "rxvt-unicode", GraphicsAdapter::TextCells},
        {"", "ANSI_X3.4-1968", "xterm", GraphicsAdapter::NotFound},
        {"", "ISO-8859-1", "xterm", GraphicsAdapter::NotFound},
        {"", "UTF-8", "linux", GraphicsAdapter::NotFound},
        {"", "UTF-8", "linux-16color", GraphicsAdapter::NotFound},
        {"", "UTF-8", "dumb", GraphicsAdapter::NotFound},
        {"", "UTF-8", "", GraphicsAdapter::NotFound},
        {"", "UTF-8", "cons25", GraphicsAdapter::NotFound},
        {"", "UTF-8", "ansi", GraphicsAdapter::NotFound},
        {"", "UTF-8", "vt52", GraphicsAdapter::NotFound},
        {"none", "UTF-8", "xterm", GraphicsAdapter::NotFound},
        // Asked for by name: TERM is not second-guessed, but the characters must be encodable.
        {"text", "UTF-8", "linux", GraphicsAdapter::TextCells},
        {"text", "ANSI_X3.4-1968", "xterm", GraphicsAdapter::NotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextMapAdapter(c.setting, c.codeset, c.term), c.adapter)
            << c.setting << " " << c.codeset << " " << c.term;
}

}  // namespace
}  // namespace corvane
