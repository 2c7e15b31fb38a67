#include "platform/console.h"

#include <algorithm>

namespace corvane {

std::string Console::ReadLine(int maxLength) {
    LineOptions options;
    options.maxLength = maxLength;
    return EditLine(options).value_or(std::string());
}

std::optional<std::string> Console::EditLine(const LineOptions& options) {
    std::string line;
    for (;;) {
        int key = ReadKey();
        if (key == KeyEnter || key == '\n') {
            Write('\n');
            return line;
        }
        if (key == KeyEscape && options.escapeCancels) return std::nullopt;
        // Ctrl-C gives the line up. Where ESC may do so too, it is ESC and no request to quit;
        // elsewhere the request goes on to the menus.
        if (key == KeyInterrupt) {
            if (options.escapeCancels) {
                TakeQuitRequest();
                return std::nullopt;
            }
            Write('\n');
            return std::string();
        }
        if (key == KeyBackspace || key == 127) {
            EraseTyped(line, 1);
        } else if (key == KeyEraseLine) {
            EraseTyped(line, line.size());
        } else if (key == KeyEraseWord) {
            std::size_t keep = line.find_last_not_of(' ');
            keep = keep == std::string::npos ? std::string::npos : line.find_last_of(' ', keep);
            EraseTyped(line, keep == std::string::npos ? line.size() : line.size() - keep - 1);
        } else if (key == KeyTab && options.complete) {
            std::string completed = options.complete(line);
            if (completed == line || completed.size() > static_cast<std::size_t>(std::max(options.maxLength, 0)))
                continue;
            // What both share stays on the screen; the rest is typed again.
            std::size_t same = 0;
            while (same < line.size() && same < completed.size() && line[same] == completed[same]) ++same;
            EraseTyped(line, line.size() - same);
            Write(std::string_view(completed).substr(same));
            line = completed;
        } else if (key >= 32 && key <= 255 && static_cast<int>(line.size()) < options.maxLength) {
            line.push_back(static_cast<char>(key));
            Write(static_cast<char>(key));
        }
    }
}

void Console::EraseTyped(std::string& line, std::size_t count) {
    for (; count > 0 && !line.empty(); --count) {
        line.pop_back();
        EraseBack();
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
        if (key == KeyInterrupt) RequestQuit();
        return key;
    }
    if (position_ >= keys_.size())
        throw ScriptExhausted("scripted console: the keys ran out; the screen was:\n" + Text());
    int key = static_cast<unsigned char>(keys_[position_++]);
    if (key == KeyInterrupt) RequestQuit();
    return key;
}

}  // namespace corvane
