/*
 * Turns a query command line into an exit status, in two passes over the same words.
 * ParseQueryCommand checks them and gives back help, a usage error, or the words unchanged as
 * operands. RunQueryCommand parses those operands afresh, opens the data file and has AnswerQuery
 * write to out, while its own complaints go to err. No parsed request is kept between the two, so
 * both passes rest on ParseQuery giving the same verdict on the same words.
 */
#include "cli/query_commands.h"

#include <memory>

#include "cli/query_answers.h"
#include "cli/query_request.h"
#include "core/data_file.h"

namespace corvane {

// Help is looked for before anything is parsed, so it wins over a usage error: "route --help"
// shows help although the data file is absent. After "--" the words are plain operands, and a
// "--help" there is not a request for help.
std::optional<CommandLine> ParseQueryCommand(const std::vector<std::string>& args) {
    if (!IsQueryCommand(args)) return std::nullopt;
    CommandLine line;
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "-h" || arg == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
    }
    QueryRequest request;
    // Parsed for its error alone; the filled request is dropped, since the words themselves travel
    // on in operands.
    if (std::string error = ParseQuery(args, request); !error.empty()) {
        line.action = CommandLine::Action::Error;
        line.error = "corvane: " + error + "\nTry 'corvane --help' for more information.";
        return line;
    }
    line.action = CommandLine::Action::Query;
    line.operands = args;
    return line;
}

std::string QueryUsageLines() {
    return "       corvane route DATAFILE FROM TO [--via SECTOR]\n"
           "       corvane sector DATAFILE SECTOR... [--from SECTOR]\n"
           "       corvane ports DATAFILE [--buys PRODUCT] [--sells PRODUCT] [--class CLASS]\n"
           "                     [--near SECTOR [--within N]]\n"
           "       corvane pairs DATAFILE [--listing N] [--min QUANTITY] [--within N] [--max-robbing N]\n"
           "       corvane deadends DATAFILE [--min-depth N]\n";
}

// The ranges and defaults quoted here are enforced in query_request.cpp and have to change
// together with it.
std::string QueryUsageText() {
    return "  route            the shortest route FROM TO, as the path map traces it, with its\n"
           "                   length in warps; --via SECTOR: the shortest through SECTOR.\n"
           "                   \"No route\" and status 1 when none is known.\n"
           "  sector           what the complete sector display shows of each SECTOR; --from\n"
           "                   SECTOR: the current sector the distances count from.\n"
           "  ports            the ports that buy or sell PRODUCT (fuel, organics, equipment) or\n"
           "                   are of CLASS (1-10 or a name such as bbs); with --near SECTOR the\n"
           "                   reachable ones nearest first with their distance, --within N warps.\n"
           "  pairs            the trading pairs of the Port Functions menu: --listing 1-5 or 7-9\n"
           "                   (default 1), --min QUANTITY for 1-5, --within N (needed by 5 and\n"
           "                   8: ports closer than N), --max-robbing 1-100 for 9 (default 100).\n"
           "  deadends         the dead ends with their door and depth, --min-depth N.\n"
           "  --json           the answer as one JSON document (fields: corvane(1))\n"
           "  --color[=WHEN]   colour the answer: always, never or auto (a terminal only)\n"
           "                   The queries only read DATAFILE, never write it, and may run while\n"
           "                   Corvane has it open: they answer from its last saved state.\n";
}

// operands must still begin with the command name, because ParseQuery reads the kind of query from
// the first word.
int RunQueryCommand(const std::vector<std::string>& operands, bool toTerminal, std::ostream& out, std::ostream& err) {
    QueryRequest request;
    if (std::string error = ParseQuery(operands, request); !error.empty()) {
        err << "corvane: " << error << "\n";
        return ExitUsage;
    }
    auto ws = std::make_unique<Workspace>();
    // Damage the file held is said, and the answer comes from what was read without it.
    std::string damage;
    Status opened = ws->Open(WithDefaultExtension(request.dataFile), &damage);
    // Told apart from the status, since an open can succeed and still report damage.
    if (!damage.empty()) err << "corvane: " << damage << "\n";
    if (!opened) {
        err << "corvane: " << (opened.subject().empty() ? request.dataFile + ": " : "") << opened.message() << "\n";
        return ExitFailure;
    }
    const bool colour = request.colour == ColourChoice::Always || (request.colour == ColourChoice::Auto && toTerminal);
    const int status = AnswerQuery(request, *ws, colour, out, err);
    // A full disk or closed pipe may only show once buffered text is pushed out, so the flush
    // comes before the stream is tested. A failure status from AnswerQuery is passed on as it is.
    out.flush();
    if (status == ExitOk && !out) {
        err << "corvane: the answer could not be written.\n";
        return ExitFailure;
    }
    return status;
}

}  // namespace corvane
