#include "platform/terminal_console.h"

namespace corvane {

// Placeholder until the ncurses backend lands.
std::unique_ptr<Console> MakeTerminalConsole() { return std::make_unique<ScriptedConsole>("Q"); }

}  // namespace corvane
