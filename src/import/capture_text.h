#pragma once
// Columns and numbers of captured game text. Columns count from 1; a column beyond the end of
// the line holds no character: it is not a digit, not a blank and not any other given character.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// ParseNumber, with the form nearly every field has (blanks, then at most five decimal digits)
// read here without a call; any other text goes to ParseNumber.
inline int16_t ParseDecimalField(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size() || text.size() - i > 5) return ParseNumber(text);
    int value = 0;
    for (; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit > 9) return ParseNumber(text);
        value = value * 10 + static_cast<int>(digit);
    }
    return static_cast<int16_t>(std::min(value, int{INT16_MAX}));
}

// Leading blanks removed; each T becomes "000", and "000" is added after each M (kept).
std::string ExpandThousands(std::string_view text);

// ParseNumber(ExpandThousands(text)): each T stands for "000" ("30T" is 30000). The form a
// deployment's count has (blanks, at most five decimal digits, perhaps a T after them) is read
// here without a call or a copy; any other text is expanded and converted.
inline int16_t ParseThousands(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t first = i;
    int value = 0;
    for (; i < text.size() && i - first < 5; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit > 9) break;
        value = value * 10 + static_cast<int>(digit);
    }
    if (i == first) return ParseNumber(ExpandThousands(text));
    if (i + 1 == text.size() && text[i] == 'T') value *= 1000;
    else if (i != text.size()) return ParseNumber(ExpandThousands(text));
    return static_cast<int16_t>(std::min(value, int{INT16_MAX}));
}

// The marker in the line at one of the places whose bits are set in found (bit k: the place
// from + k), given that the marker's first and last characters stand there.
bool MarkerAtOneOf(std::string_view line, std::string_view marker, std::size_t from, unsigned found);

// Whether the marker occurs in a line that may be read up to 16 bytes past its end, as a
// CaptureReader's line may (LineSlack): the places holding the marker's first and last
// characters are found 16 at a time, and only those compared whole.
inline bool HoldsMarker(std::string_view line, std::string_view marker) {
#if defined(__SSE2__)
    const std::size_t length = marker.size();
    if (length >= 2) {
        if (length > line.size()) return false;
        const std::size_t last = line.size() - length;   // the last place a match may start
        const __m128i first = _mm_set1_epi8(marker.front()), final = _mm_set1_epi8(marker.back());
        for (std::size_t i = 0; i <= last; i += 16) {
            const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
            const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i + length - 1));
            unsigned found = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, final))));
            if (last - i < 15) found &= (2u << (last - i)) - 1;
            if (found != 0 && MarkerAtOneOf(line, marker, i, found)) return true;
        }
        return false;
    }
#endif
    return line.find(marker) != std::string_view::npos;
}

// True when every character is a decimal digit or a blank; true for an empty text.
bool IsDigitsOrBlanks(std::string_view text);

}  // namespace corvane
