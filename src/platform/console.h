#pragma once
// The console: the in-memory screen plus a keyboard and a way to show the screen.
// Backends: the terminal (ncurses) for real use, the scripted one for tests.

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/screen.h"

namespace corvane {

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyBackspace = 8;

class Console : public Screen {
public:
    // One key without echo: a character code 1..255, Enter as 13, ESC as 27, Backspace as 8;
    // 0 for a key that has no character (arrows, function keys).
    virtual int ReadKey() = 0;
    // Whether a key waits, without reading it.
    virtual bool KeyPressed() = 0;
    // Show the screen now; backends also do this before they wait for a key.
    virtual void Present() {}
    // Hand the terminal to another program and take it back.
    virtual void Suspend() {}
    virtual void Resume() {}

    // A typed line with echo and Backspace, up to maxLength characters; Enter echoes a line break.
    std::string ReadLine(int maxLength);

private:
    void EraseBack();
};

// Keys come from a script; when it runs out the test fails at once instead of hanging.
class ScriptedConsole : public Console {
public:
    explicit ScriptedConsole(std::string keys = {}) : keys_(std::move(keys)) {}

    int ReadKey() override;
    // Only keys queued with PressDuringWork are seen as waiting, so a listing that polls for
    // an abort key does not swallow the keys meant for its later prompts.
    bool KeyPressed() override { return !busyKeys_.empty(); }

    void Type(const std::string& keys) { keys_ += keys; }
    void PressDuringWork(const std::string& keys) { busyKeys_ += keys; }
    bool ScriptDone() const { return position_ >= keys_.size() && busyKeys_.empty(); }
    std::size_t KeysLeft() const { return keys_.size() - position_; }

private:
    std::string keys_;
    std::size_t position_ = 0;
    std::string busyKeys_;
};

class ScriptExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace corvane
