#include "cli/scripted.h"

#include <memory>

#include "cli/command_line.h"
#include "core/data_file.h"
#include "exchange/export_file.h"
#include "store/workspace.h"

namespace corvane {

namespace {

// A failure that names its file is told as it is; one that does not gets the name in front.
void Report(std::ostream& err, const std::string& name, const Status& failure) {
    err << "corvane: " << (failure.subject().empty() ? name + ": " : "") << failure.message() << "\n";
}

std::string Summary(const std::string& capture, const ImportCounts& n) {
    return capture + ": " + std::to_string(n.sectors) + " sectors, " + std::to_string(n.ports) + " ports, " +
           std::to_string(n.deployments) + " deployments, " + std::to_string(n.planets) + " planets read";
}

// An import nobody watches: nothing is shown, a failed read is kept for the report, and the
// summary comes from the counts the import returns.
class UnwatchedImportEvents final : public ImportEvents {
public:
    void Step(ImportStep) override {}
    void NewInformation(const ImportItem&) override {}
    bool WatchesItems() const override { return false; }
    void LaneTraced(SpaceLane) override {}
    void ReadFailed(const Status& failure) override { readFailure = failure; }

    Status readFailure = Status::Ok();
};

// Opens the data file as start-up does; damage the file held is said on err, and what was read
// without it is used.
Status OpenForScript(Workspace& ws, const std::string& dataFile, std::ostream& err) {
    std::string damage;
    Status opened = ws.Open(WithDefaultExtension(dataFile), &damage);
    if (!damage.empty()) err << "corvane: " << damage << "\n";
    return opened;
}

}  // namespace

int ScriptedImport(const std::string& dataFile, const std::vector<std::string>& captures, std::ostream& out,
                   std::ostream& err, FileSystem& files) {
    auto ws = std::make_unique<Workspace>(files);
    ws->SetProgramName("corvane import");
    // Held before it is read, so nobody saves it between the read and this import's save.
    if (Status held = ws->Hold(WithDefaultExtension(dataFile)); !held) {
        Report(err, dataFile, held);
        return ExitFailure;
    }
    // As at start-up: the lanes an import traces run between the big ports this file holds.
    if (Status opened = OpenForScript(*ws, dataFile, err); !opened) {
        Report(err, dataFile, opened);
        return ExitFailure;
    }
    const std::string& name = ws->u.FileName;
    // Saving would make the data file the newer one, and the work a hang-up left would no longer be
    // offered when the file is next opened.
    if (ws->RecoveryFileIsNewer()) {
        err << "corvane: " << ws->RecoveryFile() << " holds changes to " << name
            << " that were not saved; open " << name << " in Corvane first.\ncorvane: nothing was saved.\n";
        return ExitFailure;
    }

    // The summaries are written once the file is saved: a reader that leaves early (`| head -1`)
    // would otherwise end the program through SIGPIPE with the import unsaved.
    std::string summaries;
    for (const std::string& capture : captures) {
        std::unique_ptr<CaptureReader> lines;
        UnwatchedImportEvents events;
        Status failed = CaptureReader::Open(capture, lines, {}, ws->files());
        ImportCounts counts;
        if (failed) {
            counts = ws->Import(*lines, events);
            failed = events.readFailure.About(capture + ": read error");
        }
        if (!failed) {
            out << summaries << std::flush;
            Report(err, capture, failed);
            err << "corvane: nothing was saved.\n";
            return ExitFailure;
        }
        if (!FoundGameText(counts)) {
            out << summaries << std::flush;
            err << "corvane: " << NoGameTextLine(capture) << "\ncorvane: nothing was saved.\n";
            return ExitFailure;
        }
        if (const std::string note = OutsideSectorsNote(ws->u, counts); !note.empty())
            err << "corvane: " << capture << ": " << note << "\n";
        summaries += Summary(capture, counts) + "\n";
    }
    Status saved = ws->Save();
    out << summaries << std::flush;
    if (!saved) {
        Report(err, name, saved);
        return ExitFailure;
    }
    return ExitOk;
}

int ScriptedExport(const std::string& kind, const std::string& dataFile, const std::string& outFile, std::ostream& err,
                   FileSystem& files) {
    auto ws = std::make_unique<Workspace>(files);
    Status status = OpenForScript(*ws, dataFile, err);
    if (status)
        status = kind == "cim" ? WriteCimExport(ws->u, outFile, ExportMode::Replace, ws->files())
                               : WriteVerboseReport(ws->u, outFile, ExportMode::Replace, {}, ws->files());
    if (status) return ExitOk;
    Report(err, outFile, status);
    return ExitFailure;
}

}  // namespace corvane
