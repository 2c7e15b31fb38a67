#pragma once
// The Busted Port Functions menu of the Port Functions menu.

#include "ui/app.h"

namespace corvane {

void BustedPortMenu(App& app);

}  // namespace corvane
