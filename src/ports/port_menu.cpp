#include "ports/port_menu.h"

namespace corvane {

// Placeholder until the Port Functions menu lands.
void PortFunctionsMenu(App& app) { app.MenuKey = 0; }

}  // namespace corvane
