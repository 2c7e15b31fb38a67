#include "import/import_capture_screen.h"

#include <memory>

#include "core/classify.h"
#include "import/read_capture.h"
#include "navigation/big_ports.h"
#include "ui/prompts.h"

namespace corvane {

ProgressLines::ProgressLines(Console& con)
    : con_(con), rows_(static_cast<std::size_t>(con.WindowBottom() - con.WindowTop() + 1)) {}

void ProgressLines::Add(std::string_view line) {
    if (pending_ == 0 && (con_.KeepsTranscript() || !Scrolling())) {
        con_.WriteLine(line);
        return;
    }
    kept_[pending_ % rows_].assign(line);
    if (++pending_ == Batch) Flush();
}

void ProgressLines::Flush() {
    for (std::size_t i = pending_ > rows_ ? pending_ - rows_ : 0; i < pending_; ++i) con_.WriteLine(kept_[i % rows_]);
    pending_ = 0;
}

// The cursor at the start of the bottom row, and that row blank: the state every line leaves once
// the window scrolls. From it, each line is drawn on fresh rows, whatever came before.
bool ProgressLines::Scrolling() const {
    if (con_.CursorColumn() != con_.WindowLeft() || con_.CursorRow() != con_.WindowBottom()) return false;
    for (int column = con_.WindowLeft(); column <= con_.WindowRight(); ++column) {
        const Screen::Cell& cell = con_.At(column, con_.WindowBottom());
        if (cell.ch != ' ' || cell.color != con_.Color()) return false;
    }
    return true;
}

ImportCounts ImportLines(App& app, CaptureReader& lines) {
    Console& con = app.con;
    con.WriteLine("Negating Enemy Status");
    con.WriteLine("Negating Fighter Status");
    con.WriteLine("Negating Armid Status");
    con.WriteLine("Negating Limpet Status");
    NegateStatus(app.u);

    ProgressLines progress(con);
    lines.OnEachBlock([&progress] { progress.Flush(); });
    ImportCounts counts = ReadCapture(app.u, lines, [&progress](std::string_view line) { progress.Add(line); });
    lines.OnEachBlock({});
    progress.Flush();
    lines.Close();
    if (!lines.ReadError().empty()) con.WriteLine("Read error: " + lines.ReadError() + ".");

    // The enemy flags are in place already: unconfirmed by NegateStatus, cleared by the port lines.
    con.WriteLine("Determining Enemy Locations");
    con.WriteLine("Classifying Ports");
    ClassifyPorts(app.u);
    con.WriteLine("Locating Back Doors");
    FindBackDoors(app.u);
    con.WriteLine("Re-plotting Major Space Lanes");
    con.WriteLine("Please Wait...");
    TraceSpaceLanes(app.u, app.search, [&con](std::string_view line) { con.WriteLine(line); });
    return counts;
}

void ImportCapture(App& app, const std::string& fileName) {
    Console& con = app.con;
    con.SetWindow(41, 22, 80, 25);
    std::unique_ptr<CaptureReader> lines;
    // A pipe that nobody writes to yet is waited for until a key is pressed (read, so that no
    // later prompt takes it; Ctrl-C stays a request to quit).
    auto keyPressed = [&con] {
        if (!con.KeyPressed()) return false;
        con.ReadKey();
        return true;
    };
    if (Status opened = CaptureReader::Open(fileName, lines, keyPressed); opened) {
        ImportLines(app, *lines);
    } else if (opened.message().empty()) {
        // given up at a key: nothing to say, nothing imported
    } else {
        con.WriteLine(ShownName(opened.message()));
        PressEnterToContinue(con, EnterPrompt::Bare);
    }
    con.ClearWindow();
    con.SetWindow(1, 1, 80, 21);
}

}  // namespace corvane
