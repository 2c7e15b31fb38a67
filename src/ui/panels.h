#pragma once
// The two panels below the main window: the title panel (right) and the status panel (left),
// which shows the big ports with their distances from the current sector.

#include "ui/app.h"

namespace corvane {

// Shown in the title panel and above the usage text.
inline constexpr const char* AuthorCredit = "Written by the Corvane authors";

void TitlePanel(App& app);
void StatusPanel(App& app);

}  // namespace corvane
