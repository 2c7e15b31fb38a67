#include "platform/signal_wake.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace corvane {

namespace {

// Read by the signal handlers; lock-free atomics are safe to use there.
std::atomic<int> gWakeRead{-1};
std::atomic<int> gWakeWrite{-1};
std::atomic<int> gEndSignal{0};

}  // namespace

void OpenSignalWake() {
    if (gWakeRead >= 0) return;
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    gWakeWrite = fds[1];
    gWakeRead = fds[0];
}

int SignalWakeFd() { return gWakeRead; }

void WakeWaits() {
    const int fd = gWakeWrite;
    if (fd < 0) return;
    const int saved = errno;
    const char byte = 1;
    // A full pipe wakes the waits already.
    [[maybe_unused]] ssize_t ignored = ::write(fd, &byte, 1);
    errno = saved;
}

void DrainSignalWake() {
    const int fd = gWakeRead;
    if (fd < 0) return;
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

bool RequestEnd(int signal) {
    int none = 0;
    if (!gEndSignal.compare_exchange_strong(none, signal)) return false;
    WakeWaits();
    return true;
}

int EndRequested() { return gEndSignal; }

}  // namespace corvane
