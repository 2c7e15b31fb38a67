#pragma once
// The Port Functions menu and the trading pair search behind its key X.

#include "core/app.h"

namespace corvane {

void PortFunctionsMenu(App& app);
void PairedPortsMenu(App& app);

}  // namespace corvane
