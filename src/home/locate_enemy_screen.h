#pragma once
// Locate Enemy: the sectors whose ports the last import did not confirm.

#include "ui/app.h"

namespace corvane {

void LocateEnemy(App& app);

}  // namespace corvane
