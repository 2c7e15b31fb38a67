#include <string>
#include <vector>

#include "core/app.h"
#include "core/main_menu.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto console = corvane::MakeTerminalConsole();
    auto app = corvane::MakeApp(*console);
    return corvane::RunCorvane(*app, args);
}
