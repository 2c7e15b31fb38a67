/*
 * Searches a line from its right end for a whole command prompt and returns the sector number in
 * it.
 */
#include "follow/command_prompt.h"

namespace corvane {

std::optional<int> CommandPromptSector(std::string_view line) {
    constexpr std::string_view lead = "Command [TL=", middle = "]:[", tail = "] (?=Help)?";
    // At 0 the search has to end: at - 1 would wrap round to npos and find the same lead again,
    // endlessly.
    for (std::size_t at = line.rfind(lead); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : line.rfind(lead, at - 1)) {
        const std::size_t open = line.find(middle, at + lead.size());
        if (open == std::string_view::npos) continue;
        std::size_t digit = open + middle.size();
        int sector = 0;
        std::size_t digits = 0;
        // Six digits at most keep the value within an int; a seventh makes the tail comparison
        // fail.
        for (; digit < line.size() && line[digit] >= '0' && line[digit] <= '9' && digits < 6; ++digit, ++digits)
            sector = sector * 10 + (line[digit] - '0');
        if (digits == 0 || line.substr(digit, tail.size()) != tail) continue;
        return sector;
    }
    return std::nullopt;
}

}  // namespace corvane
