#include "platform/console.h"

namespace corvane {

std::string Console::ReadLine(int maxLength) {
    std::string line;
    for (;;) {
        int key = ReadKey();
        if (key == KeyEnter || key == '\n') {
            Write('\n');
            return line;
        }
        if (key == KeyBackspace || key == 127) {
            if (!line.empty()) {
                line.pop_back();
                EraseBack();
            }
            continue;
        }
        if (key < 32 || key > 255) continue;
        if (static_cast<int>(line.size()) >= maxLength) continue;
        line.push_back(static_cast<char>(key));
        Write(static_cast<char>(key));
    }
}

// Erases the character before the cursor, also when the typed line wrapped onto this row.
void Console::EraseBack() {
    if (WhereX() > 1) {
        Write("\b \b");
    } else if (WhereY() > 1) {
        const int column = WindowRight() - WindowLeft() + 1;
        const int row = WhereY() - 1;
        GotoXY(column, row);
        Write(' ');  // the last cell: the cursor wraps to the row below, which exists
        GotoXY(column, row);
    }
}

int Console::StartGraphics() {
    int code = DetectGraphicsAdapter();
    if ((code == GraphicsAdapter::Ega || code == GraphicsAdapter::Vga) && !graphicsDriverRegistered_)
        return GraphicsAdapter::DriverMissing;
    return code;
}

int ScriptedConsole::DetectGraphicsAdapter() {
    ++graphicsDetections_;
    return graphicsAdapter_;
}

void ScriptedConsole::ShowPicture(const Surface& surface) {
    lastPicture_ = surface;
    pictureShowing_ = true;
    ++picturesShown_;
}

void ScriptedConsole::RemovePicture() { pictureShowing_ = false; }

int ScriptedConsole::ReadKey() {
    if (!busyKeys_.empty()) {
        int key = static_cast<unsigned char>(busyKeys_.front());
        busyKeys_.erase(0, 1);
        return key;
    }
    if (position_ >= keys_.size())
        throw ScriptExhausted("scripted console: the keys ran out; the screen was:\n" + Text());
    return static_cast<unsigned char>(keys_[position_++]);
}

}  // namespace corvane
