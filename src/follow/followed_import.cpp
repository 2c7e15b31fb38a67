#include "follow/followed_import.h"

#include <algorithm>
#include <cstring>

namespace corvane {

FollowedImport::FollowedImport(Workspace& ws, ImportEvents& events)
    : ws_(ws), events_(events), thread_([this] { Run(); }) {}

FollowedImport::~FollowedImport() { Finish(); }

void FollowedImport::Finish() {
    if (finished_) return;
    finished_ = true;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (!begun_) return;
    ws_.UpdateDerivedData(events_);
    ws_.MarkChanged();
}

void FollowedImport::Read(std::string_view text) {
    if (text.empty() || finished_) return;
    if (!begun_) {
        ws_.BeginImport(events_);
        begun_ = true;
    }
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [this] { return waiting_; });   // the thread has reached its first wait
    pending_.append(text);
    waiting_ = false;
    changed_.notify_all();
    changed_.wait(hold, [this] { return waiting_; });
    hold.unlock();
    ws_.UpdateDerivedData(events_);
    ws_.MarkChanged();
}

std::size_t FollowedImport::Take(char* buffer, std::size_t size) {
    std::unique_lock<std::mutex> hold(mutex_);
    if (pending_.empty()) {
        waiting_ = true;
        changed_.notify_all();
        changed_.wait(hold, [this] { return !pending_.empty() || closing_; });
        if (pending_.empty()) return 0;
    }
    const std::size_t n = std::min(size, pending_.size());
    std::memcpy(buffer, pending_.data(), n);
    pending_.erase(0, n);
    return n;
}

void FollowedImport::Run() {
    // A Ctrl-Z ends a capture's reading; followed text goes on after it with a reader of its own.
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            if (closing_) return;
        }
        CaptureReader lines([this](char* buffer, std::size_t size) { return Take(buffer, size); });
        ws_.ReadLines(lines, events_, &outside_);
    }
}

}  // namespace corvane
