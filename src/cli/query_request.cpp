/*
 * Parses the words of a query command into a QueryRequest, or into the message of the first thing
 * wrong with them. A table lists each command with the options it accepts; ParseQuery finds the
 * command there, sorts the remaining words into options and operands, and passes each option value
 * to TakeValue. CheckOperands comes last, when all words have been seen, so rules that tie options
 * together do not depend on their order. Throughout, an empty string means success. No file is
 * opened here, so whether a sector exists is left open.
 */
#include "cli/query_request.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cctype>
#include <string_view>

#include "core/universe.h"

namespace corvane {

namespace {

// One row of the command table. The views do not own their text, so rows are to be filled from
// string literals.
struct CommandInfo {
    std::string_view name;
    QueryKind kind;
    std::vector<std::string_view> options;   // those that take a value, beside --json and --color
};

// Built on the first call and kept for the whole run, which is why FindCommand may hand out
// pointers into it.
const std::array<CommandInfo, 5>& Commands() {
    static const std::array<CommandInfo, 5> commands = {{
        {"route", QueryKind::Route, {"--via"}},
        {"sector", QueryKind::Sector, {"--from"}},
        {"ports", QueryKind::Ports, {"--buys", "--sells", "--class", "--near", "--within"}},
        {"pairs", QueryKind::Pairs, {"--listing", "--min", "--within", "--max-robbing"}},
        {"deadends", QueryKind::DeadEnds, {"--min-depth"}},
    }};
    return commands;
}

const CommandInfo* FindCommand(std::string_view name) {
    for (const CommandInfo& c : Commands())
        if (c.name == name) return &c;
    return nullptr;
}

// The step through unsigned char is needed because std::tolower is undefined for negative values,
// which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A whole decimal number in range, or nothing.
std::optional<int> Number(std::string_view text, int lowest, int highest) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks, takes no plus sign and reports overflow as an error. It stops at
    // the first character that does not fit, so "12x" yields 12 with at short of end, and that
    // comparison refuses it.
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < lowest || value > highest) return std::nullopt;
    return value;
}

// Gives the product's number, 1 to 3, from that number, its initial or its name in either case;
// nothing for other words.
std::optional<int> Product(std::string_view text) {
    const std::string name = Lower(text);
    if (name == "1" || name == "f" || name == "fuel" || name == "ore" || name == "fuel-ore" || name == "fuel ore")
        return 1;
    if (name == "2" || name == "o" || name == "organics") return 2;
    if (name == "3" || name == "e" || name == "equipment") return 3;
    return std::nullopt;
}

// A number is tried first, then the names. Only the typed text is lowered, so a name in
// PortClassNames that held a capital would never match.
std::optional<int> PortClassArgument(std::string_view text) {
    if (std::optional<int> number = Number(text, 1, LastPortClass)) return number;
    const std::string name = Lower(text);
    for (int c = 1; c <= LastPortClass; ++c)
        if (name == PortClassNames[c]) return c;
    return std::nullopt;
}

// One option's value into the request; an error message when it is no good.
std::string TakeValue(std::string_view option, std::string_view value, QueryRequest& r) {
    // Builds the refusal from the option, what it wants and what it got: "--via needs a sector
    // number, not 'abc'".
    auto bad = [&](std::string_view what) {
        return std::string(option) + " needs " + std::string(what) + ", not '" + std::string(value) + "'";
    };
    // Any sector number reads; one the universe does not hold is told once the file is open.
    const std::optional<int> sector = Number(value, 0, INT_MAX);
    // Both readings are made whatever the option is, and count only in the branches that use them.
    // Here 32767 passes, while 32768 and -1 come out empty and are refused there.
    const std::optional<int> count = Number(value, 0, 32767);
    if (option == "--via" || option == "--from" || option == "--near") {
        if (!sector) return bad("a sector number");
        (option == "--via" ? r.via : option == "--from" ? r.from : r.near) = sector;
    } else if (option == "--buys" || option == "--sells") {
        const std::optional<int> product = Product(value);
        if (!product) return bad("fuel, organics or equipment");
        (option == "--buys" ? r.buys : r.sells) = product;
    } else if (option == "--class") {
        r.portClass = PortClassArgument(value);
        if (!r.portClass) return bad("a port class 1 to 10 or its name, such as bbs");
    } else if (option == "--within") {
        if (!count) return bad("a number of warps");
        r.within = count;
    } else if (option == "--listing") {
        const std::optional<int> listing = Number(value, 1, 9);
        // Listing 6 lies inside the range but is not offered, so it is turned down by itself.
        if (!listing || *listing == 6) return bad("a listing 1 to 5 or 7 to 9");
        r.listing = *listing;
    } else if (option == "--min") {
        if (!count) return bad("a quantity");
        r.minQuantity = *count;
    } else if (option == "--max-robbing") {
        const std::optional<int> factor = Number(value, 1, 100);
        if (!factor) return bad("a robbing factor 1 to 100");
        r.maxRobbing = *factor;
    } else if (option == "--min-depth") {
        if (!count) return bad("a depth");
        r.minDepth = *count;
    } else if (option == "--color") {
        if (value == "always") r.colour = ColourChoice::Always;
        else if (value == "never") r.colour = ColourChoice::Never;
        else if (value == "auto") r.colour = ColourChoice::Auto;
        else return bad("always, never or auto");
    }
    // An option without a branch above would also end here, its value silently dropped. An option
    // added to the command table therefore needs a branch of its own.
    return {};
}

// The first operand is the data file and the rest must be sectors. How many sectors are right
// depends on the command: exactly two for route, one or more for sector, none for the others.
std::string CheckOperands(const CommandInfo& command, const std::vector<std::string>& operands, QueryRequest& r) {
    const std::string name(command.name);
    if (operands.empty()) return name + " needs a data file";
    r.dataFile = operands[0];
    for (std::size_t i = 1; i < operands.size(); ++i) {
        const std::optional<int> sector = Number(operands[i], 0, INT_MAX);
        if (!sector) return name + ": '" + operands[i] + "' is no sector number";
        r.sectors.push_back(*sector);
    }
    const std::size_t sectors = r.sectors.size();
    switch (command.kind) {
        case QueryKind::Route:
            if (sectors != 2) return "route needs a data file and two sectors, FROM and TO";
            break;
        case QueryKind::Sector:
            if (sectors == 0) return "sector needs a data file and at least one sector";
            break;
        default:
            if (sectors != 0) return name + " takes the data file alone, and options";
    }
    // Tested after the whole line is read, so "--within 5 --near 100" is as good as the reverse.
    // For pairs, --within stands without --near.
    if (command.kind == QueryKind::Ports && r.within && !r.near) return "ports --within needs --near SECTOR";
    // r.listing is 1 when --listing was not given, so this concerns only those who asked for 5 or
    // 8.
    if (command.kind == QueryKind::Pairs && (r.listing == 5 || r.listing == 8) && !r.within)
        return "pairs --listing " + std::to_string(r.listing) + " needs --within N, the distance the ports lie closer than";
    return {};
}

}  // namespace

bool IsQueryCommand(const std::vector<std::string>& args) { return !args.empty() && FindCommand(args[0]); }

// args must not be empty: at(0) throws otherwise. After an error the request may be partly filled
// and is not to be used.
std::string ParseQuery(const std::vector<std::string>& args, QueryRequest& request) {
    const CommandInfo* command = FindCommand(args.at(0));
    if (!command) return "'" + args[0] + "' is no query";
    // Clears whatever the caller's request held, so options not given have their defaults.
    request = QueryRequest{};
    request.kind = command->kind;
    std::vector<std::string> operands;
    bool afterOptions = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty word count as operands. "-5" is taken for an option and refused
        // as unknown, unless "--" came before it.
        if (afterOptions || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            afterOptions = true;
            continue;
        }
        if (arg == "--json") {
            request.json = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        // Without an equals sign the position is npos and substr returns the whole word;
        // "--via=12" gives "--via" here and "12" as the value below.
        const std::string option = arg.substr(0, equals);
        // A bare --color never takes the next word as its value: in "--color never" the second
        // word becomes an operand. WHEN has to be joined with "=".
        if (option == "--color" && equals == std::string::npos) {
            request.colour = ColourChoice::Always;
            continue;
        }
        const auto& own = command->options;
        if (option != "--color" && std::find(own.begin(), own.end(), option) == own.end())
            return "unknown option '" + option + "' for " + std::string(command->name);
        std::string value;
        if (equals != std::string::npos) {
            // Split at the first "=", so later ones stay in the value.
            value = arg.substr(equals + 1);
        } else if (++i < args.size()) {
            // The next word is taken even if it starts with a dash: "--via -3" is refused by
            // TakeValue for its value, not as an unknown option. Advancing i keeps the word from
            // being read again as an operand.
            value = args[i];
        } else {
            return option + " needs a value";
        }
        // A repeated option overwrites the earlier value, so "--via 5 --via 9" leaves 9. A bad
        // value ends the parse even if a good one would follow.
        if (std::string error = TakeValue(option, value, request); !error.empty()) return error;
    }
    return CheckOperands(*command, operands, request);
}

}  // namespace corvane
