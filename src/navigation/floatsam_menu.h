#pragma once
// Deployed fighters and mines: listing, hand edits, resets and scans.

#include "ui/app.h"

namespace corvane {

void SpaceFloatsamMenu(App& app);

}  // namespace corvane
