#pragma once
// The command line: options, the scripted commands, and the operands that start the screens.
// Pure: nothing here touches a terminal or a file, so --help and errors work without one.

#include <string>
#include <vector>

namespace corvane {

struct CommandLine {
    enum class Action {
        Run,      // the screens, with operands as the program's parameters
        Help,     // the usage text on standard output
        Version,  // the version on standard output
        Import,   // operands: DATAFILE CAPTURE...
        Export,   // operands: cim|report DATAFILE OUT
        Proxy,    // operands: LISTEN HOST[:PORT] CAPTURE (cli/live_commands.h)
        Query,    // operands: the query's whole command line (cli/query_commands.h)
        Follow,   // the screens, following operands[0]; the rest as the program's parameters
        ImportFollow,  // operands: DATAFILE CAPTURE
        New,      // operands: DATAFILE N TITLE (cli/new_command.h)
        Play,     // the screens with the relay beside them; operands: LISTEN HOST[:PORT] DATAFILE
        Error,    // error: the message for standard error
    };
    Action action = Action::Run;
    std::vector<std::string> operands;
    std::string error;
};

// Options come before "--"; what follows it is never an option nor a command. An argument that
// holds "?" is the screens' own usage request and stays an operand. "import" or "export" as the
// first operand is a scripted command.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// A usage error: "corvane: " and the message, then the pointer to --help.
CommandLine UsageError(const std::string& message);

// The text of --help, ending in a line break.
std::string UsageText();
// The line of --version, ending in a line break.
std::string VersionText();

// Exit codes.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

}  // namespace corvane
