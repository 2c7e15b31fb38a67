#pragma once
// The commands of live play: the telnet relay that writes the capture of a game as it is played.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace corvane {

// "proxy [--listen [ADDRESS:]PORT] HOST[:PORT] CAPTURE", "--follow CAPTURE [DATAFILE]" and
// "import --follow DATAFILE CAPTURE". Empty when args are no live-play command; otherwise the
// command, or its usage error. Operands of Proxy: the address to listen on, the game's address,
// the capture; of Follow: the capture, then the program's parameters; of ImportFollow: the data
// file and the capture.
std::optional<CommandLine> ParseLiveCommand(const std::vector<std::string>& args);

// The usage lines of the live-play commands, and their explanations, for --help.
std::string LiveUsageLines();
std::string LiveUsageText();

// Runs the relay until SIGINT or SIGTERM: events on out, failures on err, one line each.
int RunProxyCommand(const std::vector<std::string>& operands, std::ostream& out, std::ostream& err);

// A capture compressed with gzip cannot be followed (what it gains is no text): false, with the
// line that says so on err; true for any other, one that is not there yet included.
bool CanFollow(const std::string& capture, std::ostream& err);

// Follows the capture into the data file until SIGINT or SIGTERM, from the capture's present
// end: saves atomically after news, at most once a second and once more at the end, with a line
// on out for each save; failures on err.
int RunImportFollowCommand(const std::vector<std::string>& operands, std::ostream& out, std::ostream& err);

}  // namespace corvane
