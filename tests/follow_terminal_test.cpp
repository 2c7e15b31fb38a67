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
#include "e2e_process.h"
#include "loopback_peers.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FollowingTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (RunProgram({"tmux", "-V"}).exitCode != 0) GTEST_SKIP() << "tmux is not installed";
    }
    void TearDown() override {
        std::string shell = Tmux({"display-message", "-p", "#{pane_pid}"});
        shell.erase(shell.find_last_not_of('\n') + 1);
        int program = 0;
        std::ifstream("/proc/" + shell + "/task/" + shell + "/children") >> program;
        Tmux({"kill-server"});
        // Ended with unsaved work, the program keeps it beside its data file: the folder goes
        // once it has, or the work would go to the user's own folders.
        if (program > 0) testing::WaitForExit(program, std::chrono::seconds(20));
    }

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

    // Starts the program with args in the directory and answers the current-sector question.
    void StartAtTheMainMenu(const std::string& args) {
        std::ofstream(dir_.Path() / "run.sh") << "cd '" << dir_.Path().string() << "'\nexport TERM=screen-256color LANG=C.UTF-8 XDG_STATE_HOME='"
                                              << (dir_.Path() / "state").string() << "'\n'"
                                              << CORVANE_BINARY << "' " << args << "\nexec sleep 600\n";
        Tmux({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "sh " + (dir_.Path() / "run.sh").string()});
        Tmux({"set-option", "-g", "status", "off"});
        ASSERT_TRUE(WaitFor({"What was the last sector that you were in?"})) << Tmux({"capture-pane", "-p"});
        Tmux({"send-keys", "-l", "7"});
        Tmux({"send-keys", "Enter"});
        ASSERT_TRUE(WaitFor({"(B)ase Sector (   7)", "Stargate Alpha is in: "})) << Tmux({"capture-pane", "-p"});
    }

    testing::ScratchDirectory dir_;
    const std::string socket_ = "corvane-follow-" + std::to_string(getpid());
};

// The game's configuration (the StarDock in sector 15) and its prompt in sector 12.
const std::string ConfigurationAndPrompt =
    "\x1b[1;31m         Trade Wars 2002 Game Configuration and Status\r\n\r\n"
    "\x1b[32m         The StarDock is located in sector \x1b[36m15\x1b[32m.\r\n\r\n"
    "\x1b[35mCommand [TL=00:00:00]:[12] (?=Help)? : ";

// Twenty sectors in a row, each warping to the next and back, in game.crv.
void WriteRowOfSectors(const fs::path& dir) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 20;
    u->FileTitle = "Followed Universe";
    testing::SetWarps(*u, 1, {2});
    for (int s = 2; s < 20; ++s) testing::SetWarps(*u, s, {s - 1, s + 1});
    testing::SetWarps(*u, 20, {19});
    const std::vector<uint8_t> bytes = EncodeDataFile(*u);
    std::ofstream(dir / "game.crv", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(FollowingTerminal, AppendedLinesShowUpInTheMainMenuWithoutAKey) {
    WriteRowOfSectors(dir_.Path());
    std::ofstream(dir_.Path() / "game.cap", std::ios::binary) << "Command [TL=00:00:00]:[3] (?=Help)? : \r\n";
    StartAtTheMainMenu("--follow game.cap game");

    std::ofstream(dir_.Path() / "game.cap", std::ios::binary | std::ios::app) << ConfigurationAndPrompt;
    EXPECT_TRUE(WaitFor({"(B)ase Sector (  12)", "Stargate Alpha is in: 15(3)"})) << Tmux({"capture-pane", "-p"});
    std::string title = Tmux({"display-message", "-p", "#{pane_title}"});
    EXPECT_EQ(title, "Corvane: following game.cap, 4 lines read\n");
}

TEST_F(FollowingTerminal, PlayRunsTheRelayBesideTheScreensAndFollowsItsCapture) {
    WriteRowOfSectors(dir_.Path());
    testing::LoopbackGameServer game({"\xff\xfb\x01", ConfigurationAndPrompt}, 0);
    StartAtTheMainMenu("--play --listen 127.0.0.1:0 127.0.0.1:" + std::to_string(game.Port()) + " game");

    // The title tells where the relay listens.
    const std::string lead = "relay: Listening on 127.0.0.1:";
    std::string title;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         title.find(lead) == std::string::npos && std::chrono::steady_clock::now() < until;) {
        title = Tmux({"display-message", "-p", "#{pane_title}"});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(title.find(lead), std::string::npos) << title;
    EXPECT_TRUE(title.starts_with("Corvane: following game.cap, 0 lines read; ")) << title;
    Socket player = testing::ConnectToLoopback(std::atoi(title.c_str() + title.find(lead) + lead.size()));
    EXPECT_EQ(testing::ReadUntilClosed(player, testing::SecondsFromNow(20)), "\xff\xfb\x01" + ConfigurationAndPrompt);

    EXPECT_TRUE(WaitFor({"(B)ase Sector (  12)", "Stargate Alpha is in: 15(3)"})) << Tmux({"capture-pane", "-p"});
    EXPECT_EQ(ReadFileText((dir_.Path() / "game.cap").string()), ConfigurationAndPrompt);
}

}  // namespace
}  // namespace corvane
