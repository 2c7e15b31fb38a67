#pragma once
// Number conversion shared by typed entry and the capture import.

#include <optional>
#include <string_view>

namespace corvane {

// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits, to the end.
// The value is exact up to a large bound and saturates beyond it; nullopt for an invalid text.
std::optional<long> ConvertNumber(std::string_view text);

}  // namespace corvane
