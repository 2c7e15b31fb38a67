#pragma once
// Start-up: the command line, the data file, the derived tables and the current sector.

#include <string>
#include <vector>

#include "ui/app.h"

namespace corvane {

// The whole program after the console exists: start-up, then the main menu. Returns the exit code.
int RunCorvane(App& app, const std::vector<std::string>& args);

}  // namespace corvane
