#pragma once
// The commands of live play: the telnet relay that writes the capture of a game as it is played.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace corvane {

// "proxy [--listen [ADDRESS:]PORT] HOST[:PORT] CAPTURE". Empty when args are no live-play
// command; otherwise the command, or its usage error. Operands of Proxy: the address to listen
// on, the game's address, the capture.
std::optional<CommandLine> ParseLiveCommand(const std::vector<std::string>& args);

// The usage lines of the live-play commands, and their explanations, for --help.
std::string LiveUsageLines();
std::string LiveUsageText();

// Runs the relay until SIGINT or SIGTERM: events on out, failures on err, one line each.
int RunProxyCommand(const std::vector<std::string>& operands, std::ostream& out, std::ostream& err);

}  // namespace corvane
