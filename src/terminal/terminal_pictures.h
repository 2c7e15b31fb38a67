#pragma once
// The terminal's own pixel graphics: asks the terminal once what it can show (kitty graphics or
// sixel), then puts pictures on it and takes them off. Plain file descriptors, no curses: the
// answers are read through the terminal's input, where the keys typed meanwhile wait.
//
// CORVANE_GRAPHICS in the environment: "none" shows no pictures (the terminal is not asked),
// "ega" draws the maps at 640 x 350 on a terminal that can show pictures; anything else is VGA
// ("text", the maps in text cells, is the console's: it does not ask for pictures at all).

#include <chrono>
#include <string>
#include <string_view>

#include "platform/graphics_answers.h"
#include "platform/surface.h"
#include "terminal/terminal_input.h"

namespace corvane {

// Writes all of bytes to the terminal, waiting while it is busy; stops when it is gone.
void WriteToTerminal(int output, std::string_view bytes);

class TerminalPictures {
public:
    explicit TerminalPictures(int output) : output_(output) {}

    // GraphicsAdapter::Vga or Ega if the terminal shows pictures, else NotFound. Waits about
    // 200 ms for the terminal's first answer; an answer later than that is swallowed by the input.
    int Detect(TerminalInput& input);

    // Over the whole text area, as large as it fits; the cursor is hidden meanwhile. Called again
    // while a picture is up (the window changed size), it replaces it.
    void Show(const Surface& surface);
    // Deletes the picture; the caller redraws the text screen in full, which clears what is left.
    void Remove();

private:
    enum class Protocol { None, Kitty, Sixel };
    // Reads replies into the answer until it is done or the deadline passes; false at the deadline.
    bool ReadAnswer(TerminalInput& input, std::chrono::steady_clock::time_point deadline);
    void WriteAll(const std::string& bytes) const { WriteToTerminal(output_, bytes); }

    int output_;
    Protocol protocol_ = Protocol::None;
    GraphicsAnswer answer_;
    int answeredColumns_ = 0, answeredRows_ = 0;  // the text area when its pixel size was answered
    bool showing_ = false;
};

}  // namespace corvane
