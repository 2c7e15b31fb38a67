/*
 * Reads a number in one pass from left to right, where a single character out of place, even a
 * trailing blank, refuses the whole text.
 */
#include "core/numbers.h"

namespace corvane {

namespace {

constexpr long NumberBound = 1'000'000'000L;

int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // Letters get their value in either base; this test refuses them in decimal, where 'a' gives
    // 10.
    return v < base ? v : -1;
}

}  // namespace

std::optional<long> ConvertNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    long value = 0;
    for (; i < text.size(); ++i) {
        int digit = DigitValue(text[i], base);
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        // Clamping at each digit keeps value bounded however long the text, while later characters
        // are still checked.
        if (value > NumberBound) value = NumberBound;
    }
    return negative ? -value : value;
}

}  // namespace corvane
