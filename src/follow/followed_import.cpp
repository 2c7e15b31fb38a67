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
    // Game text only in what the end completed (a last line without its line end) begins late.
    if (!begun_ && notes_.gameText) Begin();
    if (!begun_ && !notes_.gameText) return;
    ws_.UpdateDerivedData(events_);
    ws_.MarkChanged();
}

void FollowedImport::Begin() {
    // The statuses as they are now: the screens may have changed them since the last piece.
    if (!statusBefore_) statusBefore_ = std::make_unique<Table<SectorStatus, MaxSectors>>();
    *statusBefore_ = ws_.u.SectorStatusTable;
    ws_.BeginImport(events_);
    begun_ = true;
}

void FollowedImport::Read(std::string_view text) {
    if (text.empty() || finished_) return;
    if (!begun_) Begin();
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [this] { return waiting_; });   // the thread has reached its first wait
    pending_.append(text);
    waiting_ = false;
    changed_.notify_all();
    changed_.wait(hold, [this] { return waiting_; });
    hold.unlock();
    if (!notes_.gameText) {
        // No game text yet: the negation is all that changed, and the next text begins again.
        ws_.u.SectorStatusTable = *statusBefore_;
        begun_ = false;
        return;
    }
    statusBefore_.reset();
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
        ws_.ReadLines(lines, events_, &notes_);
    }
}

}  // namespace corvane
