/*
 * Parses the command that starts an empty universe, and writes its data file. ParseNewCommand
 * gathers the options and the one file name in any order and hands them on as three texts: file,
 * sector count, title. RunNewCommand relies on the count having been checked, builds the universe
 * in a fresh workspace, and writes it only if the name with its extension is still free.
 */
#include "cli/new_command.h"

#include <clocale>
#include <memory>

#include "core/data_file.h"
#include "platform/file_names.h"
#include "store/workspace.h"

namespace corvane {

namespace {

// A whole number in 1..MaxSectors, as the dialog takes it.
bool IsSectorCount(const std::string& text) {
    // At most five digits, so the value cannot exceed 99999 and std::stoi below can neither
    // overflow nor meet a non-digit. "00007" passes as 7; "000007" is too long.
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int n = std::stoi(text);
    // The upper bound also matters to RunNewCommand, which narrows the number to 16 bits.
    return n >= 1 && n <= MaxSectors;
}

}  // namespace

std::optional<CommandLine> ParseNewCommand(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "new") return std::nullopt;
    // An optional, so that a missing --sectors gets its own message and is not taken for a bad
    // number. A missing title simply stays empty.
    std::optional<std::string> sectors;
    std::string title;
    std::vector<std::string> rest;
    bool afterOptions = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!afterOptions && arg == "--") {
            afterOptions = true;
        } else if (!afterOptions && (arg == "-h" || arg == "--help")) {
            CommandLine help;
            // Ends the parsing at once, so what follows --help is not checked, though a mistake
            // before it is reported first.
            help.action = CommandLine::Action::Help;
            return help;
        } else if (!afterOptions && (arg == "--sectors" || arg == "--title")) {
            // The value is taken as it stands: "--title --help" gives the title "--help" and shows
            // no help.
            if (++i == args.size()) return UsageError(arg + " needs a value");
            if (arg == "--sectors")
                sectors = args[i];
            else
                title = args[i];
        } else if (!afterOptions && arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "' for new");
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != 1) return UsageError("new needs one data file");
    if (!sectors) return UsageError("new needs --sectors N");
    if (!IsSectorCount(*sectors))
        return UsageError("a universe has 1 to " + std::to_string(MaxSectors) + " sectors, not '" + *sectors + "'");
    CommandLine line;
    line.action = CommandLine::Action::New;
    // The title is there even when empty, since RunNewCommand reads operands[2] without a check.
    line.operands = {rest[0], *sectors, title};
    return line;
}

std::string NewUsageLines() { return "       corvane new DATAFILE --sectors N [--title TEXT]\n"; }

std::string NewUsageText() {
    return "  new              write an empty universe of N sectors (1 to 20000), titled TEXT, to\n"
           "                   DATAFILE, as the new-universe dialog does; an existing file is kept.\n";
}

int RunNewCommand(const std::vector<std::string>& operands, std::ostream& err, FileSystem& files) {
    auto ws = std::make_unique<Workspace>(files);
    // The title comes in the locale's encoding and is held as the screen holds a typed one, in
    // code page 437.
    std::setlocale(LC_CTYPE, "");
    // Follows setlocale, because a C++ program starts in the "C" locale and the title's conversion
    // depends on the user's. std::stoi gets only text that IsSectorCount has passed.
    ws->StartNewUniverse(LocaleToScreen(operands[2]), static_cast<int16_t>(std::stoi(operands[1])));
    // The extension is added before the existence test below, so "new game" is refused when
    // game.crv is there.
    AssignFileName(ws->u, WithDefaultExtension(operands[0]));
    const std::string& name = ws->u.FileName;
    if (files.Exists(name)) {
        err << "corvane: " << name << " already exists; a new universe is not written over it.\n";
        return ExitFailure;
    }
    if (Status written = ws->WriteNewDataFile(); !written) {
        err << "corvane: " << written.message() << "\n";
        return ExitFailure;
    }
    return ExitOk;
}

}  // namespace corvane
