#include "import/import_capture_screen.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "ui/prompts.h"
#include "ui/windows.h"

namespace corvane {

ProgressLines::ProgressLines(Console& con)
    : con_(con), rows_(static_cast<std::size_t>(con.WindowBottom() - con.WindowTop() + 1)) {}

ProgressLines::Kept* ProgressLines::Place() {
    if (pending_ == 0 && (con_.KeepsTranscript() || !Scrolling())) return nullptr;
    return &kept_[pending_++ % rows_];
}

void ProgressLines::Add(std::string_view line) {
    Kept* kept = Place();
    if (kept == nullptr) {
        con_.WriteLine(line);
        return;
    }
    kept->isItem = false;
    kept->text.assign(line);
    if (pending_ == Batch) Flush();
}

void ProgressLines::Add(const ImportItem& item) {
    Kept* kept = Place();
    if (kept == nullptr) {
        char line[64];
        con_.WriteLine(ImportItemLine(item, line));
        return;
    }
    kept->isItem = true;
    kept->item = item;
    if (item.kind == ImportItem::Kind::Planet) kept->text.assign(item.name);
    if (pending_ == Batch) Flush();
}

void ProgressLines::Write(const Kept& kept) {
    if (!kept.isItem) {
        con_.WriteLine(kept.text);
        return;
    }
    ImportItem item = kept.item;
    if (item.kind == ImportItem::Kind::Planet) item.name = kept.text;
    char line[64];
    con_.WriteLine(ImportItemLine(item, line));
}

void ProgressLines::Flush() {
    for (std::size_t i = pending_ > rows_ ? pending_ - rows_ : 0; i < pending_; ++i) Write(kept_[i % rows_]);
    pending_ = 0;
}

// The cursor at the start of the bottom row, and that row blank: the state every line leaves once
// the window scrolls. From it, each line is drawn on fresh rows, whatever came before.
bool ProgressLines::Scrolling() const {
    if (con_.CursorColumn() != con_.WindowLeft() || con_.CursorRow() != con_.WindowBottom()) return false;
    for (int column = con_.WindowLeft(); column <= con_.WindowRight(); ++column) {
        const Screen::Cell& cell = con_.At(column, con_.WindowBottom());
        if (cell.ch != ' ' || cell.colour != con_.Colour()) return false;
    }
    return true;
}

PanelImportEvents::PanelImportEvents(Console& con) : con_(con), progress_(con) {}

void PanelImportEvents::Step(ImportStep step) {
    progress_.Flush();
    con_.WriteLine(ImportStepLine(step));
    if (step == ImportStep::ReplottingSpaceLanes) con_.WriteLine("Please Wait...");
}

void PanelImportEvents::NewInformation(const ImportItem& item) { progress_.Add(item); }

void PanelImportEvents::LaneTraced(SpaceLane lane) {
    progress_.Flush();
    con_.WriteLine(SpaceLaneLine(lane));
}

void PanelImportEvents::ReadFailed(const Status& failure) {
    progress_.Flush();
    con_.WriteLine("Read error: " + failure.reason() + ".");
}

void PanelImportEvents::BlockRead() { progress_.Flush(); }

bool PanelImportEvents::StopRequested() { return con_.EndRequested(); }

std::string_view ImportStepLine(ImportStep step) {
    switch (step) {
        case ImportStep::NegatingEnemies: return "Negating Enemy Status";
        case ImportStep::NegatingFighters: return "Negating Fighter Status";
        case ImportStep::NegatingArmids: return "Negating Armid Status";
        case ImportStep::NegatingLimpets: return "Negating Limpet Status";
        case ImportStep::DeterminingEnemyLocations: return "Determining Enemy Locations";
        case ImportStep::ClassifyingPorts: return "Classifying Ports";
        case ImportStep::LocatingBackDoors: return "Locating Back Doors";
        case ImportStep::ReplottingSpaceLanes: return "Re-plotting Major Space Lanes";
    }
    return {};
}

std::string_view ImportItemLine(const ImportItem& item, std::span<char, 64> buffer) {
    const std::string_view lead = item.kind == ImportItem::Kind::Port ? "New information for Port " : "Updating Planet ";
    char* end = std::copy(lead.begin(), lead.end(), buffer.data());
    char* const last = buffer.data() + buffer.size();
    if (item.kind == ImportItem::Kind::Port) {
        end = std::to_chars(end, last, item.sector).ptr;
    } else {
        const std::size_t room = static_cast<std::size_t>(last - end);
        end = std::copy_n(item.name.begin(), std::min(item.name.size(), room), end);
    }
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

ImportCounts ImportLines(App& app, CaptureReader& lines, const std::string& captureName) {
    // A hang-up in the middle ends the reading at a line; the program ends once the derived data
    // is brought up to date for what was read, so the work it keeps is consistent.
    Console::EndHold hold(app.con);
    PanelImportEvents events(app.con);
    return app.ws.Import(lines, events, captureName);
}

std::optional<ImportCounts> ImportCapture(App& app, const std::string& fileName) {
    Console& con = app.con;
    con.SetWindow(TitlePanelWindow);
    std::unique_ptr<CaptureReader> lines;
    // A pipe that nobody writes to yet is waited for until a key is pressed (read, so that no
    // later prompt takes it; Ctrl-C stays a request to quit).
    auto keyPressed = [&con] {
        if (!con.KeyPressed()) return false;
        con.ReadKey();
        return true;
    };
    std::optional<ImportCounts> read;
    if (Status opened = CaptureReader::Open(fileName, lines, keyPressed, app.ws.files()); opened) {
        const ImportCounts counts = ImportLines(app, *lines, fileName);
        read = counts;
        // A read error stands among the progress lines, which are cleared next: it waits to be seen.
        const Status& reading = lines->ReadStatus();
        bool waitForEnter = !reading && !reading.IsCancelled();
        if (!FoundGameText(counts)) {
            con.WriteLine(ShownName(NoGameTextLine(fileName)));
            waitForEnter = true;
        } else if (const std::string note = OutsideSectorsNote(app.u, counts); !note.empty()) {
            con.WriteLine(note);
            waitForEnter = true;
        }
        if (waitForEnter) PressEnterToContinue(con, EnterPrompt::Bare);
    } else if (opened.IsCancelled()) {
        // given up at a key: nothing to say, nothing imported
    } else {
        con.WriteLine(ShownName(opened.message()));
        PressEnterToContinue(con, EnterPrompt::Bare);
    }
    con.ClearWindow();
    con.SetWindow(MainWindow);
    return read;
}

}  // namespace corvane
