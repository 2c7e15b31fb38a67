#pragma once
// The 16 colours of the PC's text screen and of the maps' raster, by the PC's numbers, and how a
// terminal numbers them: one mapping for every renderer (curses and the text map's escape codes).

#include <cstdint>

namespace corvane {

enum class DosColour : uint8_t {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGray,
    DarkGray,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White,
};

// The bright half of the palette: the dark colour plus this.
constexpr int BrightColours = 8;

constexpr int ColourNumber(DosColour colour) { return static_cast<int>(colour); }

// The terminal's (ANSI and curses) number of the dark colour under a PC colour: the PC counts
// blue as 1, a terminal counts red.
constexpr int TerminalColourNumber(int dosColour) {
    constexpr int Terminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return Terminal[dosColour & 7];
}

constexpr bool IsBright(int dosColour) { return (dosColour & 15) >= BrightColours; }

}  // namespace corvane
