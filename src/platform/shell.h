#pragma once
// The command interpreter the user can drop into from the main menu.

#include <string>

#include "platform/console.h"

namespace corvane {

// COMSPEC if set, else SHELL, else /bin/sh.
std::string CommandInterpreterPath();

// Hands the terminal to the command interpreter, started with an empty command line, and takes it
// back when it exits. Its result, and a failure to start it, are not reported.
void RunCommandInterpreter(Console& con);

}  // namespace corvane
