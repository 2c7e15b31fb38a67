// The real program following a capture in a terminal (a private, detached tmux): lines appended
// to the capture show up in the main menu and its panels without a key, and the window title
// says what is followed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "core/data_file.h"
#include "program_runner.h"
#include "scratch_directory.h"
#include "console_harness.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;

class FollowingTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (RunProgram({"tmux", "-V"}).exitCode != 0) GTEST_SKIP() << "tmux is not installed";
    }
    void TearDown() override { Tmux({"kill-server"}); }

    std::string Tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-L", socket_});
        return RunProgram(args).out;
    }
    // Polls the pane until it shows every one of texts; false after a bounded wait.
    bool WaitFor(const std::vector<std::string>& texts, std::chrono::seconds limit = std::chrono::seconds(20)) {
        for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
            const std::string shown = Tmux({"capture-pane", "-p"});
            bool all = true;
            for (const std::string& text : texts) all = all && shown.find(text) != std::string::npos;
            if (all) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    testing::ScratchDirectory dir_;
    const std::string socket_ = "corvane-follow-" + std::to_string(getpid());
};

TEST_F(FollowingTerminal, AppendedLinesShowUpInTheMainMenuWithoutAKey) {
    // Twenty sectors in a row, each warping to the next and back.
    auto u = std::make_unique<Universe>();
    u->SectorCount = 20;
    u->FileTitle = "Followed Universe";
    testing::SetWarps(*u, 1, {2});
    for (int s = 2; s < 20; ++s) testing::SetWarps(*u, s, {s - 1, s + 1});
    testing::SetWarps(*u, 20, {19});
    const std::vector<uint8_t> bytes = EncodeDataFile(*u);
    std::ofstream(dir_.Path() / "game.crv", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir_.Path() / "game.cap", std::ios::binary) << "Command [TL=00:00:00]:[3] (?=Help)? : \r\n";

    std::ofstream(dir_.Path() / "run.sh") << "cd '" << dir_.Path().string() << "'\nexport TERM=screen-256color LANG=C.UTF-8\n'"
                                          << CORVANE_BINARY << "' --follow game.cap game\nexec sleep 600\n";
    Tmux({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "sh " + (dir_.Path() / "run.sh").string()});
    Tmux({"set-option", "-g", "status", "off"});
    ASSERT_TRUE(WaitFor({"What was the last sector that you were in?"})) << Tmux({"capture-pane", "-p"});
    Tmux({"send-keys", "-l", "7"});
    Tmux({"send-keys", "Enter"});
    ASSERT_TRUE(WaitFor({"(B)ase Sector (   7)", "Stargate Alpha is in: "})) << Tmux({"capture-pane", "-p"});

    // The game shows its configuration (the StarDock in sector 15) and its prompt in sector 12.
    std::ofstream(dir_.Path() / "game.cap", std::ios::binary | std::ios::app)
        << "\x1b[1;31m         Trade Wars 2002 Game Configuration and Status\r\n\r\n"
           "\x1b[32m         The StarDock is located in sector \x1b[36m15\x1b[32m.\r\n\r\n"
           "\x1b[35mCommand [TL=00:00:00]:[12] (?=Help)? : ";
    EXPECT_TRUE(WaitFor({"(B)ase Sector (  12)", "Stargate Alpha is in: 15(3)"})) << Tmux({"capture-pane", "-p"});
    std::string title = Tmux({"display-message", "-p", "#{pane_title}"});
    EXPECT_EQ(title, "Corvane: following game.cap, 4 lines read\n");
}

}  // namespace
}  // namespace corvane
