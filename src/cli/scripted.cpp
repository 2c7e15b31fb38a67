#include "cli/scripted.h"

#include <memory>

#include "cli/command_line.h"
#include "core/classify.h"
#include "core/data_file.h"
#include "exchange/export_file.h"
#include "import/import_capture_screen.h"
#include "navigation/big_ports.h"
#include "store/data_file_store.h"
#include "store/recovery.h"

namespace corvane {

namespace {

// The message names the file already, or gets it in front.
void Report(std::ostream& err, const std::string& name, const std::string& message) {
    err << "corvane: " << (message.starts_with(name) || message.find(" " + name) != std::string::npos ? message : name + ": " + message)
        << "\n";
}

std::string Summary(const std::string& capture, const ImportCounts& n) {
    return capture + ": " + std::to_string(n.sectors) + " sectors, " + std::to_string(n.ports) + " ports, " +
           std::to_string(n.deployments) + " deployments, " + std::to_string(n.planets) + " planets read";
}

// Reads the data file as start-up does: the file, then its back doors and big ports.
Status OpenForScript(const std::string& dataFile, Universe& u) {
    const std::string name = WithDefaultExtension(dataFile);
    if (Status read = ReadDataFile(name, u); !read) return read;
    u.FileName = name;
    FindBackDoors(u);
    FindBigPorts(u);
    return Status::Ok();
}

}  // namespace

int ScriptedImport(const std::string& dataFile, const std::vector<std::string>& captures, std::ostream& out,
                   std::ostream& err) {
    // The import's progress lines go to a screen nobody sees.
    ScriptedConsole quiet;
    quiet.KeepTranscript(false);
    std::unique_ptr<App> app = MakeApp(quiet);
    Universe& u = app->u;

    // As at start-up: the lanes an import traces run between the big ports this file holds.
    if (Status opened = OpenForScript(dataFile, u); !opened) {
        err << "corvane: " << opened.message() << "\n";
        return ExitFailure;
    }
    const std::string& name = u.FileName;
    // Saving would make the data file the newer one, and the work a hang-up left would no longer be
    // offered when the file is next opened.
    if (RecoveryFileIsNewer(name)) {
        err << "corvane: " << RecoveryFileName(name) << " holds changes to " << name
            << " that were not saved; open " << name << " in Corvane first.\ncorvane: nothing was saved.\n";
        return ExitFailure;
    }

    // The summaries are written once the file is saved: a reader that leaves early (`| head -1`)
    // would otherwise end the program through SIGPIPE with the import unsaved.
    std::string summaries;
    for (const std::string& capture : captures) {
        std::unique_ptr<CaptureReader> lines;
        if (Status opened = CaptureReader::Open(capture, lines); !opened) {
            out << summaries << std::flush;
            Report(err, capture, opened.message());
            err << "corvane: nothing was saved.\n";
            return ExitFailure;
        }
        ImportCounts counts = ImportLines(*app, *lines);
        if (!lines->ReadError().empty()) {
            out << summaries << std::flush;
            Report(err, capture, "read error: " + lines->ReadError() + ".");
            err << "corvane: nothing was saved.\n";
            return ExitFailure;
        }
        summaries += Summary(capture, counts) + "\n";
    }
    Status saved = SaveDataFile(u);
    out << summaries << std::flush;
    if (!saved) {
        Report(err, name, saved.message());
        return ExitFailure;
    }
    return ExitOk;
}

int ScriptedExport(const std::string& kind, const std::string& dataFile, const std::string& outFile, std::ostream& err) {
    auto u = std::make_unique<Universe>();
    Status status = OpenForScript(dataFile, *u);
    if (status)
        status = kind == "cim" ? WriteCimExport(*u, outFile, ExportMode::Replace)
                               : WriteVerboseReport(*u, outFile, ExportMode::Replace);
    if (status) return ExitOk;
    err << "corvane: " << status.message() << "\n";
    return ExitFailure;
}

}  // namespace corvane
