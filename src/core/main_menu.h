#pragma once
// Start-up, the main screen and the main menu.

#include <string>
#include <vector>

#include "core/app.h"

namespace corvane {

// Shown in the title panel and above the usage text.
inline constexpr const char* AuthorCredit = "Written by the Corvane authors";

// The whole program after the console exists: start-up, then the main menu. Returns the exit code.
int RunCorvane(App& app, const std::vector<std::string>& args);

void MainMenu(App& app);
void MainScreen(App& app);
void TitlePanel(App& app);

// The main menu's own screens.
void OverallInformation(App& app);
void LocateEnemy(App& app);

}  // namespace corvane
