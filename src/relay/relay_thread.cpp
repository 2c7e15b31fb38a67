/*
 * Runs a relay on its own thread, which stores each message under the mutex for other threads to
 * copy, until the destructor asks it to stop and waits for it.
 */
#include "relay/relay_thread.h"

namespace corvane {

Status RelayThread::Start(const RelayOptions& options, std::unique_ptr<RelayThread>& started) {
    std::unique_ptr<RelayThread> made(new RelayThread());
    if (Status ok = Relay::Start(options, made->relay_); !ok) return ok;
    RelayThread* self = made.get();
    const RelayMessages messages{[self](const std::string& line) { self->Note(line); },
                                 [self](const std::string& line) { self->Note(line); }};
    // Started last, when relay_ is set. self stays valid because moving the unique_ptr hands over
    // the pointer and leaves the object in place.
    self->thread_ = std::thread([self, messages] { self->relay_->Run(self->stop_.Fd(), messages); });
    started = std::move(made);
    return Status::Ok();
}

RelayThread::~RelayThread() {
    // Without the request first, join would wait on a Run that has no reason to return.
    stop_.Request();
    if (thread_.joinable()) thread_.join();
}

std::string RelayThread::LastNews() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return news_;
}

void RelayThread::Note(const std::string& line) {
    std::lock_guard<std::mutex> hold(mutex_);
    news_ = line;
}

std::string CaptureBeside(const std::string& dataFile) {
    constexpr std::string_view extension = ".crv";
    // "game.crv" gives "game.cap", but a file named just ".crv" gives ".crv.cap", so the stem is
    // never empty.
    if (dataFile.size() > extension.size() && dataFile.ends_with(extension))
        return dataFile.substr(0, dataFile.size() - extension.size()) + ".cap";
    return dataFile + ".cap";
}

}  // namespace corvane
