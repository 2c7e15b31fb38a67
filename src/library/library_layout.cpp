/*
 * Builds the rows of the library's tables as plain strings, with columns counted from 1. Both
 * kinds of screen rest on PlaceRight, which ends a field at a given column and only appends, so
 * the fields of a row must be placed from left to right. PlanetClassLines makes the production and
 * citadel rows of one class. ShipPages spreads the ships over pages and sets the notes beside the
 * rows of the last one.
 */
#include "library/library_layout.h"

#include <algorithm>
#include <iterator>

namespace corvane::library {

namespace {

// Where the fields of the statistics screens end.
constexpr int ColonistsEnd = 13, FighterCountEnd = 4, ProductEnd = 26, MaxProductEnd = 40, MaxMakeEnd = 51;
constexpr int LevelColonistsEnd = 21, FuelEnd = 28, OrganicsEnd = 34, EquipmentEnd = 40, DaysEnd = 46;
// Where the ship columns end, and where the notes beside the last Federal page start.
constexpr int ShipColumnEnds[] = {30, 46, 61};
constexpr int NotesColumn = 39;

// Fills up to the column before, so that the next character appended stands in column. A longer
// line is left as it is.
void PadTo(std::string& line, int column) {
    if (static_cast<int>(line.size()) < column - 1) line.resize(static_cast<std::size_t>(column - 1), ' ');
}

void PlaceCitadelFigures(std::string& line, const CitadelRow& row) {
    PlaceRight(line, row.fuel, FuelEnd);
    PlaceRight(line, row.organics, OrganicsEnd);
    PlaceRight(line, row.equipment, EquipmentEnd);
    PlaceRight(line, row.days, DaysEnd);
}

// A value that points to a note keeps its figure in the column and its "*" one to the right.
void PlaceShipValue(std::string& line, std::string_view value, int lastColumn) {
    // With lastColumn 30 the last digit of "500*" stands in 30 and the star in 31, so marked and
    // plain figures line up.
    const bool marked = value.ends_with('*');
    PlaceRight(line, marked ? value.substr(0, value.size() - 1) : value, lastColumn);
    if (marked) line += '*';
}

// The first note with this label is taken. An empty result means that the row has none.
std::string_view NoteFor(const ShipSheet& sheet, std::string_view rowLabel) {
    for (const ShipNote& note : sheet.notes)
        if (note.rowLabel == rowLabel) return note.text;
    return {};
}

}  // namespace

void PlaceRight(std::string& line, std::string_view text, int lastColumn) {
    // A three-letter text that ends in column 13 starts in 11, so the line is filled to 10
    // characters. If the line already covers column 11, the text moves right and ends beyond
    // lastColumn.
    const int start = lastColumn - static_cast<int>(text.size()) + 1;
    if (static_cast<int>(line.size()) >= start) line += ' ';
    PadTo(line, start);
    line += text;
}

std::vector<std::string> PlanetClassLines(const PlanetClassSheet& sheet) {
    std::vector<std::string> lines;
    lines.emplace_back("Col. 2 make 1      Product   Max Product   Max Make");
    for (std::size_t k = 0; k < sheet.production.size(); ++k) {
        const ProductionRow& row = sheet.production[k];
        std::string line;
        // The last row is the Fighter row: its count ends in column 4 and "products" fills columns
        // 6 to 13, so both fit where the other rows have their colonists.
        if (k + 1 == sheet.production.size()) {
            PlaceRight(line, row.colonists, FighterCountEnd);
            PlaceRight(line, "products", ColonistsEnd);
        } else {
            PlaceRight(line, row.colonists, ColonistsEnd);
        }
        // The names are found by the row's index, so they and the production rows must keep the
        // same order.
        PlaceRight(line, ProductionNames[k], ProductEnd);
        PlaceRight(line, row.maxProduct, MaxProductEnd);
        PlaceRight(line, row.maxMake, MaxMakeEnd);
        lines.push_back(line);
    }
    lines.emplace_back();
    lines.emplace_back(sheet.maxColonistsLine);
    if (!sheet.note.empty()) lines.emplace_back(sheet.note);
    lines.emplace_back();
    lines.emplace_back("Citadel     Colonists   Fuel  Orga  Equi  Time");
    for (std::size_t k = 0; k < sheet.levels.size(); ++k) {
        std::string line = "Level " + std::to_string(k + 1);
        PlaceRight(line, sheet.levels[k].colonists, LevelColonistsEnd);
        PlaceCitadelFigures(line, sheet.levels[k]);
        lines.push_back(line);
    }
    std::string totals = "Totals";
    PlaceCitadelFigures(totals, sheet.totals);
    lines.push_back(totals);
    return lines;
}

std::vector<std::vector<std::string>> ShipPages(const ShipSheet& sheet) {
    std::vector<std::vector<std::string>> pages;
    // The page size follows from the number of column ends. Seven ships make pages of 3, 3 and 1;
    // six make two full pages, and the second counts as the last.
    constexpr std::size_t perPage = std::size(ShipColumnEnds);
    for (std::size_t first = 0; first < sheet.ships.size(); first += perPage) {
        const auto ships = sheet.ships.subspan(first, std::min(perPage, sheet.ships.size() - first));
        const bool last = first + perPage >= sheet.ships.size();
        auto row = [&](std::string_view label, auto valueOf) {
            std::string line(label);
            for (std::size_t k = 0; k < ships.size(); ++k) PlaceShipValue(line, valueOf(ships[k]), ShipColumnEnds[k]);
            if (std::string_view note = last ? NoteFor(sheet, label) : std::string_view(); !note.empty()) {
                // A row with one ship ends in column 30 or 31 and its note starts in 39. With two
                // ships it reaches 46 or more, so the note follows after one blank.
                if (static_cast<int>(line.size()) >= NotesColumn - 1) line += ' ';
                PadTo(line, NotesColumn);
                line += note;
            }
            return line;
        };
        std::vector<std::string> page;
        page.push_back(row("Ship", [](const ShipColumn& ship) { return ship.name; }));
        // Each ship's values are read by the label's index, so a ship needs a value for every
        // label, in the same order.
        for (std::size_t r = 0; r < sheet.rowLabels.size(); ++r)
            page.push_back(row(sheet.rowLabels[r], [r](const ShipColumn& ship) { return ship.values[r]; }));
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace corvane::library
