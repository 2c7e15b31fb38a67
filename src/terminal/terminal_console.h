#pragma once
// The real terminal, through ncurses.

#include <memory>

#include "platform/console.h"

namespace corvane {

std::unique_ptr<Console> MakeTerminalConsole();

}  // namespace corvane
