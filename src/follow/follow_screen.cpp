/*
 * Follows a capture from within the console's waiting for keys: the work registered there polls
 * the follower, renews the title and has the main menu redrawn when something changed.
 */
#include "follow/follow_screen.h"

namespace corvane {

FollowCaptureScreen::FollowCaptureScreen(App& app, const std::string& capture)
    : app_(app), follower_(app.ws, capture, events_) {
    follower_.StartAtEnd();
    ShowTitle(Status::Ok());
    app_.con.SetWaitingWork([this] { Look(); });
}

// The waiting work holds a pointer to this object, so it is taken out before the object goes.
FollowCaptureScreen::~FollowCaptureScreen() { app_.con.SetWaitingWork(nullptr); }

void FollowCaptureScreen::Look() {
    // RedrawMenu is set only while the main menu waits for a key, so the first poll happens there;
    // later ones run at other prompts too, without a redraw.
    if (!begun_ && !app_.RedrawMenu) {
        ShowTitle(Status::Ok());
        return;   // still starting up: no universe to read into yet
    }
    begun_ = true;
    const CaptureFollower::Look look = follower_.Poll();
    ShowTitle(look.status);
    if (look.Changed() && app_.RedrawMenu) app_.RedrawMenu();
}

void FollowCaptureScreen::ShowTitle(const Status& status) {
    std::string title = "Corvane: following " + follower_.Capture() + ", " + std::to_string(follower_.LinesRead()) +
                        (follower_.LinesRead() == 1 ? " line read" : " lines read");
    if (!status) title += " (" + status.message() + ")";
    if (const std::string outside = follower_.OutsideSectorsNote(); !outside.empty()) title += "; " + outside;
    if (note_) title += "; " + note_();
    if (title == shownTitle_) return;
    shownTitle_ = title;
    app_.con.SetTitle(title);
}

}  // namespace corvane
