#pragma once
// The two export forms as text: the CIM compatible file, laid out in the columns of the game's
// own CIM warp and port reports (so that an import reads it back), and the verbose report in
// sentences. Both cover sectors 1..SectorCount in order, end every line with CR LF and only read
// the database.

#include <functional>
#include <string>

#include "core/universe.h"

namespace corvane {

// Called once per sector of the report, before its lines are added, for a progress line.
using ExportProgress = std::function<void(int sector)>;

std::string CimExportText(const Universe& u);
std::string VerboseReportText(const Universe& u, const ExportProgress& progress = {});

}  // namespace corvane
