/*
 * Turns the argument list into one CommandLine, and composes the texts of --help and --version.
 * The live, query and new-universe parsers are asked first, in that order; each passes with an
 * empty optional, so a usage error from one of them ends the parsing just as a command does. What
 * none of them claims is read here as general options, import, export, or operands for the
 * screens. Nothing is run: the result only names an action and its operands.
 */
#include "cli/command_line.h"

#include "cli/live_commands.h"
#include "cli/query_commands.h"
#include "cli/new_command.h"

#ifndef CORVANE_VERSION
// Used only when the build sets no CORVANE_VERSION of its own.
#define CORVANE_VERSION "0.95"
#endif

namespace corvane {

namespace {

// A lone "-" is too short to be an option and stays an operand. So does "-?", which would
// otherwise end as an unknown option and never reach the screens.
bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-' && arg.find('?') == std::string::npos;
}

}  // namespace

CommandLine UsageError(const std::string& message) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = "corvane: " + message + "\nTry 'corvane --help' for more information.";
    return line;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    // Has to come before the import branch below: there "import --follow" would be refused, since
    // "--follow" is no option of the plain import.
    if (std::optional<CommandLine> live = ParseLiveCommand(args)) return *live;
    if (std::optional<CommandLine> query = ParseQueryCommand(args)) return *query;
    if (std::optional<CommandLine> created = ParseNewCommand(args)) return *created;
    CommandLine line;
    bool help = false, version = false, afterOptions = false;
    std::size_t commandAt = std::string::npos;  // only an operand before "--" names a command
    for (const std::string& arg : args) {
        if (!afterOptions && arg == "--") {
            afterOptions = true;
        } else if (!afterOptions && IsOption(arg)) {
            // The flags are only noted, so --help wins over --version in either order. An unknown
            // option still ends the parsing at once, even after --help.
            if (arg == "-h" || arg == "--help") help = true;
            else if (arg == "--version") version = true;
            else return UsageError("unknown option '" + arg + "'");
        } else {
            // Only the first operand can be the command, and only before "--": "corvane -- import"
            // leaves commandAt at npos and keeps "import" as an operand of the screens.
            if (line.operands.empty() && !afterOptions) commandAt = 0;
            line.operands.push_back(arg);
        }
    }
    if (help) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (version) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    if (commandAt != 0) return line;

    const std::string command = line.operands.front();
    if (command == "import") {
        // The counts include the command word: import, a data file and one capture make 3. Export
        // takes exactly 4.
        if (line.operands.size() < 3) return UsageError("import needs a data file and at least one capture");
        line.action = CommandLine::Action::Import;
    } else if (command == "export") {
        if (line.operands.size() != 4) return UsageError("export needs cim or report, a data file and an output file");
        if (line.operands[1] != "cim" && line.operands[1] != "report")
            return UsageError("export writes cim or report, not '" + line.operands[1] + "'");
        line.action = CommandLine::Action::Export;
    } else {
        // An ordinary first operand: the action stays Run and the operands are left whole.
        return line;
    }
    // Drops the command word, so that "export cim a.crv out" leaves cim, a.crv and out, the order
    // the Export action promises.
    line.operands.erase(line.operands.begin());
    return line;
}

// The synopsis lines come first and the explanations after, both in the order new, live, query; a
// command's two parts are kept in step by its own pair of functions.
std::string UsageText() {
    return "Usage: corvane [DATAFILE]\n"
           "       corvane import DATAFILE CAPTURE...\n"
           "       corvane export cim|report DATAFILE OUT\n" +
           NewUsageLines() + LiveUsageLines() + QueryUsageLines() +
           "       corvane -h | --help | --version\n"
           "\n"
           "Corvane keeps a database of one Trade Wars 2002 universe, filled from captured game\n"
           "text, and answers questions about it on an 80 x 25 colour text screen.\n"
           "\n"
           "  DATAFILE         the data file to open; \".crv\" is added when its last part holds\n"
           "                   no \".\". Without it Corvane asks; a blank answer starts a new universe.\n"
           "  import           import each CAPTURE into DATAFILE and save it, without a terminal;\n"
           "                   prints one line per capture: the sectors, ports, deployments and\n"
           "                   planets read. On any failure nothing is saved.\n"
           "  export           write DATAFILE as a CIM compatible file (cim) or a verbose report\n"
           "                   (report) to OUT, replacing it, without a terminal.\n" +
           NewUsageText() + LiveUsageText() + QueryUsageText() +
           "  -h, --help       show this text and exit\n"
           "      --version    show the version and exit\n"
           "  --               end of options: what follows is a file name\n"
           "\n"
           "Exit status: 0 on success, 1 when a file cannot be read or written, 2 for a usage error.\n";
}

std::string VersionText() { return std::string("Corvane ") + CORVANE_VERSION + "\n"; }

}  // namespace corvane
