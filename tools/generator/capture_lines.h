#pragma once
// The game's displays, one line at a time, in the fixed columns the capture import reads.
// A line is a list of coloured pieces: without its colour codes it is exactly the game's text.

#include <string>
#include <vector>

#include "generator/game_model.h"

namespace corvane::generator {

struct Segment {
    std::string sgr;    // parameters of the colour code sent before the text ("1;36"); empty: none
    std::string text;
};
using Line = std::vector<Segment>;

std::string PlainText(const Line& line);
// Each piece preceded by ESC [ sgr m, as the game's server sends it.
std::string AnsiText(const Line& line);

// The CIM reports right-align the sector in as many columns as the game's sector count has
// digits (4 for every game below 10 000 sectors) and each warp in one column more.
int CimSectorWidth(int sectorCount);

std::string RightAligned(const std::string& text, int width);
std::string RightAligned(long number, int width);

// "    4     1     3     5  1594" (width 5).
Line CimWarpLine(int sector, const std::vector<int>& warps, int width);
// Per product a blank, the sign ("-" buys), the amount in five columns (so a five-digit amount
// runs into the blank after the sign), a blank, the percentage in three columns and "%".
Line CimPortLine(int sector, const GamePort& port, int width);

// Deployed fighters and mines: the sector ends in column 6, the count in column 18.
std::string DeployedCount(int count);   // whole thousands as "12T"
Line DeployedFighterLine(int sector, int count, bool corp, int mode);
Line DeployedMineLine(int sector, int count, bool corp);

// Planet scan: sector ending in column 6, name in 10-29, class letter in 48, citadel level in 77;
// then the colonists line with the colonists ending in column 19 ("250T", "3M").
Line PlanetLine(const GamePlanet& planet);
Line ColonistsLine(const GamePlanet& planet);
std::string ColonistsText(int thousands);

// The configuration display's lines that carry game facts.
Line StarDockLine(int sector);           // the sector from column 44, then "."
Line DaysRunningLine(int days);          // the days from column 41
Line PlanetsExistLine(int planets, int citadelPercent);   // the planets from column 2

}  // namespace corvane::generator
