#pragma once
// A picture made of text cells, for terminals that show no pixels: each cell one Unicode
// character with a foreground and a background colour of the 16-colour palette. Pure memory; the
// terminal backend and corvane-map write it out with EncodeFrameRow.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_colours.h"

namespace corvane {

struct FrameCell {
    char32_t ch = U' ';
    uint8_t fg = ColourNumber(DosColour::LightGray);  // palette index 0-15
    uint8_t bg = 0;
};

class CellFrame {
public:
    CellFrame(int columns, int rows);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool Inside(int column, int row) const { return column >= 0 && row >= 0 && column < columns_ && row < rows_; }
    // 0-based; a cell outside reads as a blank and is not written.
    const FrameCell& At(int column, int row) const;
    void Put(int column, int row, FrameCell cell);
    // The characters of a row as UTF-8, trailing blanks kept.
    std::string RowText(int row) const;

private:
    int columns_, rows_;
    std::vector<FrameCell> cells_;
};

// How many colours the terminal takes: the 16 of the ANSI codes (shown as the terminal's own
// palette), the 256 of xterm (the nearest to the map's palette), or 24-bit direct colour.
enum class ColourDepth { None, Sixteen, Palette256, Direct };

// From the terminal's colour count (its terminfo "colors") and $COLORTERM.
ColourDepth ChooseColourDepth(int colours, std::string_view colorterm);

// One row as the terminal takes it: the characters in UTF-8, with a colour sequence wherever the
// colours change and the attributes reset at its end. No colour codes at ColourDepth::None.
std::string EncodeFrameRow(const CellFrame& frame, int row, ColourDepth depth);

// The xterm 256-colour index nearest to a colour of the 16-colour palette.
int Nearest256(int paletteIndex);

// Whether a terminal can show the characters of a text map (braille, block quarters): the
// locale's character set must be UTF-8, and TERM must not name a terminal whose font is the
// PC's or a hardware one (the Linux and BSD consoles, the ANSI types of BBS terminals, dumb, vt52).
bool TextMapCharactersShown(std::string_view codeset, std::string_view term);

}  // namespace corvane
