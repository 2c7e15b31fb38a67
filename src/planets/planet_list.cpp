/*
 * Adds and removes planets in a fixed table, where a free slot is one whose record is not in use
 * and slot number 0 means none.
 */
#include "planets/planet_list.h"

namespace corvane {

int FreePlanetSlot(const Universe& u) {
    for (int k = 1; k <= MaxPlanets; ++k)
        if (!IsUsedSlot(u.PlanetTable[k])) return k;
    return 0;
}

int AddPlanet(Universe& u, const PlanetRecord& planet) {
    const int slot = FreePlanetSlot(u);
    if (slot == 0) return 0;
    u.PlanetTable[slot] = planet;
    u.PlanetTable[slot].Name = PlanetName(planet.Name);
    return slot;
}

int RemovePlanetsNamed(Universe& u, std::string_view name) {
    // Stored names are cut by PlanetName, so the wanted one is cut alike before comparing.
    const std::string wanted = PlanetName(name);
    int cleared = 0;
    for (PlanetRecord& planet : u.PlanetTable) {
        if (planet.Name != wanted) continue;
        // A matching record not in use is reset too, but not counted.
        if (IsUsedSlot(planet)) ++cleared;
        planet = PlanetRecord{};
    }
    return cleared;
}

std::string PlanetName(std::string_view typed) {
    return std::string(typed.substr(0, MaxPlanetNameLength));
}

char PlanetClassOf(std::string_view typed) { return typed.empty() ? ' ' : typed.front(); }

}  // namespace corvane
