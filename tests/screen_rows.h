#pragma once
// Reading a screen back for golden comparisons: trimmed rows, the colour of a text on a row, and
// how often a text stands in what was shown.

#include <string>
#include <string_view>

#include "platform/screen.h"

namespace corvane::testing {

// Rows first..last, trimmed, each ended by '\n', with the empty rows at the end dropped.
inline std::string Rows(const Screen& screen, int first = 1, int last = Screen::Height) {
    std::string text;
    for (int row = first; row <= last; ++row) text += screen.RowTextTrimmed(row) + "\n";
    while (text.size() >= 2 && text.ends_with("\n\n")) text.pop_back();
    return text == "\n" ? std::string() : text;
}

// The colour of the occurrence-th appearance of text on row: -1 when it is not there, -2 when its
// characters are not all of one colour. Blanks inside the text are not checked.
inline int ColourOfText(const Screen& screen, int row, std::string_view text, int occurrence = 1) {
    std::string line = screen.RowText(row);
    std::size_t at = std::string::npos, from = 0;
    for (int n = 0; n < occurrence; ++n) {
        at = line.find(text, from);
        if (at == std::string::npos) return -1;
        from = at + 1;
    }
    int colour = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        int c = screen.ColourAt(static_cast<int>(at + i) + 1, row);
        if (colour == -1) colour = c;
        else if (c != colour) return -2;
    }
    return colour;
}

// How many times part stands in text, overlapping ones counted.
inline int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace corvane::testing
