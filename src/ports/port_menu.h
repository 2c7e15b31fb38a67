#pragma once
// The Port Functions menu.

#include "ui/app.h"

namespace corvane {

void PortFunctionsMenu(App& app);

}  // namespace corvane
