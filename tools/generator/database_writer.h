#pragma once
// The game as Corvane's database holds it: the sectors up to 5000 that the player has explored,
// filled exactly as an import of the game's capture into a new universe fills them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/universe.h"
#include "generator/game_model.h"

namespace corvane::generator {

enum class BigPortView {
    Imported,   // as an import of the CIM reports leaves it: they never name the class 0 ports and the StarDock
    Defined,    // then entered by the player: Sol and the class 0 ports as hfs, the StarDock as sga
};

// Sets SectorCount (the game's, at most 5000) and every table; FileTitle and FileName are kept.
// BigPorts holds only what the configuration display gives, the StarDock's sector.
void FillUniverse(const GameModel& model, Universe& u, BigPortView view);

// The data file of the universe with its big ports defined and its major space lanes traced.
std::vector<uint8_t> DataFileBytes(const GameModel& model, const std::string& title);

}  // namespace corvane::generator
