#pragma once
// The Paired Ports menu: the trading pair listings of the Port Functions menu.

#include "ui/app.h"

namespace corvane {

void PairedPortsMenu(App& app);

}  // namespace corvane
