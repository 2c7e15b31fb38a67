#pragma once
// The terminal's input, read by the program itself (curses only draws): its bytes go through the
// key decoder, so a bad byte or a terminal's answer never becomes a stray key, and the answers
// to a query are read from the same bytes, while the keys typed meanwhile wait in their order. A resize, Ctrl-C
// and a hang-up wake a read that waits, through a pipe that the signal handlers write to, and the
// end of the terminal's input is a hang-up as well.

#include <chrono>
#include <csignal>
#include <deque>
#include <optional>

#include "platform/key_decoder.h"

namespace corvane {

class TerminalInput {
public:
    enum class Event {
        None,       // the time ran out
        Key,        // key holds it
        Resize,     // the terminal's size changed
        Interrupt,  // Ctrl-C, while interrupts are caught
        HangUp,     // the program must end now: signal holds SIGHUP, SIGTERM or SIGINT
    };
    struct Result {
        Event event = Event::None;
        int key = 0;
        int signal = 0;
    };

    TerminalInput(int fd, InputEncoding encoding);

    // A key or an event that is there already, or the first to arrive within timeout (negative:
    // wait for ever).
    Result Next(std::chrono::milliseconds timeout);

    // While on, the terminal's replies are kept for NextReply; off, they are dropped (and those
    // not taken yet with them).
    void CollectReplies(bool on);
    // The next reply, waiting until the deadline at most; keys read meanwhile wait for Next.
    std::optional<TerminalReply> NextReply(std::chrono::steady_clock::time_point deadline);
    // In the middle of a sequence or string, which may be an answer still arriving.
    bool InsideSequence() const { return decoder_.State() != KeyDecoder::Waiting::Nothing; }
    // Until then an answer that missed its wait may still arrive, in pieces over a slow link: a
    // sequence that has begun waits as long as a whole answer may take, so none of it becomes keys.
    void ExpectLateAnswer(std::chrono::steady_clock::time_point until) { lateUntil_ = until; }

private:
    bool ReadBytes(bool& hungUp);
    void Decode(std::string_view bytes);
    void Settle(std::chrono::steady_clock::time_point now);
    std::chrono::milliseconds PauseLength(std::chrono::steady_clock::time_point now) const;

    int fd_;
    KeyDecoder decoder_;
    DecodedInput decoded_;
    std::size_t nextKey_ = 0;
    std::chrono::steady_clock::time_point lastByte_{};
    std::chrono::steady_clock::time_point lateUntil_{};
    bool collecting_ = false;
    std::deque<TerminalReply> replies_;
};

// Installs the handlers that feed the input's pipe: the resize signal, and Ctrl-C while caught.
// Call before curses starts, so that curses does not put in its own.
void InstallInputSignals();
// Whether the program was continued after a stop (SIGCONT) since this was last asked.
bool ContinuedSinceAsked();
// Ctrl-C is an Interrupt event while on; off, it ends the program like SIGTERM.
void CatchInterrupts(bool on);
// For the handlers of SIGINT, SIGTERM and SIGHUP: true when the input takes the signal over (it
// ends the program from the main flow, where the work can be saved; a SIGHUP or SIGTERM after the
// first waits for it); false when the signal must end the program at once (another second one, or
// none of the input's).
bool DeferTermination(int signal);
// The termination signal that waits to be handled by the main flow, or 0.
int PendingTermination();
// Whether the input takes termination signals over at all (on while the terminal console runs).
void DeferTerminationSignals(bool on);

}  // namespace corvane
