#pragma once
// The exports as files: the model side of the Export Data File menu, and what a scripted run
// without a screen calls. No console here.

#include <string>
#include <string_view>

#include "core/status.h"
#include "core/universe.h"
#include "exchange/export_text.h"
#include "platform/file_system.h"

namespace corvane {

enum class ExportMode {
    Replace,   // a new file, or an existing one emptied and written anew
    Append,    // after the old contents of an existing file
};

inline constexpr std::string_view CimExtension = ".cim";
inline constexpr std::string_view ReportExtension = ".rpt";

// The name as typed, with the extension added when it holds no "." anywhere (a "." in a folder
// name counts too).
std::string WithExportExtension(std::string_view name, std::string_view extension);

// Write the whole export or nothing: a failure leaves no short file and gives one line naming the
// file and the reason, e.g. "The export file out/x.cim cannot be opened: No such file or directory."
// The file is written through files (the system's by default).
Status WriteCimExport(const Universe& u, const std::string& path, ExportMode mode, FileSystem& files = SystemFiles());
Status WriteVerboseReport(const Universe& u, const std::string& path, ExportMode mode,
                          const ExportProgress& progress = {}, FileSystem& files = SystemFiles());

}  // namespace corvane
