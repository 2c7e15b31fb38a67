#include "exchange/export_file.h"

#include "platform/text_file.h"

namespace corvane {

namespace {

Status WriteExport(const std::string& path, ExportMode mode, const std::function<std::string()>& makeText) {
    WriteStage stage = WriteStage::Open;
    Status written = WriteTextFile(path, mode == ExportMode::Append ? WriteMode::Append : WriteMode::Replace,
                                   makeText, &stage);
    if (written) return written;
    if (stage == WriteStage::Open)
        return written.Reworded("The export file " + path + " cannot be opened: " + written.message() + ".");
    return written.Reworded("Writing the export file " + path + " failed: " + written.message() + ".");
}

}  // namespace

std::string WithExportExtension(std::string_view name, std::string_view extension) {
    std::string result(name);
    if (result.find('.') == std::string::npos) result += extension;
    return result;
}

Status WriteCimExport(const Universe& u, const std::string& path, ExportMode mode) {
    return WriteExport(path, mode, [&u] { return CimExportText(u); });
}

Status WriteVerboseReport(const Universe& u, const std::string& path, ExportMode mode, const ExportProgress& progress) {
    return WriteExport(path, mode, [&] { return VerboseReportText(u, progress); });
}

}  // namespace corvane
