/*
 * Holds a grid of coloured characters in memory and turns it, row by row, into text for a
 * terminal. Cells lie row after row in one vector, and an access outside the grid gives a blank or
 * does nothing. The colour depth decides how EncodeFrameRow writes a colour change: a 16-colour
 * code, an index into the 256 colours, or the red, green and blue of the palette.
 */
#include "platform/cell_frame.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"
#include "platform/dos_colours.h"
#include "platform/surface.h"

namespace corvane {

namespace {

const FrameCell Blank{};

// The six levels of each axis of xterm's colour cube.
constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

int Distance(const Rgb& a, int r, int g, int b) {
    const int dr = a.r - r, dg = a.g - g, db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

void AppendColour(std::string& out, bool background, int index, ColourDepth depth) {
    out += "\x1b[";
    switch (depth) {
        case ColourDepth::Sixteen: {
            // The bright half of the palette, 8 to 15, has code ranges of its own, from 90 for
            // text and 100 for backgrounds.
            const int base = background ? (index >= 8 ? 100 : 40) : (index >= 8 ? 90 : 30);
            out += std::to_string(base + TerminalColourNumber(index));
            break;
        }
        case ColourDepth::Palette256:
            out += background ? "48;5;" : "38;5;";
            out += std::to_string(Nearest256(index));
            break;
        case ColourDepth::Direct: {
            const Rgb& c = Palette16[static_cast<std::size_t>(index & 15)];
            out += background ? "48;2;" : "38;2;";
            out += std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
            break;
        }
        case ColourDepth::None:
            break;
    }
    out += 'm';
}

}  // namespace

// Negative sizes become 0 before the product is taken; cast to an unsigned size they would ask for
// a huge vector.
CellFrame::CellFrame(int columns, int rows)
    : columns_(std::max(columns, 0)), rows_(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

const FrameCell& CellFrame::At(int column, int row) const {
    if (!Inside(column, row)) return Blank;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
}

void CellFrame::Put(int column, int row, FrameCell cell) {
    if (!Inside(column, row)) return;
    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)] = cell;
}

std::string CellFrame::RowText(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) AppendUtf8(text, At(column, row).ch);
    return text;
}

// COLORTERM is asked first, so it wins over a lower count; a count below 8, also a negative one,
// means no colours.
ColourDepth ChooseColourDepth(int colours, std::string_view colorterm) {
    if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::Direct;
    if (colours >= 256) return ColourDepth::Palette256;
    if (colours >= 8) return ColourDepth::Sixteen;
    return ColourDepth::None;
}

int Nearest256(int paletteIndex) {
    // Worked out once, at the first call, by trying 240 candidates for each palette colour.
    static const std::array<int, 16> nearest = [] {
        std::array<int, 16> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            const Rgb& c = Palette16[i];
            int best = 16, bestDistance = 1 << 30;
            // Only the cube and the grey ramp: indices 0-15 are the terminal's own palette.
            for (int index = 16; index < 256; ++index) {
                int r, g, b;
                if (index < 232) {
                    // Red counts in 36s, green in 6s, blue in ones: index 196 gives cube 180,
                    // levels 5, 0, 0, so 255, 0, 0.
                    const int cube = index - 16;
                    r = CubeLevels[cube / 36];
                    g = CubeLevels[cube / 6 % 6];
                    b = CubeLevels[cube % 6];
                } else {
                    // The ramp runs from 8 at index 232 to 238 at index 255.
                    r = g = b = 8 + 10 * (index - 232);
                }
                const int d = Distance(c, r, g, b);
                // Strictly less, so of equally near colours the lowest index stays.
                if (d < bestDistance) best = index, bestDistance = d;
            }
            table[i] = best;
        }
        return table;
    }();
    return nearest[static_cast<std::size_t>(paletteIndex & 15)];
}

std::string EncodeFrameRow(const CellFrame& frame, int row, ColourDepth depth) {
    std::string out;
    // No cell has colour -1, so the first cell writes both colours and a row never depends on the
    // one before it.
    int fg = -1, bg = -1;
    for (int column = 0; column < frame.Columns(); ++column) {
        const FrameCell& cell = frame.At(column, row);
        if (depth != ColourDepth::None) {
            if (cell.fg != fg) AppendColour(out, false, fg = cell.fg, depth);
            if (cell.bg != bg) AppendColour(out, true, bg = cell.bg, depth);
        }
        AppendUtf8(out, cell.ch);
    }
    if (depth != ColourDepth::None) out += "\x1b[0m";
    return out;
}

bool TextMapCharactersShown(std::string_view codeset, std::string_view term) {
    if (codeset != "UTF-8") return false;
    // Cut at the first dash, so "linux-16color" is refused as "linux"; a name without a dash stays
    // whole.
    const std::string_view base = term.substr(0, term.find('-'));
    if (base.starts_with("cons") || base.starts_with("pcvt")) return false;  // the BSD consoles
    for (std::string_view refused : {"", "linux", "dumb", "vt52", "ansi", "pcansi", "sun"})
        if (base == refused) return false;
    return true;
}

}  // namespace corvane
