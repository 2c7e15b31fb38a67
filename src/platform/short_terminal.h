#pragma once
// The 25-row screen on a terminal of fewer rows: which rows are shown, top to bottom.

#include <vector>

#include "platform/screen.h"

namespace corvane {

// The fewest terminal rows the screen is shown on: one row short of the screen.
constexpr int FewestTerminalRows = Screen::Height - 1;

// The screen's rows (1-based) in the order a terminal of terminalRows rows shows them. At 25 rows
// or more, all of them. At 24, one row is left out: the lowest blank row that does not hold the
// cursor (on most screens row 25, below the panels), so no text and no prompt is lost; on a screen
// with no such row, row 1, as the screen scrolled up by one.
std::vector<int> RowsShown(const Screen& screen, int terminalRows);

}  // namespace corvane
