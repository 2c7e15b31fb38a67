#pragma once
// The commands that need no terminal: importing captures into a data file, and exporting one.

#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace corvane {

// Imports each capture, in order, into the data file and saves it atomically. Writes one summary
// line per capture to out; on any failure writes one line to err, saves nothing and returns
// ExitFailure. The files are read and written through files.
int ScriptedImport(const std::string& dataFile, const std::vector<std::string>& captures, std::ostream& out,
                   std::ostream& err, FileSystem& files = SystemFiles());

// Writes the data file's CIM compatible export (kind "cim") or verbose report ("report") to out,
// replacing it; the name is used as given. On a failure writes one line to err.
int ScriptedExport(const std::string& kind, const std::string& dataFile, const std::string& outFile, std::ostream& err,
                   FileSystem& files = SystemFiles());

}  // namespace corvane
