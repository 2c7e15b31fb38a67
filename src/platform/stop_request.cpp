/*
 * Turns a stop request into a byte in a non-blocking pipe, so a loop can wait for it by polling.
 * Request writes the byte directly and, while a StopOnSignals lives, OnStopSignal writes it
 * through gSignalledPipe. No byte is read back here, so a request, once made, stays.
 */
#include "platform/stop_request.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace corvane {

namespace {

std::atomic<int> gSignalledPipe{-1};
struct sigaction gPreviousInt, gPreviousTerm;

void OnStopSignal(int) {
    // write may change errno, and the code interrupted may be about to read it.
    const int saved = errno;
    const int fd = gSignalledPipe.load();
    if (fd >= 0) {
        const char byte = 's';
        [[maybe_unused]] ssize_t ignored = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

StopRequest::StopRequest() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        read_ = fds[0];
        write_ = fds[1];
    }
}

StopRequest::~StopRequest() {
    if (read_ >= 0) ::close(read_);
    if (write_ >= 0) ::close(write_);
}

void StopRequest::Request() {
    const char byte = 's';
    [[maybe_unused]] ssize_t ignored = ::write(write_, &byte, 1);   // a full pipe is requested already
}

bool StopRequest::Requested() const {
    pollfd p{read_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

StopOnSignals::StopOnSignals(StopRequest& request) {
    struct sigaction action{};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;   // no SA_RESTART: a blocking call returns, and the loop looks at the request
    // Stored before the handlers go in, and cleared after they come out, so that a signal in
    // between finds the pipe.
    gSignalledPipe.store(request.write_);
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
}

StopOnSignals::~StopOnSignals() {
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    gSignalledPipe.store(-1);
}

}  // namespace corvane
