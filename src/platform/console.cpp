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
    // The prompt on the cursor's row, to write again below a list of names.
    std::vector<Cell> prompt;
    for (int column = WindowLeft(); column < CursorColumn(); ++column) prompt.push_back(At(column, CursorRow()));
    bool tabbed = false;  // the last key was a Tab
    for (;;) {
        int key = ReadKey();
        const bool secondTab = std::exchange(tabbed, key == KeyTab);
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
            if (completed == line && secondTab && options.candidates) {
                ListCandidates(options.candidates(line), prompt, line);
                continue;
            }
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

// In columns down, then across, as a shell lists them; as many rows as leave the prompt on the
// window, the last of them saying how many more there are when they do not all fit.
void Console::ListCandidates(const std::vector<std::string>& names, const std::vector<Cell>& prompt,
                             const std::string& line) {
    if (names.empty()) return;
    const int width = WindowRight() - WindowLeft() + 1;
    const int maxRows = std::max(1, WindowBottom() - WindowTop() - 1);
    std::size_t longest = 0;
    for (const std::string& name : names) longest = std::max(longest, name.size());
    // Two blanks between columns, none after the last, and the rows short of the right edge (a
    // full row would wrap).
    const int columnWidth = static_cast<int>(longest) + 2;
    const int columns = std::max(1, (width + 1) / columnWidth);
    const int count = static_cast<int>(names.size());
    int rows = (count + columns - 1) / columns;
    int shown = count;
    if (rows > maxRows) {
        rows = maxRows - 1;
        shown = rows * columns;
    }
    Write('\n');
    for (int row = 0; row < rows; ++row) {
        std::string text;
        for (int column = 0; column < columns; ++column) {
            const int index = column * rows + row;
            if (index >= shown) break;
            text.resize(static_cast<std::size_t>(column * columnWidth), ' ');
            text += names[static_cast<std::size_t>(index)];
        }
        WriteLine(text);
    }
    if (shown < count) WriteLine("... and " + std::to_string(count - shown) + " more");
    const int colour = Colour();
    for (const Cell& cell : prompt) {
        SetColour(cell.colour);
        Write(static_cast<char>(cell.ch));
    }
    SetColour(colour);
    Write(line);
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

int TextMapAdapter(std::string_view setting, std::string_view codeset, std::string_view term) {
    if (setting == "none") return GraphicsAdapter::NotFound;
    const bool shown = setting == "text" ? codeset == "UTF-8" : TextMapCharactersShown(codeset, term);
    return shown ? GraphicsAdapter::TextCells : GraphicsAdapter::NotFound;
}

int Console::StartGraphics() {
    int code = DetectGraphicsAdapter();
    if ((code == GraphicsAdapter::Ega || code == GraphicsAdapter::Vga) && !graphicsDriverRegistered_)
        return GraphicsAdapter::DriverMissing;
    return code;
}

}  // namespace corvane
