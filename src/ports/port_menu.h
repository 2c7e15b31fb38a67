#pragma once

#include "core/app.h"

namespace corvane {

void PortFunctionsMenu(App& app);

}  // namespace corvane
