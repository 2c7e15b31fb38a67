#include "navigation/floatsam.h"

namespace corvane {

// Placeholder until the floatsam menu lands.
void SpaceFloatsamMenu(App& app) { app.MenuKey = 0; }

}  // namespace corvane
