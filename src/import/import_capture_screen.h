#pragma once
// Reading a capture file into the database.

#include <array>
#include <string>
#include <string_view>

#include "import/capture_reader.h"
#include "import/read_capture.h"
#include "ui/app.h"

namespace corvane {

// Opens the file and imports it, writing the progress in the title panel (41, 22, 80, 25);
// returns with that panel cleared and the main window (1, 1, 80, 21) current. A file that cannot
// be opened gets its one-line message and an ENTER prompt, and changes nothing.
void ImportCapture(App& app, const std::string& fileName);

// The import of an opened capture, in the current window: unconfirm, read, then recompute the
// port classes, back doors and space lanes. A read error is reported on one line and the import
// finishes on what was read. Returns what the capture gave.
ImportCounts ImportLines(App& app, CaptureReader& lines);

// The import's progress lines ("New information for Port 12"), a million in a big capture, scroll
// through a window of a few rows: once the window scrolls, only the last lines written decide what
// it shows. So on a console that keeps no transcript the lines are gathered, and of each batch only
// the last window's worth is written: the window then shows exactly what writing every line would
// have left. A batch ends after 1024 lines, and the import also flushes after each block of the
// file, so the terminal shows the progress as it comes even where the lines are few. A console
// that keeps a transcript gets every line. Flush before anything else writes to the console.
class ProgressLines {
public:
    explicit ProgressLines(Console& con);
    void Add(std::string_view line);
    void Flush();

private:
    static constexpr std::size_t Batch = 1024;

    bool Scrolling() const;

    Console& con_;
    const std::size_t rows_;
    std::array<std::string, Screen::Height> kept_;
    std::size_t pending_ = 0;
};

}  // namespace corvane
