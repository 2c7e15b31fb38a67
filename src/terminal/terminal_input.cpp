#include "terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/signal_wake.h"

namespace corvane {

namespace {

using Clock = std::chrono::steady_clock;

// ESC alone is a key of its own: the rest of a sequence a key sends comes at once.
constexpr auto SequencePause = std::chrono::milliseconds(25);
// A terminal's answer can come in pieces; one left unfinished this long is given up.
constexpr auto StringPause = std::chrono::milliseconds(150);
// An answer that has begun after its query gave up waiting is finished within this.
constexpr auto LateAnswerPause = std::chrono::milliseconds(1000);

// Written by the signal handlers; lock-free atomics are safe to use there.
std::atomic<bool> gResized{false};
std::atomic<bool> gContinued{false};
std::atomic<int> gInterrupts{0};
std::atomic<bool> gCatchInterrupts{false};
std::atomic<bool> gDeferTermination{false};

void OnResize(int) {
    gResized = true;
    WakeWaits();
}

// Stopped from outside and continued, the terminal may be in the shell's mode and its screen
// another's: taken as a resize, with the mode to restore too.
void OnContinue(int) {
    gContinued = true;
    gResized = true;
    WakeWaits();
}

}  // namespace

void InstallInputSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    OpenSignalWake();
    struct sigaction action {};
    action.sa_handler = OnResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    action.sa_handler = OnContinue;
    sigaction(SIGCONT, &action, nullptr);
}

bool ContinuedSinceAsked() { return gContinued.exchange(false); }

void CatchInterrupts(bool on) { gCatchInterrupts = on; }

void DeferTerminationSignals(bool on) { gDeferTermination = on; }

bool DeferTermination(int signal) {
    if (signal == SIGINT && gCatchInterrupts) {
        ++gInterrupts;
        WakeWaits();
        return true;
    }
    if (!gDeferTermination) return false;
    if (RequestEnd(signal)) return true;
    // A closed terminal says so more than once (the hang-up, the shell's SIGHUP, a SIGTERM
    // beside them): those wait for the work the first one keeps. Anything else ends at once.
    return signal == SIGHUP || signal == SIGTERM;
}

int PendingTermination() { return EndRequested(); }

TerminalInput::TerminalInput(int fd, InputEncoding encoding) : fd_(fd), decoder_(encoding) {}

std::chrono::milliseconds TerminalInput::PauseLength(Clock::time_point now) const {
    if (now < lateUntil_) return LateAnswerPause;
    return decoder_.State() == KeyDecoder::Waiting::String ? StringPause : SequencePause;
}

void TerminalInput::Settle(Clock::time_point now) {
    if (decoder_.State() != KeyDecoder::Waiting::Nothing && now - lastByte_ >= PauseLength(now))
        decoder_.Pause(decoded_);
}

bool TerminalInput::ReadBytes(bool& hungUp) {
    char buffer[512];
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got > 0) {
        Decode(std::string_view(buffer, static_cast<std::size_t>(got)));
        return true;
    }
    // 0 bytes or EIO: the terminal is gone, and every later read would say so again at once.
    if (got == 0 || (errno != EINTR && errno != EAGAIN)) hungUp = true;
    return false;
}

// Answers that arrive while no query waits are consumed and dropped.
void TerminalInput::Decode(std::string_view bytes) {
    lastByte_ = Clock::now();
    decoder_.Feed(bytes, decoded_);
    if (collecting_) replies_.insert(replies_.end(), decoded_.replies.begin(), decoded_.replies.end());
    decoded_.replies.clear();
}

void TerminalInput::CollectReplies(bool on) {
    collecting_ = on;
    if (!on) replies_.clear();
}

// Signals that arrive meanwhile stay flagged for Next: the wake pipe is only emptied here.
std::optional<TerminalReply> TerminalInput::NextReply(Clock::time_point deadline) {
    for (;;) {
        if (!replies_.empty()) {
            TerminalReply reply = std::move(replies_.front());
            replies_.pop_front();
            return reply;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd fds[2] = {{fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
        int ready = poll(fds, SignalWakeFd() >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready > 0 && SignalWakeFd() >= 0 && fds[1].revents != 0) DrainSignalWake();
        if (ready < 0 && errno != EINTR) return std::nullopt;
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            bool hungUp = (fds[0].revents & POLLNVAL) != 0;
            if (!hungUp) ReadBytes(hungUp);
            if (hungUp) return std::nullopt;  // Next tells it
        }
    }
}

TerminalInput::Result TerminalInput::Next(std::chrono::milliseconds timeout) {
    const bool forever = timeout.count() < 0;
    const Clock::time_point deadline = forever ? Clock::time_point::max() : Clock::now() + timeout;
    // A look for a key (timeout 0) must still read what the terminal has sent: once at least.
    bool looked = false;
    for (;;) {
        if (int signal = EndRequested(); signal != 0) return {Event::HangUp, 0, signal};
        if (gResized.exchange(false)) return {Event::Resize};
        if (gInterrupts > 0) {
            --gInterrupts;
            return {Event::Interrupt};
        }
        const Clock::time_point now = Clock::now();
        Settle(now);
        if (nextKey_ < decoded_.keys.size()) {
            int key = decoded_.keys[nextKey_++];
            if (nextKey_ == decoded_.keys.size()) {
                decoded_.keys.clear();
                nextKey_ = 0;
            }
            return {Event::Key, key};
        }

        Clock::time_point until = deadline;
        if (decoder_.State() != KeyDecoder::Waiting::Nothing) until = std::min(until, lastByte_ + PauseLength(now));
        int waitMs = -1;
        if (until != Clock::time_point::max()) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
            if (left <= 0 && until == deadline && !forever && looked) return {};
            waitMs = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
        int ready = poll(fds, SignalWakeFd() >= 0 ? 2 : 1, waitMs);
        looked = true;
        // The handlers set their flag before they write: the flags are looked at again next.
        if (ready > 0 && SignalWakeFd() >= 0 && fds[1].revents != 0) DrainSignalWake();
        if (ready < 0 && errno != EINTR) return {Event::HangUp, 0, SIGHUP};
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            bool hungUp = (fds[0].revents & POLLNVAL) != 0;
            if (!hungUp) ReadBytes(hungUp);
            if (hungUp) return {Event::HangUp, 0, SIGHUP};
        }
    }
}

}  // namespace corvane
