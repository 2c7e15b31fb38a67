/*
 * Converts fields of captured text to numbers and confirms marker matches. The header's inline
 * scans handle the common forms and call in here for the rest: ParseDecimalField and
 * ParseThousands with text their digit loops decline, HoldsMarker with candidate places.
 */
#include "import/capture_text.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "core/numbers.h"

namespace corvane {

namespace {

// The last character stays even if blank, so an all-blank field becomes one blank, not empty.
std::string_view SkipLeadingBlanks(std::string_view text) {
    while (text.size() > 1 && text.front() == ' ') text.remove_prefix(1);
    return text;
}

}  // namespace

int16_t ParseNumber(std::string_view text) {
    text = SkipLeadingBlanks(text);
    // Fast path for the plain decimal numbers that fill CIM reports; everything else, hexadecimal
    // and invalid text included, goes through the full conversion.
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // Nine digits make at most 999999999, so the int cannot overflow.
    if (text.size() > i && text.size() - i <= 9) {
        int value = 0;
        std::size_t k = i;
        for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) value = value * 10 + (text[k] - '0');
        if (k == text.size()) {
            if (text[0] == '-') value = -value;
            return static_cast<int16_t>(std::clamp(value, INT16_MIN, INT16_MAX));
        }
    }
    std::optional<long> value = ConvertNumber(text);
    if (!value) return 0;
    return static_cast<int16_t>(std::clamp<long>(*value, INT16_MIN, INT16_MAX));
}

// The marker needs at least two characters, or size() - 2 wraps round. Each pass clears the lowest
// set bit: from 16 with found 0b10010 tries places 17, then 20.
bool MarkerAtOneOf(std::string_view line, std::string_view marker, std::size_t from, unsigned found) {
    for (; found != 0; found &= found - 1) {
        const std::size_t at = from + static_cast<std::size_t>(std::countr_zero(found));
        if (line.substr(at + 1, marker.size() - 2) == marker.substr(1, marker.size() - 2)) return true;
    }
    return false;
}

bool IsDigitsOrBlanks(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '0' && c <= '9'); });
}

// " 30T" gives "30000", and "5M" gives "5M000".
std::string ExpandThousands(std::string_view text) {
    std::string result;
    for (char c : SkipLeadingBlanks(text)) {
        if (c == 'T') {
            result += "000";
        } else {
            result += c;
            if (c == 'M') result += "000";
        }
    }
    return result;
}

}  // namespace corvane
