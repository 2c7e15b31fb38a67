#pragma once
// Overall Information: how much of the universe the database knows.

#include "ui/app.h"

namespace corvane {

void OverallInformation(App& app);

}  // namespace corvane
