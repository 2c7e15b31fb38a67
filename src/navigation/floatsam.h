#pragma once
// Deployed fighters and mines: listing, hand edits, resets and scans.

#include "core/app.h"

namespace corvane {

void SpaceFloatsamMenu(App& app);

}  // namespace corvane
