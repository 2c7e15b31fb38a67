#pragma once
// Small helpers for the port screens' tests: ports by hand and finding a line on the screen.

#include <array>
#include <string>

#include "core/universe.h"
#include "platform/screen.h"

namespace corvane::testing::ports {

inline void SetPort(Universe& u, int s, std::array<int, 3> amounts, std::array<int, 3> percents = {100, 100, 100},
                    int portClass = 1) {
    PortRecord& p = u.PortTable[s];
    for (int k = 1; k <= 3; ++k) {
        p.Amount[k] = static_cast<int16_t>(amounts[static_cast<std::size_t>(k - 1)]);
        p.Percent[k] = static_cast<int16_t>(percents[static_cast<std::size_t>(k - 1)]);
    }
    p.PortClass = static_cast<uint8_t>(portClass);
}

// The first row (1..25) whose text contains what, or 0.
inline int FindRow(const Screen& screen, const std::string& what) {
    for (int row = 1; row <= Screen::Height; ++row)
        if (screen.RowText(row).find(what) != std::string::npos) return row;
    return 0;
}

// The colour of the first character of what on the screen, or -1 when it is not shown.
inline int ColourOf(const Screen& screen, const std::string& what) {
    int row = FindRow(screen, what);
    if (row == 0) return -1;
    return screen.ColourAt(static_cast<int>(screen.RowText(row).find(what)) + 1, row);
}

// A line as WriteCentered puts it on the screen, trailing blanks trimmed.
inline std::string Centered(const std::string& text) {
    std::string line = std::string(static_cast<std::size_t>((80 - static_cast<int>(text.size())) / 2), ' ') + text;
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

}  // namespace corvane::testing::ports
