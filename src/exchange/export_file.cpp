/*
 * Writes the two exports to disk: each public writer passes a function that makes its text to
 * WriteExport, which picks the write mode and words any failure.
 */
#include "exchange/export_file.h"


namespace corvane {

namespace {

Status WriteExport(FileSystem& files, const std::string& path, ExportMode mode,
                   const std::function<std::string()>& makeText) {
    // Starts at Open and is updated through the pointer, so the failure text can tell opening from
    // writing. About leaves an OK status unchanged, so success needs no branch.
    WriteStage stage = WriteStage::Open;
    Status written = files.WriteText(path, mode == ExportMode::Append ? WriteMode::Append : WriteMode::Replace,
                                     makeText, &stage);
    return written.About(stage == WriteStage::Open ? "The export file " + path + " cannot be opened"
                                                   : "Writing the export file " + path + " failed");
}

}  // namespace

// "game" with ".cim" becomes "game.cim"; "v1.2/game" stays as it is.
std::string WithExportExtension(std::string_view name, std::string_view extension) {
    std::string result(name);
    if (result.find('.') == std::string::npos) result += extension;
    return result;
}

Status WriteCimExport(const Universe& u, const std::string& path, ExportMode mode, FileSystem& files) {
    return WriteExport(files, path, mode, [&u] { return CimExportText(u); });
}

Status WriteVerboseReport(const Universe& u, const std::string& path, ExportMode mode, const ExportProgress& progress,
                          FileSystem& files) {
    return WriteExport(files, path, mode, [&] { return VerboseReportText(u, progress); });
}

}  // namespace corvane
