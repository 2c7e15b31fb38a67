#pragma once
// What the complete sector display tells of one sector, as plain data: the display writes these
// facts in its sentences and colours, `corvane sector` as lines or JSON.

#include <cstdint>
#include <string>
#include <vector>

#include "core/search.h"
#include "core/universe.h"
#include "platform/clock.h"
#include "platform/dos_colours.h"

namespace corvane {

struct WarpFact {
    int sector = 0;          // as stored: a hole (0) or a damaged warp is shown, never followed
    bool explored = false;   // a sector of this universe with known warps of its own
};

struct PlanetFact {
    std::string name;
    int citadelLevel = 0;
};

struct SectorFacts {
    int sector = 0;
    bool inUniverse = false;
    bool explored = false;             // known warps of its own; nothing below is filled otherwise
    std::vector<WarpFact> warps;       // the warp slots up to the last one used
    int portClass = 0;                 // 0: no port
    int amount[ProductCount + 1] = {}; // 1-based; negative: the port buys
    int percent[ProductCount + 1] = {};
    std::vector<DateTime> busts;       // in the bust table's order
    bool likelyEnemyFighters = false;
    bool portWithoutCimData = false;   // a Federation sector flagged by the last import
    bool deadEnd = false;
    std::vector<int> backDoorsFrom;    // the sectors with a back door into this one
    int fighters = 0;                  // only those the last import confirmed (positive)
    bool olderFighters = false;        // fighters known from before the last import
    int armidMines = 0;
    int limpetMines = 0;
    bool onSpaceLane = false;
    int distance = Unreachable;        // from the table given, with its 251 wrap
    std::vector<PlanetFact> planets;
};

// A line of the display's notices, in its words and its colour.
struct FactLine {
    DosColour colour = DosColour::LightGray;
    std::string text;
    bool operator==(const FactLine&) const = default;
};

// The lines that follow the port line: the busts ("You were busted at this port on ..."), then the
// notices (likely enemy fighters, dead end, back doors, deployments, lane, distance, planets), in
// the display's order. withDistance false leaves out the distance, which needs a current sector.
std::vector<FactLine> BustLines(const SectorFacts& facts);
std::vector<FactLine> NoticeLines(const SectorFacts& facts, bool withDistance = true);

// The facts of sector s (any number: one outside the universe gives inUniverse false), with the
// distance read from distances (the search from the current sector).
SectorFacts FindSectorFacts(const Universe& u, const SectorTable& distances, int s);

// A hole or a damaged warp is shown as it is stored, as unexplored, and never followed.
inline bool IsExploredWarp(const Universe& u, int w) { return u.IsSector(w) && u.WarpTable[w].Warp[1] != 0; }

// The bust table holds sector s.
bool IsBustedPort(const Universe& u, int s);

// A month's name; a damaged date may carry a month outside 1..12, which gets "???".
const char* BustMonthName(int month);

}  // namespace corvane
