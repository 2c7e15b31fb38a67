#include "core/main_menu.h"

namespace corvane {

// Placeholders until start-up and the main menu land.
int RunCorvane(App&, const std::vector<std::string>&) { return 0; }
void MainMenu(App&) {}
void MainScreen(App&) {}
void TitlePanel(App&) {}

}  // namespace corvane
