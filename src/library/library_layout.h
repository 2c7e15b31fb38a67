#pragma once
// Lays the library's tables out in their fixed columns: pure text, no console.

#include <string>
#include <string_view>
#include <vector>

#include "library/library_texts.h"

namespace corvane::library {

// Appends text so that its last character stands in lastColumn (1-based), after blanks; a line
// already reaching that far gets one blank first, so fields never run together.
void PlaceRight(std::string& line, std::string_view text, int lastColumn);

// A class statistics screen from its column header to its Totals row.
std::vector<std::string> PlanetClassLines(const PlanetClassSheet& sheet);

// The pages of a ship sheet, each from its "Ship" row to its last attribute row.
std::vector<std::vector<std::string>> ShipPages(const ShipSheet& sheet);

}  // namespace corvane::library
