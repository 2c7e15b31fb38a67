#pragma once
// Reading a capture file into the database.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "import/capture_reader.h"
#include "import/import_events.h"
#include "import/read_capture.h"
#include "ui/app.h"

namespace corvane {

// Opens the file and imports it, writing the progress in the title panel (41, 22, 80, 25);
// returns with that panel cleared and the main window (1, 1, 80, 21) current. A file that cannot
// be opened gets its one-line message and an ENTER prompt, and changes nothing. Returns what the
// capture gave (FoundGameText says whether anything changed), none when it was not opened.
std::optional<ImportCounts> ImportCapture(App& app, const std::string& fileName);

// The import of an opened capture (the workspace's), its events written in the current window.
// A read error is reported on one line and the import finishes on what was read. Returns what the
// capture gave. The program ended from outside meanwhile ends after the import, which stops early
// and tells that the import of captureName was cut short.
ImportCounts ImportLines(App& app, CaptureReader& lines, const std::string& captureName = {});

// The lines the import's events are told by: "Negating Enemy Status", "New information for Port
// 12", "Updating Planet Terra" (made in buffer, and cut to fit it).
std::string_view ImportStepLine(ImportStep step);
std::string_view ImportItemLine(const ImportItem& item, std::span<char, 64> buffer);

// The import's progress lines ("New information for Port 12"), a million in a big capture, scroll
// through a window of a few rows: once the window scrolls, only the last lines written decide what
// it shows. So on a console that keeps no transcript the lines are gathered, and of each batch only
// the last window's worth is written: the window then shows exactly what writing every line would
// have left. A batch ends after 1024 lines, and the import also flushes after each block of the
// file, so the terminal shows the progress as it comes even where the lines are few. A console
// that keeps a transcript gets every line. Flush before anything else writes to the console.
// An item is kept as it came and worded only if it is written.
class ProgressLines {
public:
    explicit ProgressLines(Console& con);
    void Add(std::string_view line);
    void Add(const ImportItem& item);
    void Flush();

private:
    static constexpr std::size_t Batch = 1024;

    // A line, or an item with its planet's name (the item's own is valid only while it is told).
    struct Kept {
        bool isItem = false;
        ImportItem item;
        std::string text;
    };

    bool Scrolling() const;
    // The next place for a kept line, or null when the line is to be written now.
    Kept* Place();
    void Write(const Kept& kept);

    Console& con_;
    const std::size_t rows_;
    std::array<Kept, Screen::Height> kept_;
    std::size_t pending_ = 0;
};

// The import's events as the title panel shows them: each step, item, lane and read error on a
// line of its own, the items through ProgressLines.
class PanelImportEvents final : public ImportEvents {
public:
    explicit PanelImportEvents(Console& con);
    void Step(ImportStep step) override;
    void NewInformation(const ImportItem& item) override;
    void LaneTraced(SpaceLane lane) override;
    void ReadFailed(const Status& failure) override;
    void BlockRead() override;
    bool StopRequested() override;

private:
    Console& con_;
    ProgressLines progress_;
};

}  // namespace corvane
