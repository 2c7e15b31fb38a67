/*
 * Builds the whole map as one string, placing each row by an absolute cursor move instead of line
 * breaks.
 */
#include "terminal/terminal_text_map.h"

namespace corvane {

std::string TextMapBytes(const CellFrame& frame, ColourDepth depth) {
    std::string bytes = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
    for (int row = 0; row < frame.Rows(); ++row) {
        bytes += "\x1b[" + std::to_string(row + 1) + ";1H";
        bytes += EncodeFrameRow(frame, row, depth);
    }
    return bytes;
}

}  // namespace corvane
