/*
 * Builds the game's display lines as lists of coloured pieces and turns such a list into plain or
 * ANSI text. The line functions pad each piece so that the next one starts in its fixed column,
 * which makes the widths of neighbouring pieces depend on each other. Nothing is kept between
 * calls, and line ends are left to the caller.
 */
#include "generator/capture_lines.h"

#include <cstdlib>

namespace corvane::generator {

namespace {

// The game's usual colours.
const char* const Cyan = "1;36";
const char* const Yellow = "1;33";
const char* const DarkYellow = "0;33";
const char* const Magenta = "0;35";
const char* const Green = "0;32";

// Cuts or fills to exactly width characters, so a long name cannot push the columns after it.
std::string Padded(const std::string& text, int width) {
    std::string result = text.substr(0, static_cast<std::size_t>(width));
    result.resize(static_cast<std::size_t>(width), ' ');
    return result;
}

}  // namespace

std::string PlainText(const Line& line) {
    std::string text;
    for (const Segment& segment : line) text += segment.text;
    return text;
}

std::string AnsiText(const Line& line) {
    std::string text;
    for (const Segment& segment : line) {
        // A piece without a code keeps the colour of the piece before it, and no reset is added
        // after the last one.
        if (!segment.sgr.empty()) text += "\x1b[" + segment.sgr + "m";
        text += segment.text;
    }
    return text;
}

int CimSectorWidth(int sectorCount) { return sectorCount >= 10000 ? 5 : 4; }

std::string RightAligned(const std::string& text, int width) {
    // Text that is already too wide is returned whole, since a cut number would be wrong; the
    // columns after it then move right.
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string RightAligned(long number, int width) { return RightAligned(std::to_string(number), width); }

Line CimWarpLine(int sector, const std::vector<int>& warps, int width) {
    Line line{{Cyan, RightAligned(sector, width)}};
    std::string rest;
    // The extra column keeps a blank in front of a warp that fills the full width. With width 4,
    // warps 12 and 1594 give "   12 1594".
    for (int warp : warps) rest += RightAligned(warp, width + 1);
    if (!rest.empty()) line.push_back({Green, rest});
    return line;
}

Line CimPortLine(int sector, const GamePort& port, int width) {
    Line line{{Cyan, RightAligned(sector, width)}};
    for (std::size_t k = 0; k < 3; ++k) {
        // The sign has its own column, so the amount is printed without it. An amount of -1594 at
        // 100% gives " -", " 1594" and " 100%", twelve columns per product.
        int amount = port.amount[k];
        line.push_back({Magenta, std::string(" ") + (amount < 0 ? "-" : " ")});
        line.push_back({Yellow, RightAligned(std::abs(amount), 5)});
        line.push_back({DarkYellow, " " + RightAligned(port.percent[k], 3) + "%"});
    }
    return line;
}

std::string DeployedCount(int count) {
    // 12000 becomes "12T", while 1500 and 999 are written out, so no digits are lost.
    if (count >= 1000 && count % 1000 == 0) return std::to_string(count / 1000) + "T";
    return std::to_string(count);
}

Line DeployedFighterLine(int sector, int count, bool corp, int mode) {
    static const char* const Modes[] = {"Defensive", "Offensive", "Toll     "};
    std::string tolls = mode == 2 ? "0" : "N/A";
    // Both owner texts are 19 characters and the three modes 9, so the toll column does not depend
    // on which is chosen. The narrower width for a toll of "0" puts it in the column where "N/A"
    // has its N.
    return {{Cyan, RightAligned(sector, 6)},
            {Yellow, RightAligned(DeployedCount(count), 12)},
            {Magenta, corp ? "         Corp      " : "       Personal    "},
            {DarkYellow, Modes[mode % 3]},
            {Yellow, RightAligned(tolls, mode == 2 ? 13 : 15)}};
}

Line DeployedMineLine(int sector, int count, bool corp) {
    return {{Cyan, RightAligned(sector, 6)},
            {Yellow, RightAligned(DeployedCount(count), 12)},
            {Magenta, corp ? "         Corp" : "       Personal"}};
}

Line PlanetLine(const GamePlanet& planet) {
    return {{Cyan, RightAligned(planet.sector, 6)},
            {Green, "   " + Padded(planet.name, 20)},
            {Yellow, RightAligned(planet.fighters, 9)},
            {Magenta, "   Class "},
            {Cyan, std::string(1, planet.planetClass)},
            {Yellow, RightAligned(planet.fighters / 10, 10)},
            {Magenta, "      Citadel Lvl "},
            {Cyan, std::to_string(planet.citadelLevel)}};
}

std::string ColonistsText(int thousands) {
    // Zero is caught first because it also divides by 1000 and would come out as "0M". Otherwise
    // 3000 gives "3M" and 1500 gives "1500T".
    if (thousands == 0) return "0";
    if (thousands % 1000 == 0) return std::to_string(thousands / 1000) + "M";
    return std::to_string(thousands) + "T";
}

Line ColonistsLine(const GamePlanet& planet) {
    return {{"", std::string(9, ' ')},
            {Yellow, RightAligned(ColonistsText(planet.colonists), 10)},
            {Magenta, "   Ore"},
            {Yellow, RightAligned(planet.colonists % 97, 6)},
            {Magenta, "   Org"},
            {Yellow, RightAligned(planet.colonists % 89, 6)},
            {Magenta, "   Equ"},
            {Yellow, RightAligned(planet.colonists % 83, 6)}};
}

Line StarDockLine(int sector) {
    return {{Green, "         The StarDock is located in sector "}, {Cyan, std::to_string(sector)}, {Green, "."}};
}

Line DaysRunningLine(int days) {
    return {{Green, "         This game has been running for "}, {Cyan, std::to_string(days)}, {Green, " days."}};
}

Line PlanetsExistLine(int planets, int citadelPercent) {
    return {{Yellow, " " + std::to_string(planets) + " "},
            {Green, "planets exist in the universe, "},
            {Yellow, std::to_string(citadelPercent)},
            {Green, "% have Citadels."}};
}

}  // namespace corvane::generator
