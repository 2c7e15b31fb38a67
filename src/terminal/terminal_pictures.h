#pragma once
// The terminal's own pixel graphics: asks the terminal once what it can show (kitty graphics or
// sixel), then puts pictures on it and takes them off. Plain file descriptors, no curses: the
// terminal backend calls it and gives the keys typed meanwhile back to its own key reader.
//
// CORVANE_GRAPHICS in the environment: "none" shows no pictures (the terminal is not asked),
// "ega" draws the maps at 640 x 350 on a terminal that can show pictures; anything else is VGA
// ("text", the maps in text cells, is the console's: it does not ask for pictures at all).

#include <chrono>
#include <string>
#include <string_view>

#include "platform/graphics_answers.h"
#include "platform/surface.h"

namespace corvane {

// Writes all of bytes to the terminal, waiting while it is busy; stops when it is gone.
void WriteToTerminal(int output, std::string_view bytes);

class TerminalPictures {
public:
    TerminalPictures(int input, int output) : input_(input), output_(output) {}

    // GraphicsAdapter::Vga or Ega if the terminal shows pictures, else NotFound. Waits about
    // 200 ms for the terminal's first answer. Bytes read that were no answer go to keys.
    int Detect(std::string& keys);

    // Over the whole text area, as large as it fits; the cursor is hidden meanwhile. Called again
    // while a picture is up (the window changed size), it replaces it.
    void Show(const Surface& surface);
    // Deletes the picture; the caller redraws the text screen in full, which clears what is left.
    void Remove();

    // An answer that missed the detection's wait may still arrive for a while; until then the
    // key reader passes what it reads through here first, so no byte of it becomes a key.
    bool AnswerMayArrive() const;
    // Reads what arrives on the input within timeout (one read, and the rest of an answer that
    // began), drops the answers and appends the rest to keys.
    void DrainLateAnswer(std::chrono::milliseconds timeout, std::string& keys);
    // How long the answer may still take, for a reader that blocks.
    std::chrono::milliseconds LateAnswerWindow() const;

private:
    enum class Protocol { None, Kitty, Sixel };
    // Reads into the reader until it is done or the deadline passes; false at the deadline.
    bool ReadAnswer(std::chrono::steady_clock::time_point deadline, std::string& keys);
    void WriteAll(const std::string& bytes) const { WriteToTerminal(output_, bytes); }

    int input_, output_;
    Protocol protocol_ = Protocol::None;
    GraphicsAnswerReader reader_;
    int answeredColumns_ = 0, answeredRows_ = 0;  // the text area when its pixel size was answered
    std::chrono::steady_clock::time_point lateUntil_{};
    bool showing_ = false;
};

}  // namespace corvane
