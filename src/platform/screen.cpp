/*
 * Applies written text to a grid of cells through a window and a cursor. The text and number
 * writers all end in Write(char), which stores the character, advances the cursor and relies on
 * NewLine and ScrollWindow at the window's edges. The cursor is held in absolute coordinates and
 * kept inside the window, so CellAt checks no bounds, while At, which callers use, returns a blank
 * cell for a position off the screen.
 */
#include "platform/screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvane {

Screen::Screen() = default;

Screen::Cell& Screen::CellAt(int column, int row) {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

const Screen::Cell& Screen::At(int column, int row) const {
    static const Cell outside{};
    if (column < 1 || column > Width || row < 1 || row > Height) return outside;
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void Screen::SetWindow(int left, int top, int right, int bottom) {
    left = std::clamp(left, 1, Width);
    // Each far corner is clamped against the near one already clamped, so a window has at least
    // one cell: corners 70, 5, 60, 90 become 70, 5, 70, 25.
    right = std::clamp(right, left, Width);
    top = std::clamp(top, 1, Height);
    bottom = std::clamp(bottom, top, Height);
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    cursorX_ = left_;
    cursorY_ = top_;
    Touch();
}

void Screen::ClearWindow() {
    for (int row = top_; row <= bottom_; ++row)
        for (int column = left_; column <= right_; ++column) CellAt(column, row) = Cell{' ', colour_};
    cursorX_ = left_;
    cursorY_ = top_;
    Touch();
}

void Screen::ClearToEndOfLine() {
    for (int column = cursorX_; column <= right_; ++column) CellAt(column, cursorY_) = Cell{' ', colour_};
    Touch();
}

void Screen::GotoXY(int x, int y) {
    int column = left_ + x - 1;
    int row = top_ + y - 1;
    if (x < 1 || y < 1 || column > right_ || row > bottom_) return;
    cursorX_ = column;
    cursorY_ = row;
    Touch();
}

void Screen::ScrollWindow() {
    // Going from the top down, each row is read before it is overwritten.
    for (int row = top_; row < bottom_; ++row)
        for (int column = left_; column <= right_; ++column) CellAt(column, row) = CellAt(column, row + 1);
    for (int column = left_; column <= right_; ++column) CellAt(column, bottom_) = Cell{' ', colour_};
}

void Screen::NewLine() {
    cursorX_ = left_;
    if (cursorY_ < bottom_) {
        ++cursorY_;
    } else {
        ScrollWindow();
    }
}

void Screen::Write(char c) {
    if (keepTranscript_) transcript_.push_back(c);
    Touch();
    switch (c) {
        case '\n':
            NewLine();
            return;
        case '\r':
            cursorX_ = left_;
            return;
        case '\b':
            if (cursorX_ > left_) --cursorX_;
            return;
        case '\a':
            return;
        default:
            break;
    }
    CellAt(cursorX_, cursorY_) = Cell{static_cast<unsigned char>(c), colour_};
    if (cursorX_ < right_) {
        ++cursorX_;
    } else {
        // The wrap comes right after the last column is filled, not with the next character. A
        // full line followed by '\n' therefore leaves an empty row, and filling the bottom right
        // cell scrolls the window.
        NewLine();
    }
}

void Screen::Write(std::string_view text) {
    for (char c : text) Write(c);
}

void Screen::WriteLine(std::string_view text) {
    Write(text);
    Write('\n');
}

void Screen::WriteNumber(long value, int width) {
    std::string text = std::to_string(value);
    PadLeft(text, width);
    Write(text);
}

void Screen::WriteReal(double value, int width, int decimals) {
    std::string text = FormatFixed(value, std::clamp(decimals, 0, 20));
    PadLeft(text, width);
    Write(text);
}

void Screen::PadLeft(std::string& text, int width) {
    width = std::min(width, 255);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
}

// Rounds the shortest decimal form of the value half away from zero, as one would by hand:
// 12.345 gives 12.35 and 0.625 gives 0.63, although neither is exact in binary.
std::string Screen::FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    char buffer[400];
    // Without a precision, to_chars gives the shortest digits that read back as the same value;
    // rounding works on those.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    std::string digits(buffer, result.ptr);
    std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[static_cast<std::size_t>(decimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    std::string number = whole + fraction;
    // Carries from the last digit to the left. 9.996 to two decimals starts as "999" and becomes
    // "000" with the carry left over, so a 1 goes in front: "1000", shown as 10.00.
    for (std::size_t i = number.size(); roundUp && i-- > 0;) {
        if (number[i] == '9') {
            number[i] = '0';
        } else {
            ++number[i];
            roundUp = false;
        }
    }
    if (roundUp) number.insert(0, 1, '1');
    std::string text = number.substr(0, number.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) text += "." + number.substr(number.size() - static_cast<std::size_t>(decimals));
    // The sign is decided after rounding, so -0.004 to two decimals gives 0.00 without a minus.
    if (std::signbit(value) && number.find_first_not_of('0') != std::string::npos) text.insert(0, 1, '-');
    return text;
}

std::string Screen::RowText(int row) const {
    std::string text;
    for (int column = 1; column <= Width; ++column) text.push_back(static_cast<char>(At(column, row).ch));
    return text;
}

std::string Screen::RowTextTrimmed(int row) const {
    std::string text = RowText(row);
    // In a blank row nothing is found, and npos + 1 wraps to 0, which erases the whole text.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string Screen::Text() const {
    std::string text;
    for (int row = 1; row <= Height; ++row) {
        text += RowTextTrimmed(row);
        text.push_back('\n');
    }
    return text;
}

}  // namespace corvane
