#pragma once

#include "core/app.h"

namespace corvane {

void SectorFunctionsMenu(App& app);

}  // namespace corvane
