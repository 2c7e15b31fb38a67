#pragma once
// Start-up: the command line, the data file, the derived tables and the current sector.

#include <string>
#include <vector>

#include "ui/app.h"

namespace corvane {

// Start-up's question for the current sector; key N asks it too when the new file is smaller.
inline constexpr const char* LastSectorQuestion = "What was the last sector that you were in?  ";

// The whole program after the console exists: start-up, then the main menu. Returns the exit code.
int RunCorvane(App& app, const std::vector<std::string>& args);

}  // namespace corvane
