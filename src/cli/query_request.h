#pragma once
// The shell's questions about a data file: `corvane route`, `sector`, `ports`, `pairs` and
// `deadends`, their options as parsed from the command line.

#include <optional>
#include <string>
#include <vector>

namespace corvane {

enum class QueryKind { Route, Sector, Ports, Pairs, DeadEnds };
enum class ColourChoice { Auto, Always, Never };

struct QueryRequest {
    QueryKind kind = QueryKind::Route;
    std::string dataFile;
    std::vector<int> sectors;      // route: from, to; sector: each one asked for
    bool json = false;
    ColourChoice colour = ColourChoice::Auto;
    std::optional<int> via;        // route
    std::optional<int> from;       // sector: the current sector the distances count from
    std::optional<int> buys, sells, portClass, near, within;   // ports (within: pairs too)
    int listing = 1;               // pairs: the Port Functions menu's key
    int minQuantity = 0;           // pairs 1-5
    int maxRobbing = 100;          // pairs 9
    int minDepth = 1;              // deadends
};

// The query command that args (the whole command line) starts with, if any: its name.
bool IsQueryCommand(const std::vector<std::string>& args);

// Reads a query command line into request; on a usage error returns its message (no "corvane: "
// in front), else an empty string.
std::string ParseQuery(const std::vector<std::string>& args, QueryRequest& request);

}  // namespace corvane
