/*
 * Checks the text screens built from the planet class and ship tables. One planet class screen is
 * compared as a whole, and the others are checked for the columns in which their fields end. The
 * planet figures are then turned back into numbers and checked against each other, so a typing
 * slip in the tables shows up even where the layout is right. Ship pages are compared with stored
 * golden pages, and chosen Federal figures are also looked up by ship name and row. The last test
 * covers the helper that right-aligns a field.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "library/library_layout.h"
#include "library_goldens.h"

namespace corvane {
namespace {

using namespace library;
namespace golden = testing::library;

// Every line gets a newline, the last one too, so the expected text must also end in one.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

const PlanetClassSheet& Sheet(char key) {
    const PlanetClassSheet* sheet = FindPlanetClassSheet(key);
    // Throwing ends the calling test with a message that names the class, where dereferencing null
    // would bring down the whole run.
    if (sheet == nullptr) throw std::runtime_error(std::string("no sheet for class ") + key);
    return *sheet;
}

// Class H has the note line, a class without production in one area and the widest figures (the
// class O screen is checked whole in the library menu's tests).
TEST(PlanetClassLines, ClassHWithItsNote) {
    EXPECT_EQ(Joined(PlanetClassLines(Sheet('H'))),
              "Col. 2 make 1      Product   Max Product   Max Make\n"
              "            1     Fuel Ore     1 000 000     50 000\n"
              "            -      Organic        10 000          0\n"
              "          500    Equipment       100 000        100\n"
              "  50 products      Fighter     1 000 000      1 002\n"
              "\n"
              "Maximum colonists per area:  100 000\n"
              "Note:  There can be NO colonists in Organics.\n"
              "\n"
              "Citadel     Colonists   Fuel  Orga  Equi  Time\n"
              "Level 1       800 000    500   300   600     4\n"
              "Level 2     1 600 000    300   100   400     5\n"
              "Level 3     4 400 000   1200   400  1500     8\n"
              "Level 4     7 000 000   2000  2000  2500    12\n"
              "Level 5    10 000 000   3000  1200  2000     5\n"
              "Level 6     7 000 000   2000  2000  5000    18\n"
              "Totals                  9000  6000 12000    52\n");
}

// Every class in the same columns: each field ends where the layout says, with a blank after it.
TEST(PlanetClassLines, EveryClassKeepsTheColumns) {
    const std::string order = "CHKLMOU";
    // This must be an ASSERT: the loop below indexes the sheets by positions in order.
    ASSERT_EQ(PlanetClassSheets().size(), order.size());
    for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(PlanetClassSheets()[k].key, order[k]);

    // Columns count from 1. A field ends at a column when that character is not blank and the next
    // one is blank or past the end of the line, so a figure shifted either way fails.
    auto endsAt = [](const std::string& line, int column) {
        const std::size_t at = static_cast<std::size_t>(column - 1);
        return at < line.size() && line[at] != ' ' && (at + 1 == line.size() || line[at + 1] == ' ');
    };
    for (const PlanetClassSheet& sheet : PlanetClassSheets()) {
        const std::vector<std::string> lines = PlanetClassLines(sheet);
        const std::size_t notes = sheet.note.empty() ? 0 : 1;
        // Sixteen lines without a note: heading, four production rows, blank, colonists line,
        // blank, citadel heading, six levels and totals. A note adds one line after the colonists
        // line and moves the rest down.
        ASSERT_EQ(lines.size(), 16 + notes) << sheet.key;
        for (int row = 1; row <= 4; ++row) {
            const std::string& line = lines[static_cast<std::size_t>(row)];
            for (int column : {13, 26, 40, 51}) EXPECT_TRUE(endsAt(line, column)) << sheet.key << " row " << row << " col " << column;
            // The last field ends in column 51, so this length also rules out trailing blanks.
            EXPECT_EQ(line.size(), 51u) << sheet.key << " row " << row;
        }
        // The fighter row shares its first field between the ratio and a word: in "  50 products"
        // the number ends in column 4 and the word in column 13.
        const std::string& fighter = lines[4];
        EXPECT_EQ(fighter.substr(4, 9), " products") << sheet.key;
        EXPECT_TRUE(endsAt(fighter, 4)) << sheet.key;
        EXPECT_EQ(lines[6], sheet.maxColonistsLine);
        for (int level = 1; level <= 7; ++level) {
            // Level 1 is at index 9 without a note and at 10 with one; level 7 stands for the
            // totals row.
            const std::string& line = lines[8 + notes + static_cast<std::size_t>(level)];
            EXPECT_EQ(line.substr(0, level == 7 ? 6 : 7), level == 7 ? "Totals" : "Level " + std::to_string(level));
            // The totals row has no colonists figure, so column 21 is checked for real levels
            // only.
            if (level < 7) {
                EXPECT_TRUE(endsAt(line, 21)) << sheet.key << " level " << level;
            }
            for (int column : {28, 34, 40, 46}) EXPECT_TRUE(endsAt(line, column)) << sheet.key << " level " << level << " col " << column;
            EXPECT_EQ(line.size(), 46u);
        }
    }
}

// Drops the blanks that group thousands, so "1 000 000" gives 1000000, and reads "-" as 0. An
// empty text makes std::stoi throw, so fields that may be empty must not be passed in.
int Figure(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    return digits == "-" ? 0 : std::stoi(digits);
}

// The figures are typed in by hand: the totals are the sums of the level rows, and the fighter
// figure is the three products' most made divided by the fighter ratio.
TEST(PlanetClassSheets, FiguresAgreeWithEachOther) {
    for (const PlanetClassSheet& sheet : PlanetClassSheets()) {
        int fuel = 0, organics = 0, equipment = 0, days = 0;
        for (const CitadelRow& level : sheet.levels) {
            fuel += Figure(level.fuel);
            organics += Figure(level.organics);
            equipment += Figure(level.equipment);
            days += Figure(level.days);
        }
        EXPECT_EQ(Figure(sheet.totals.fuel), fuel) << sheet.key;
        EXPECT_EQ(Figure(sheet.totals.organics), organics) << sheet.key;
        EXPECT_EQ(Figure(sheet.totals.equipment), equipment) << sheet.key;
        EXPECT_EQ(Figure(sheet.totals.days), days) << sheet.key;
        EXPECT_TRUE(sheet.totals.colonists.empty());

        const int ratio = Figure(sheet.production[3].colonists);
        const int made = Figure(sheet.production[0].maxMake) + Figure(sheet.production[1].maxMake) +
                         Figure(sheet.production[2].maxMake);
        // For class H this is (50000 + 0 + 100) / 50 = 1002. A ratio of "-" reads as 0 and must go
        // with a fighter figure of 0; the test for it also avoids dividing by zero.
        EXPECT_EQ(Figure(sheet.production[3].maxMake), ratio == 0 ? 0 : made / ratio) << sheet.key;
        EXPECT_EQ(sheet.production[3].maxProduct, "1 000 000") << sheet.key;
    }
}

TEST(ShipPages, FerrengiShipsCharacterForCharacter) {
    const auto pages = ShipPages(FerrengiShips());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], golden::FerrengiPage);
}

TEST(ShipPages, FederalShipsSixPagesWithTheNotesBesideIntCru) {
    const auto pages = ShipPages(FederalShips());
    // The page counts must agree before the loop uses one index for both lists.
    ASSERT_EQ(pages.size(), golden::FederalPages.size());
    for (std::size_t page = 0; page < pages.size(); ++page) EXPECT_EQ(pages[page], golden::FederalPages[page]) << page + 1;
    // ThoSen's figure stays in its column (ending in 46); the asterisk stands in column 47.
    EXPECT_EQ(pages[4][12].substr(43, 4), "1.0*");
    EXPECT_EQ(pages[5][0].find("Notes:"), 38u);
}

// Every Federal ship's figures, read back from its column, as the game's ship table gives them.
TEST(ShipPages, FederalFiguresReadBackFromTheirColumns) {
    const auto pages = ShipPages(FederalShips());
    struct Check {
        const char* ship;
        int row;  // 1 = Holds ... 14 = Cr w/  Min Holds
        const char* value;
    };
    const Check checks[] = {
        {"BatShp", 2, "10,000"}, {"CorFla", 3, "1,500"},  {"ColTra", 1, "250"},   {"CarTra", 8, "1"},
        {"MerFre", 12, "0.8"},   {"ImpSta", 5, "10,000"}, {"ImpSta", 11, "Yes"},  {"HavGun", 7, "No"},
        {"StaMas", 1, "73"},     {"Conste", 14, "72,500"}, {"TkhOri", 14, "42,250"}, {"TauMul", 8, "0"},
        {"MisFri", 6, "No"},     {"IntCru", 4, "15"},
    };
    // The last column, counted from 1, of each of the three ship fields on a page.
    const int ends[] = {30, 46, 61};
    for (const Check& c : checks) {
        bool found = false;
        for (const auto& page : pages)
            for (int column = 0; column < 3; ++column) {
                const std::size_t end = static_cast<std::size_t>(ends[column]);
                // Row 0 holds the six-letter ship names, flush with the same right edge as the
                // figures. The length test comes first because a page with fewer ships may have a
                // shorter heading, and substr throws when it starts past the end.
                if (page[0].size() < end || page[0].substr(end - 6, 6) != c.ship) continue;
                found = true;
                const std::string& line = page[static_cast<std::size_t>(c.row)];
                const std::size_t width = std::string(c.value).size();
                ASSERT_GE(line.size(), end);
                EXPECT_EQ(line.substr(end - width, width), c.value) << c.ship << " row " << c.row;
                // The blank before the value proves it is the whole figure: "250" must not match
                // the tail of "1,250".
                EXPECT_EQ(line[end - width - 1], ' ') << c.ship << " row " << c.row;
            }
        // Without this, a ship missing from all pages would pass with nothing compared.
        EXPECT_TRUE(found) << c.ship;
    }
}

TEST(PlaceRight, AlignsAndNeverJoinsFields) {
    std::string line = "Label";
    PlaceRight(line, "42", 10);
    EXPECT_EQ(line, "Label   42");
    // Ending in column 12, the eight characters would have to start in column 5, over text that
    // already reaches column 10. The field goes after one blank instead and ends in column 19.
    PlaceRight(line, "too wide", 12);
    EXPECT_EQ(line, "Label   42 too wide");
}

}  // namespace
}  // namespace corvane
