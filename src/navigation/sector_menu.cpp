#include "navigation/sector_menu.h"

namespace corvane {

// Placeholder until the Sector Functions menu lands.
void SectorFunctionsMenu(App& app) { app.MenuKey = 0; }

}  // namespace corvane
