/*
 * Plays a test's keys to the console and keeps what would have been displayed. ReadKey serves the
 * keys pressed during work before the script, and lets waiting work run only when that queue is
 * empty.
 */
#include "scripted_console.h"

namespace corvane {

int ScriptedConsole::DetectGraphicsAdapter() {
    ++graphicsDetections_;
    return graphicsAdapter_;
}

void ScriptedConsole::ShowPicture(const Surface& surface) {
    lastPicture_ = surface;
    pictureShowing_ = true;
    ++picturesShown_;
}

void ScriptedConsole::ShowTextMap(const TextMapRenderer& render) {
    lastTextMap_ = render(textMapColumns_, textMapRows_);
    textMapShowing_ = true;
    ++textMapsShown_;
}

void ScriptedConsole::RemovePicture() { pictureShowing_ = false; }

int ScriptedConsole::ReadKey() {
    if (!busyKeys_.empty()) {
        // By way of unsigned char, a byte such as 0xC7 reads as 199 and not as a negative number.
        int key = static_cast<unsigned char>(busyKeys_.front());
        busyKeys_.erase(0, 1);
        if (key == KeyInterrupt) RequestQuit();
        return key;
    }
    RunWaitingWork();
    if (position_ >= keys_.size())
        throw ScriptExhausted("scripted console: the keys ran out; the screen was:\n" + Text());
    int key = static_cast<unsigned char>(keys_[position_++]);
    if (key == KeyInterrupt) RequestQuit();
    return key;
}

}  // namespace corvane
