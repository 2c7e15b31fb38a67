#pragma once
// The Genesis menu: the planet and citadel totals, and adding, listing and removing planets.

#include "ui/app.h"

namespace corvane {

void PlanetaryFunctionsMenu(App& app);

// The six-line status block of one slot, in the current colour.
void ShowPlanetStatus(App& app, int slot);

}  // namespace corvane
