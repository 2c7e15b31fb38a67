#pragma once
// The command that starts a universe without the screens: an empty data file, the same file the
// new-universe dialog writes.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/file_system.h"

namespace corvane {

// "new DATAFILE --sectors N [--title TEXT]". Empty when args are no such command; otherwise the
// command, or its usage error. Operands of New: the data file, the sector count, the title.
std::optional<CommandLine> ParseNewCommand(const std::vector<std::string>& args);

// Its usage line, and its explanation, for --help.
std::string NewUsageLines();
std::string NewUsageText();

// Writes the empty universe to the data file (".crv" added as when opening one); a file that is
// already there is left alone. On a failure writes one line to err.
int RunNewCommand(const std::vector<std::string>& operands, std::ostream& err, FileSystem& files = SystemFiles());

}  // namespace corvane
