#pragma once
// The 80 x 25 colour text screen, kept in memory. It follows the rules of a DOS text console:
// output goes to the current window, wraps at its right edge and scrolls only the window.
// It is pure: the terminal backend shows it, tests read it back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_colours.h"

namespace corvane {

// A window's corners on the screen: absolute, 1-based, inclusive.
struct TextWindow {
    int left, top, right, bottom;
};

class Screen {
public:
    static constexpr int Width = 80;
    static constexpr int Height = 25;

    struct Cell {
        unsigned char ch = ' ';
        uint8_t colour = 7;
    };

    Screen();
    virtual ~Screen() = default;

    // Window corners are absolute and 1-based; the cursor goes to the window's top-left corner.
    void SetWindow(int left, int top, int right, int bottom);
    void SetWindow(const TextWindow& window) { SetWindow(window.left, window.top, window.right, window.bottom); }
    void ClearWindow();
    void ClearToEndOfLine();
    // Window-relative, 1-based; a position outside the window is ignored.
    void GotoXY(int x, int y);
    int WhereX() const { return cursorX_ - left_ + 1; }
    int WhereY() const { return cursorY_ - top_ + 1; }
    void SetColour(int colour) { colour_ = static_cast<uint8_t>(colour & 15); }
    void SetColour(DosColour colour) { SetColour(ColourNumber(colour)); }
    int Colour() const { return colour_; }

    // '\n' is a line break, '\r' returns to the window's left edge, '\b' steps back one column.
    void Write(std::string_view text);
    void Write(char c);
    void WriteLine(std::string_view text = {});
    // Right-aligned in width columns; a longer number is written whole.
    void WriteNumber(long value, int width = 0);
    // Fixed point, rounded to decimals (halves away from zero), right-aligned in width columns.
    void WriteReal(double value, int width, int decimals);

    // Read-back, absolute 1-based coordinates.
    const Cell& At(int column, int row) const;
    std::string RowText(int row) const;          // all 80 characters
    std::string RowTextTrimmed(int row) const;   // without trailing blanks
    std::string Text() const;                    // 25 trimmed rows, each ended by '\n'
    int ColourAt(int column, int row) const { return At(column, row).colour; }
    int CursorColumn() const { return cursorX_; }
    int CursorRow() const { return cursorY_; }
    int WindowLeft() const { return left_; }
    int WindowTop() const { return top_; }
    int WindowRight() const { return right_; }
    int WindowBottom() const { return bottom_; }

    // Everything written since the start, line breaks included, scrolled-away text too.
    const std::string& Transcript() const { return transcript_; }
    void ClearTranscript() { transcript_.clear(); }
    // Tests read the transcript; a long session at a real terminal has no use for it.
    void KeepTranscript(bool keep) {
        keepTranscript_ = keep;
        if (!keep) transcript_.clear();
    }
    bool KeepsTranscript() const { return keepTranscript_; }

    // Bumped on every change, so a presenter can tell whether the screen needs redrawing.
    uint64_t Version() const { return version_; }

protected:
    // Called after every change, so that a backend can show the progress of long work.
    virtual void Changed() {}

private:
    void Touch() {
        ++version_;
        Changed();
    }
    void NewLine();
    void ScrollWindow();
    static void PadLeft(std::string& text, int width);
    static std::string FormatFixed(double value, int decimals);
    Cell& CellAt(int column, int row);

    std::array<std::array<Cell, Width>, Height> cells_{};
    int left_ = 1, top_ = 1, right_ = Width, bottom_ = Height;
    int cursorX_ = 1, cursorY_ = 1;
    uint8_t colour_ = 7;
    std::string transcript_;
    bool keepTranscript_ = true;
    uint64_t version_ = 0;
};

}  // namespace corvane
