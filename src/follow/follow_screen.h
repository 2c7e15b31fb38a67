#pragma once
// Following a capture in the full-screen program: while it waits for a key at any menu or
// prompt, what the capture gains is imported, the main menu draws itself again with the news,
// and the terminal's title says what is followed and how many lines were read. Following begins
// at the capture's end when the program starts, and its first look is at the main menu, once the
// universe is open.

#include <functional>
#include <string>

#include "follow/capture_follower.h"
#include "ui/app.h"

namespace corvane {

class FollowCaptureScreen {
public:
    FollowCaptureScreen(App& app, const std::string& capture);
    ~FollowCaptureScreen();
    FollowCaptureScreen(const FollowCaptureScreen&) = delete;
    FollowCaptureScreen& operator=(const FollowCaptureScreen&) = delete;

    // What the title says besides the capture (the relay's last news), asked at each look.
    void SetNote(std::function<std::string()> note) { note_ = std::move(note); }

private:
    class QuietEvents final : public ImportEvents {
        void Step(ImportStep) override {}
        void NewInformation(const ImportItem&) override {}
        bool WatchesItems() const override { return false; }
        void LaneTraced(SpaceLane) override {}
        void ReadFailed(const Status&) override {}
    };

    void Look();
    void ShowTitle(const Status& status);

    App& app_;
    QuietEvents events_;
    CaptureFollower follower_;
    bool begun_ = false;
    std::function<std::string()> note_;
    std::string shownTitle_;
};

}  // namespace corvane
