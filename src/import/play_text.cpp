/*
 * Turns pieces of a displayed line into numbers by strict matching: text that doesn't fit the
 * expected form gives 0 for a sector or -1 for a count, never a partial value.
 */
#include "import/play_text.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr int MaxShownSector = 99999;   // five digits

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

int ShownSector(std::string_view text) {
    // The length test also bounds the sum below, so it can't overflow an int; "00000" passes and
    // gives 0, the same as no sector.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), IsDigit)) return 0;
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return std::min(value, MaxShownSector);
}

int ShownSectorMaybeUnexplored(std::string_view text) {
    // The size test comes first because front() on an empty view is undefined; "()" leaves empty
    // text and gives 0.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') return ShownSector(text.substr(1, text.size() - 2));
    return ShownSector(text);
}

int ShownCount(std::string_view text) {
    // Without commas, any number of digits; with them, one to three digits, then groups of three.
    const bool grouped = text.find(',') != std::string_view::npos;
    long value = 0;
    std::size_t group = 0;   // digits since the start or the last comma
    bool first = true;
    for (char c : text) {
        if (c == ',') {
            // Only the first group may be shorter than three digits: "2,780" passes, while
            // "1234,567" and ",780" fail here.
            if (group == 0 || group > 3 || (!first && group != 3)) return -1;
            first = false;
            group = 0;
            continue;
        }
        if (!IsDigit(c)) return -1;
        ++group;
        // Capping at each digit keeps value * 10 from overflowing however long the text is.
        value = std::min(value * 10 + (c - '0'), 32767L);
    }
    // The last group has no comma after it, so it is checked here: "12,34" and empty text give -1.
    if (group == 0 || (grouped && group != 3)) return -1;
    return static_cast<int>(value);
}

int PromptSector(std::string_view line) {
    if (!line.starts_with("Command [TL=") && !line.starts_with("Computer command [TL=")) return 0;
    const std::size_t open = line.find("]:[");
    if (open == std::string_view::npos) return 0;
    const std::size_t first = open + 3;
    const std::size_t close = line.find(']', first);
    if (close == std::string_view::npos) return 0;
    return ShownSector(line.substr(first, close - first));
}

}  // namespace corvane
