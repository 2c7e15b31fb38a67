/*
 * Declares the Sector Functions menu, which runs until the user quits.
 */
#pragma once

#include "ui/app.h"

namespace corvane {

void SectorFunctionsMenu(App& app);

}  // namespace corvane
