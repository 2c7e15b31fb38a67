/*
 * Turns the command line into one action and runs it. Actions that need no screen finish inside
 * the switch and return their exit code, while Follow, Play and Run go on to build a console and
 * an app on it. Whatever can be refused early, such as a capture that cannot be followed, a held
 * data file or a relay that will not start, is checked before the console exists, so the message
 * lands on ordinary stderr.
 */
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/live_commands.h"
#include "cli/query_commands.h"
#include "cli/new_command.h"
#include "cli/scripted.h"
#include "core/data_file.h"
#include "follow/follow_screen.h"
#include "relay/relay_thread.h"
#include "home/startup_screen.h"
#include "terminal/terminal_console.h"
#include "ui/app.h"

int main(int argc, char** argv) {
    using corvane::CommandLine;
    const CommandLine line = corvane::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Operands are indexed below without a size check, so the parser has to report Error when an
    // action has too few.
    switch (line.action) {
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            std::cout << (line.action == CommandLine::Action::Help ? corvane::UsageText() : corvane::VersionText())
                      << std::flush;
            // The flush comes before this test so that a failed write shows in the stream state
            // and becomes a failing exit code.
            return std::cout ? corvane::ExitOk : corvane::ExitFailure;
        case CommandLine::Action::Error: std::cerr << line.error << "\n"; return corvane::ExitUsage;
        case CommandLine::Action::Import:
            return corvane::ScriptedImport(line.operands[0], {line.operands.begin() + 1, line.operands.end()},
                                           std::cout, std::cerr);
        case CommandLine::Action::Export:
            return corvane::ScriptedExport(line.operands[0], line.operands[1], line.operands[2], std::cerr);
        case CommandLine::Action::Proxy: return corvane::RunProxyCommand(line.operands, std::cout, std::cerr);
        case CommandLine::Action::Query:
            return corvane::RunQueryCommand(line.operands, isatty(STDOUT_FILENO) == 1, std::cout, std::cerr);
        case CommandLine::Action::New: return corvane::RunNewCommand(line.operands, std::cerr);
        case CommandLine::Action::ImportFollow:
            return corvane::RunImportFollowCommand(line.operands, std::cout, std::cerr);
        case CommandLine::Action::Follow:
        case CommandLine::Action::Play:
        case CommandLine::Action::Run: break;
    }
    if (line.action == CommandLine::Action::Follow && !corvane::CanFollow(line.operands[0], std::cerr))
        return corvane::ExitFailure;
    // --play: the relay starts first, so that a port in use is told on a plain terminal.
    std::unique_ptr<corvane::RelayThread> relay;
    std::string relayCapture;
    // Held before the relay writes beside it: a second --play on a held file would otherwise
    // write its game into the holder's capture.
    std::unique_ptr<corvane::FileLock> playHold;
    if (line.action == CommandLine::Action::Play) {
        // Play's operands are the listen address, the game address and the data file, in that
        // order.
        const std::string dataFile = corvane::WithDefaultExtension(line.operands[2]);
        if (corvane::Status held = corvane::Workspace::HoldFor(dataFile, "corvane --play", playHold); !held) {
            std::cerr << "corvane: " << held.message() << "\n";
            return corvane::ExitFailure;
        }
        corvane::RelayOptions options;
        (void)corvane::ParseListenAddress(line.operands[0], options.listen);
        (void)corvane::ParseGameAddress(line.operands[1], options.game);
        // The path is also kept outside this block, because the follow screen must later read the
        // same capture the relay writes.
        options.capture = relayCapture = corvane::CaptureBeside(corvane::WithDefaultExtension(line.operands[2]));
        if (corvane::Status started = corvane::RelayThread::Start(options, relay); !started) {
            std::cerr << "corvane: " << started.message() << "\n";
            return corvane::ExitFailure;
        }
    }
    // Locals are destroyed in reverse order, so the app goes before the console it refers to, and
    // the relay, declared earlier, outlasts both.
    auto console = corvane::MakeTerminalConsole();
    auto app = corvane::MakeApp(*console);
    // How the holder of the data file is named to a second program.
    if (line.action != CommandLine::Action::Run)
        app->ws.SetProgramName(line.action == CommandLine::Action::Play ? "corvane --play" : "corvane --follow");
    // Ownership of the lock passes to the workspace; only a Play run has one to give.
    if (playHold) app->ws.KeepHold(std::move(playHold));
    if (relay) {
        // The note's lambda holds a reference to relay, which is declared earlier and so outlives
        // this screen.
        corvane::FollowCaptureScreen following(*app, relayCapture);
        following.SetNote([&relay] { return "relay: " + relay->LastNews(); });
        return corvane::RunCorvane(*app, {line.operands[2]});
    }
    // Operand 0 is the capture to follow; the app gets only what comes after it.
    if (line.action == CommandLine::Action::Follow) {
        corvane::FollowCaptureScreen following(*app, line.operands[0]);
        return corvane::RunCorvane(*app, {line.operands.begin() + 1, line.operands.end()});
    }
    return corvane::RunCorvane(*app, line.operands);
}
