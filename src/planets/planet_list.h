#pragma once
// The list of known planets: 20 slots, a slot free while its sector is 0. Slots keep their
// places; a new planet takes the lowest free one. No console here: the Genesis menu asks.

#include <string>
#include <string_view>

#include "core/universe.h"

namespace corvane {

inline bool IsUsedSlot(const PlanetRecord& planet) { return planet.Sector != 0; }

// The lowest-numbered free slot, 0 when all 20 are used.
int FreePlanetSlot(const Universe& u);

// Stores planet in the lowest free slot and gives that slot; 0, and nothing changed, when the
// list is full. A planet of sector 0 leaves its slot free, for the next one to take.
int AddPlanet(Universe& u, const PlanetRecord& planet);

// Clears every slot named exactly (case and blanks count) the first 20 characters of name;
// gives how many planets that removed (free slots holding the name are cleared too).
int RemovePlanetsNamed(Universe& u, std::string_view name);

// A name as the list keeps it: its first 20 characters.
std::string PlanetName(std::string_view typed);

// A class as the list keeps it: the first character typed, a blank for an empty answer.
char PlanetClassOf(std::string_view typed);

}  // namespace corvane
