#pragma once
// Text maps on the terminal: written straight to it over the whole window, in front of the curses
// screen, as the pixel pictures are; the console redraws its screen in full once one is taken off.

#include <string>
#include <string_view>

#include "platform/cell_frame.h"

namespace corvane {

// Hides the cursor, clears the window and writes each row of the frame at its place.
std::string TextMapBytes(const CellFrame& frame, ColourDepth depth);

// Clears the map away and shows the cursor again, in the terminal's plain attributes.
constexpr std::string_view TextMapRemoval = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h";

}  // namespace corvane
