#pragma once
// Columns and numbers of captured game text. Columns count from 1; a column beyond the end of
// the line holds no character: it is not a digit, not a blank and not any other given character.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/universe.h"
#include "import/import_events.h"

namespace corvane {

// The character in column c, or -1 where the line has no such column.
inline int ColumnChar(std::string_view line, int c) {
    return c >= 1 && static_cast<std::size_t>(c) <= line.size() ? static_cast<unsigned char>(line[c - 1]) : -1;
}
inline bool IsDigitAt(std::string_view line, int c) {
    int ch = ColumnChar(line, c);
    return ch >= '0' && ch <= '9';
}

// Columns first..last, cut short where the line ends; empty when last lies before first.
inline std::string_view Field(std::string_view line, int first, int last) {
    if (first < 1 || last < first || static_cast<std::size_t>(first) > line.size()) return {};
    std::size_t length = std::min(static_cast<std::size_t>(last - first + 1), line.size() - (first - 1));
    return line.substr(static_cast<std::size_t>(first - 1), length);
}

// The column where text first begins in the line, 0 when it does not occur.
inline int ColumnOf(std::string_view line, std::string_view text) {
    std::size_t at = line.find(text);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Searches by the first character that is not a blank: blanks fill captured text, so a search
// keyed on a leading blank would stop at nearly every column.
inline bool Contains(std::string_view line, std::string_view text) {
    const std::size_t lead = text.find_first_not_of(' ');
    if (lead == 0 || lead == std::string_view::npos) return line.find(text) != std::string_view::npos;
    const std::string_view key = text.substr(lead);
    for (std::size_t at = line.find(key, lead); at != std::string_view::npos; at = line.find(key, at + 1))
        if (line.substr(at - lead, lead) == text.substr(0, lead)) return true;
    return false;
}

// The largest sector a capture named beyond the universe: a capture of a larger game, said once.
struct SectorsOutside {
    int largest = 0;
    void Note(int sector) { largest = std::max(largest, sector); }
};

// A sector number that a capture may store: one of the universe's. A larger one belongs to another
// game and nothing of it is stored; it is noted where the caller asks.
inline bool IsStorableSector(const Universe& u, int sector, SectorsOutside* outside = nullptr) {
    if (sector > u.SectorCount && outside != nullptr) outside->Note(sector);
    return sector >= 1 && sector <= MaxSectors && sector <= u.SectorCount;
}

// Leading blanks are skipped; then an optional sign and decimal digits (or "$" and hexadecimal
// digits) to the end of the text. Anything else, a trailing blank included, gives 0. A number
// outside -32768..32767 is clamped to the nearer end: captured data cannot be asked for again,
// and the sign of an amount carries meaning.
int16_t ParseNumber(std::string_view text);

// True when every character is a decimal digit or a blank; true for an empty text.
bool IsDigitsOrBlanks(std::string_view text);

// Leading blanks removed; each T becomes "000", and "000" is added after each M (kept).
std::string ExpandThousands(std::string_view text);

}  // namespace corvane
