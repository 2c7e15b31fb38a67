#pragma once
// The main screen and the main menu.

#include "ui/app.h"

namespace corvane {

void MainMenu(App& app);
void MainScreen(App& app);

}  // namespace corvane
