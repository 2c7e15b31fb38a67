#pragma once
// The shell's questions: route, sector, ports, pairs and deadends on a data file, read-only.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace corvane {

// Empty when args are no query; otherwise the Query (operands: args as given), --help, or the
// usage error.
std::optional<CommandLine> ParseQueryCommand(const std::vector<std::string>& args);

// The usage lines of the queries, and their explanations, for --help.
std::string QueryUsageLines();
std::string QueryUsageText();

// Opens the data file without writing it and answers; toTerminal: standard output is a terminal,
// which --color=auto colours.
int RunQueryCommand(const std::vector<std::string>& operands, bool toTerminal, std::ostream& out, std::ostream& err);

}  // namespace corvane
