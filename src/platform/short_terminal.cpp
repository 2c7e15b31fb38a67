/*
 * Lists the screen rows to show, leaving one out on a shorter terminal; otherwise the row left out
 * is 0, which matches none, so all stay.
 */
#include "platform/short_terminal.h"

namespace corvane {

namespace {

int RowLeftOut(const Screen& screen) {
    for (int row = Screen::Height; row >= 1; --row)
        if (row != screen.CursorRow() && screen.RowTextTrimmed(row).empty()) return row;
    return 1;
}

}  // namespace

std::vector<int> RowsShown(const Screen& screen, int terminalRows) {
    const int leftOut = terminalRows < Screen::Height ? RowLeftOut(screen) : 0;
    std::vector<int> rows;
    for (int row = 1; row <= Screen::Height; ++row)
        if (row != leftOut) rows.push_back(row);
    return rows;
}

}  // namespace corvane
