#pragma once
// Terminal programs record the game's colours as ANSI escape sequences: ESC, "[", parameters
// (digits, ";", "?" and the like), then one final letter. The stripper drops them from a byte
// stream, one byte at a time, so a sequence split across two reads is dropped all the same.

#include "platform/control_codes.h"

namespace corvane {

class AnsiStripper {
public:
    // True when c is text to keep. A byte that breaks off a sequence is kept and leaves the
    // stripper in plain text, so asking again about that same byte gives the same answer.
    bool Keep(unsigned char c) {
        switch (state_) {
            case State::Text:
                if (c != Esc) return true;
                state_ = State::Escape;
                return false;
            case State::Escape:
                if (c == '[') {
                    state_ = State::Parameters;
                    return false;
                }
                state_ = State::Text;   // a lone ESC is dropped, what follows is text
                return Keep(c);
            case State::Parameters:
                if (c >= 0x30 && c <= 0x3F) return false;
                state_ = State::Text;
                if (c >= 0x40 && c <= 0x7E) return false;   // the final letter
                return Keep(c);
        }
        return true;
    }

    // Outside a sequence, every byte above ESC is text.
    bool InText() const { return state_ == State::Text; }

private:
    enum class State { Text, Escape, Parameters };
    State state_ = State::Text;
};

}  // namespace corvane
