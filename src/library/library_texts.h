#pragma once
// The fixed texts of the reference library: the game's planet, ship and port figures and the
// menus that reach them. Everything a library screen shows comes from these tables; the layout
// code places the fields, the screens only write the lines.

#include <array>
#include <span>
#include <string_view>

namespace corvane::library {

// One production row of a planet class. For the Fighter row, colonists is the count that stands
// before "products".
struct ProductionRow {
    std::string_view colonists;
    std::string_view maxProduct;
    std::string_view maxMake;
};

// One citadel row; the Totals row leaves colonists empty.
struct CitadelRow {
    std::string_view colonists;
    std::string_view fuel;
    std::string_view organics;
    std::string_view equipment;
    std::string_view days;
};

struct PlanetClassSheet {
    char key;
    std::string_view title;
    std::array<ProductionRow, 4> production;  // Fuel Ore, Organic, Equipment, Fighter
    std::string_view maxColonistsLine;
    std::string_view note;                    // empty for none
    std::array<CitadelRow, 6> levels;
    CitadelRow totals;
};

// C, H, K, L, M, O, U: the order of the upgrade menu.
std::span<const PlanetClassSheet> PlanetClassSheets();
const PlanetClassSheet* FindPlanetClassSheet(char key);

// The product names of the production rows, in their order.
extern const std::array<std::string_view, 4> ProductionNames;

// The general notes: three paragraphs, each a list of lines.
std::span<const std::span<const std::string_view>> GeneralNotes();

struct ShipColumn {
    std::string_view name;
    std::span<const std::string_view> values;  // one per attribute row
};

struct ShipNote {
    std::string_view rowLabel;  // "Ship" or an attribute label
    std::string_view text;
};

struct ShipSheet {
    std::string_view title;
    std::span<const std::string_view> rowLabels;  // the attributes, without the "Ship" row
    std::span<const ShipColumn> ships;      // three to a page
    std::span<const ShipNote> notes;  // shown on the last page, in the notes column
};

const ShipSheet& FerrengiShips();
const ShipSheet& FederalShips();

// The port class screen below its title.
std::span<const std::string_view> PortClassLines();

// A menu: its title, then groups of centred lines, each group after an empty line.
struct MenuText {
    std::string_view title;
    std::span<const std::span<const std::string_view>> groups;
};

const MenuText& LibraryMenuText();
const MenuText& PlanetUpgradeMenuText();

}  // namespace corvane::library
