#pragma once
// The game reference library behind main menu key T: planet classes, ships and port classes.
// It uses the whole 80 x 25 screen and gives the main menu its 21-row window back on Q.

#include "ui/app.h"

namespace corvane {

void LibraryMenu(App& app);
void PlanetUpgradeMenu(App& app);
void FerrengiShipScreen(App& app);
void PortClassScreen(App& app);
void FederalShipScreens(App& app);

}  // namespace corvane
