// The real program in a real terminal: each test starts Corvane inside a private, detached tmux
// server of 80 x 25, types at it and reads the pane back, text and colours. Every wait is bounded.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "console_harness.h"
#include "e2e_process.h"
#include "library_goldens.h"
#include "core/data_file.h"
#include "core/universe.h"
#include "exchange/export_text.h"
#include "export_fixture.h"
#include "large_capture.h"
#include "recorded_import_events.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "maps/graphics_mode_screen.h"
#include "maps/map_drawing.h"
#include "maps/text_map.h"
#include "platform/cp437.h"
#include "store/data_file_store.h"
#include "store/workspace.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::WaitForExit;

struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a command without a shell, bounded by timeout(1), with a terminal type tmux accepts.
CommandResult RunCommand(const std::vector<std::string>& command) {
    std::vector<std::string> args = {"timeout", "20"};
    args.insert(args.end(), command.begin(), command.end());

    // Output goes to a file, not a pipe: the tmux server inherits the descriptor and outlives the
    // command, so a pipe would never reach its end.
    std::string outputPath = (fs::temp_directory_path() / "corvane-e2e-out-XXXXXX").string();
    int outputFd = mkstemp(outputPath.data());
    if (outputFd < 0) return {};
    close(outputFd);
    pid_t pid = testing::SpawnWithOutput(std::move(args), testing::EnvironmentWithout({"TERM=", "TMUX="}, {"TERM=xterm-256color"}),
                                         outputPath, O_TRUNC);
    CommandResult result;
    if (pid >= 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream in(outputPath);
    result.output.assign(std::istreambuf_iterator<char>(in), {});
    std::remove(outputPath.c_str());
    return result;
}

// One cell of the pane as tmux reports it: the character, its foreground (0-15, -1 default), bold,
// and its background (0-255, -1 default).
struct PaneCell {
    std::string ch;
    int fg = -1;
    bool bold = false;
    int bg = -1;
};
using PaneGrid = std::vector<std::vector<PaneCell>>;

// Reads the SGR sequences of `capture-pane -e`; the attributes carry over from line to line.
PaneGrid ParseCapture(const std::string& text) {
    PaneGrid grid(1);
    int fg = -1, bg = -1;
    bool bold = false;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            grid.emplace_back();
            ++i;
        } else if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t end = text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
            if (end == std::string::npos) break;
            if (text[end] == 'm') {
                std::vector<int> params;
                std::string body = text.substr(i + 2, end - i - 2);
                std::size_t from = 0;
                do {
                    std::size_t semi = body.find(';', from);
                    std::string part = body.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
                    params.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
                    from = semi == std::string::npos ? std::string::npos : semi + 1;
                } while (from != std::string::npos);
                for (std::size_t k = 0; k < params.size(); ++k) {
                    int p = params[k];
                    if (p == 0) fg = -1, bg = -1, bold = false;
                    else if (p == 1) bold = true;
                    else if (p == 22) bold = false;
                    else if (p >= 30 && p <= 37) fg = p - 30;
                    else if (p >= 90 && p <= 97) fg = p - 90 + 8;
                    else if (p == 39) fg = -1;
                    else if (p >= 40 && p <= 47) bg = p - 40;
                    else if (p >= 100 && p <= 107) bg = p - 100 + 8;
                    else if (p == 49) bg = -1;
                    else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
                        (p == 38 ? fg : bg) = params[k + 2];
                        k += 2;
                    }
                }
            }
            i = end + 1;
        } else {
            std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            grid.back().push_back({text.substr(i, length), fg, bold, bg});
            i += length;
        }
    }
    return grid;
}

// How the terminal shows a colour of the PC palette (colour 0 shows as dark grey).
struct ShownColour {
    int fg;
    bool bold;
};
ShownColour Shown(int colour, bool sixteenColours) {
    static constexpr int Curses[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (colour == 0) colour = 8;
    if (sixteenColours) return {Curses[colour & 7] + (colour >= 8 ? 8 : 0), false};
    return {Curses[colour & 7], colour >= 8};
}

int gSessionCount = 0;

class TmuxSession {
public:
    TmuxSession() {
        socket_ = "corvane-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++gSessionCount);
        std::string pattern = (fs::temp_directory_path() / "corvane-e2e-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    }
    ~TmuxSession() {
        const int program = dir_.empty() ? 0 : ProgramPid();
        Tmux({"kill-server"});
        // Ended with unsaved work, the program keeps it beside its data file: the folder goes
        // once it has, or the work would go to the user's own folders.
        if (program > 0) testing::WaitForExit(program, 20s);
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    const fs::path& Dir() const { return dir_; }
    // The locale the program runs in, and shell lines to run before it.
    void SetLocale(const std::string& locale) { locale_ = locale; }
    void SetPrelude(const std::string& lines) { prelude_ = lines; }

    // Starts the program with args in the working directory, under a shell script that records the
    // terminal settings around it and its exit code, then stays so the pane can be inspected.
    bool Start(const std::string& args, const std::string& term = "screen-256color", int width = 80,
               int height = 25) {
        std::ofstream script(dir_ / "run.sh");
        script << "cd '" << dir_.string() << "'\n"
               << "export TERM=" << term << " LANG=" << locale_ << " LC_ALL=" << locale_
               << " COMSPEC=/bin/sh PS1='$ ' XDG_STATE_HOME='" << (dir_ / "state").string() << "'\n"
               << prelude_ << "stty -g > stty.before\n"
               << "'" << CORVANE_BINARY << "' " << args << "\n"
               // stty.after is whole once the exit line shows.
               << "status=$?\n"
               << "stty -g > stty.after\n"
               << "echo \"exit=$status\"\n"
               << "exec sleep 600\n";
        script.close();
        shell_.clear();
        CommandResult r = Tmux({"-f", "/dev/null", "new-session", "-d", "-x", std::to_string(width), "-y",
                                std::to_string(height), "sh " + (dir_ / "run.sh").string()});
        Tmux({"set-option", "-g", "status", "off"});
        if (r.status != 0) return false;
        const std::string made = Format("#{pane_width} x #{pane_height}");
        const std::string asked = std::to_string(width) + " x " + std::to_string(height);
        if (made.empty()) return false;  // no server to ask: not started after all
        if (made != asked) ADD_FAILURE() << "tmux made " << made << " cells, " << asked << " were asked";
        return made == asked;
    }

    CommandResult Tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-L", socket_});
        return RunCommand(args);
    }

    // The same directory, a new terminal: the program's files stay.
    bool Restart(const std::string& args) {
        Tmux({"kill-server"});
        // The old server may still be on its way out for a while.
        auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            if (Start(args)) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    void Type(const std::string& text) { Tmux({"send-keys", "-l", text}); }
    // Bytes as they are, valid UTF-8 or not.
    void SendBytes(const std::string& bytes) {
        std::vector<std::string> args = {"send-keys", "-H"};
        char hex[3];
        for (unsigned char b : bytes) {
            std::snprintf(hex, sizeof hex, "%02x", b);
            args.push_back(hex);
        }
        Tmux(args);
    }
    void Press(const std::string& key) { Tmux({"send-keys", key}); }
    std::string Capture() { return Tmux({"capture-pane", "-p"}).output; }
    PaneGrid CaptureCells() { return ParseCapture(Tmux({"capture-pane", "-p", "-e"}).output); }
    std::string Format(const std::string& format) {
        std::string out = Tmux({"display-message", "-p", format}).output;
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        std::string text = Capture(), line;
        for (char c : text) {
            if (c == '\n') {
                line.erase(line.find_last_not_of(' ') + 1);
                rows.push_back(line);
                line.clear();
            } else {
                line.push_back(c);
            }
        }
        return rows;
    }

    // Polls the pane until it shows text and the frame is whole: the program waited (so it had
    // written all it would), and then two captures, one after the other, were the same (so tmux had
    // read it all). A frame can arrive in pieces, and a busy machine can stall it for long between
    // them. False after a bounded wait.
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = 20s) {
        auto until = std::chrono::steady_clock::now() + limit;
        std::string previous;
        bool waitedBefore = false;
        while (std::chrono::steady_clock::now() < until) {
            const bool waits = ProgramWaits();
            std::string shown = Tmux({"capture-pane", "-p", "-e"}).output;
            if (waitedBefore && shown == previous && Capture().find(text) != std::string::npos) return true;
            previous = shown;
            waitedBefore = waits;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The pid of the program: the one child of the pane's shell, 0 when it has none.
    int ProgramPid() {
        if (shell_.empty()) shell_ = Format("#{pane_pid}");
        std::ifstream children("/proc/" + shell_ + "/task/" + shell_ + "/children");
        int pid = 0;
        children >> pid;
        return pid;
    }

    // The program has drawn all it will until something happens.
    bool ProgramWaits() { return testing::ProcessWaits(ProgramPid()); }

    std::string ReadFile(const std::string& name) const {
        std::ifstream in(dir_ / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string socket_;
    fs::path dir_;
    std::string shell_;  // the pid of the pane's shell, once asked
    std::string locale_ = "C.UTF-8";
    std::string prelude_;
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (RunCommand({"tmux", "-V"}).status != 0) GTEST_SKIP() << "tmux is not installed";
        ASSERT_FALSE(session.Dir().empty());
    }

    // A small universe of our own, saved where the program will look for it.
    void WriteDataFile(const std::string& name, const std::string& title = "E2E Universe") {
        auto u = std::make_unique<Universe>();
        u->SectorCount = 20;
        u->FileTitle = title;
        for (int s = 1; s < 20; ++s) {
            testing::SetWarps(*u, s, {s + 1});
        }
        WriteUniverse(name, *u);
    }
    void WriteUniverse(const std::string& name, const Universe& u) {
        std::vector<uint8_t> bytes = EncodeDataFile(u);
        std::ofstream out(session.Dir() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Starts on the data file and answers the current-sector question.
    void StartOnMainScreen(const std::string& term = "screen-256color") {
        WriteDataFile("game.crv");
        ASSERT_TRUE(session.Start("game", term));
        ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
        session.Type("7");
        session.Press("Enter");
        ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    }

    void ExpectRow(const std::vector<std::string>& rows, int row, const std::string& text) {
        ASSERT_GE(static_cast<int>(rows.size()), row);
        EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], text) << "row " << row;
    }

    TmuxSession session;
};

TEST_F(EndToEnd, StartUpPromptAndTheNewUniverseDialog) {
    ASSERT_TRUE(session.Start(""));
    ASSERT_TRUE(session.WaitFor("Enter the name of the data file, blank for new:")) << session.Capture();
    // The prompt keeps its two trailing blanks: the cursor waits after them.
    EXPECT_EQ(session.Format("#{cursor_x},#{cursor_y}"), "49,1");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Enter an identifing String for this data file:")) << session.Capture();
    session.Type("Tmux Univ\u00e9rse");  // typed as UTF-8, kept as the code page's byte
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("How many sectors in this bbs' universe?")) << session.Capture();
    session.Type("100");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(no extension)")) << session.Capture();
    session.Type("tst");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();

    const std::vector<std::string> expected = {
        "",
        "Enter the name of the data file, blank for new:",
        "",
        "Enter an identifing String for this data file:",
        "Tmux Univ\u00e9rse",
        "How many sectors in this bbs' universe?  100",
        "",
        "The new data files have been initialized.  What file name",
        "do you want to use for this data?  (no extension)",
        "tst",
        "",
        "Stand by, initializing data file...",
        "",
        "Finished.  Entering Main Program.",
        "",
        "Reading Data...",
        "Verifying Back Doors...",
        "Finding Big Ports...",
        "What was the last sector that you were in?",
    };
    std::vector<std::string> rows = session.Rows();
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectRow(rows, static_cast<int>(i + 1), expected[i]);

    session.Type("1");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();
    EXPECT_EQ(session.Rows()[1], "                                 Tmux Univ\u00e9rse");
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
    std::string file = session.ReadFile("tst.crv");
    EXPECT_EQ(file.size(), 1779u + 32u * 100u);
    EXPECT_EQ(file.substr(2, 14), "\x0dTmux Univ\x82rse");
}

// Keys without a character (arrows, function keys) and ESC type nothing into a line; both kinds of
// Backspace erase.
TEST_F(EndToEnd, SpecialKeysWhileTypingALine) {
    WriteDataFile("game.crv");
    ASSERT_TRUE(session.Start(""));
    ASSERT_TRUE(session.WaitFor("blank for new:")) << session.Capture();
    session.Type("gaz");
    session.Press("BSpace");  // DEL
    session.Type("mx");
    session.Press("C-h");     // ^H
    for (const char* key : {"Up", "Left", "Escape", "F1", "Home", "PageDown"}) session.Press(key);
    session.Type("e");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    std::vector<std::string> rows = session.Rows();
    ExpectRow(rows, 2, "Enter the name of the data file, blank for new:  game");
    ExpectRow(rows, 3, "Reading Data...");
}

TEST_F(EndToEnd, HighBitCharactersShowAsCodePage437) {
    WriteDataFile("game.crv", "\xC9\xCD\xBB \x80\x81\xE1 \xB0\xB1\xB2");
    ASSERT_TRUE(session.Start("game"));
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("7");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    EXPECT_EQ(session.Rows()[1], std::string(34, ' ') + "\u2554\u2550\u2557 \u00C7\u00FC\u00DF \u2591\u2592\u2593");
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

// The terminal gives "é" as UTF-8; the screen keeps it as code page 437, and the file system gets
// the name as the locale (C.UTF-8 here) encodes it. Tab completes the name.
TEST_F(EndToEnd, ANonAsciiCaptureNameIsFoundAndCompleted) {
    StartOnMainScreen();
    std::ofstream(session.Dir() / "caf\u00e9.cap", std::ios::binary) << "   3    4    5\r\n";
    session.Type("I");
    ASSERT_TRUE(session.WaitFor("imported?")) << session.Capture();
    session.Type("caf\u00e9.cap");
    ASSERT_TRUE(session.WaitFor("imported?  caf\u00e9.cap")) << session.Capture();
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    session.Type("I");
    ASSERT_TRUE(session.WaitFor("imported?")) << session.Capture();
    session.Type("ca");
    session.Press("Tab");
    ASSERT_TRUE(session.WaitFor("imported?  caf\u00e9.cap")) << session.Capture();
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    EXPECT_EQ(session.Capture().find("File not found."), std::string::npos);
    session.Type("F");
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();

    std::ifstream in(session.Dir() / "game.crv", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto u = std::make_unique<Universe>();
    ASSERT_TRUE(DecodeDataFile(bytes, *u));
    EXPECT_EQ(u->WarpTable[3].Warp[2], 5);
}

TEST_F(EndToEnd, EscapeAndLineErasingAtTheBaseSectorPrompt) {
    StartOnMainScreen();
    session.Type("B");
    ASSERT_TRUE(session.WaitFor("Enter the new current sector:")) << session.Capture();
    session.Type("12 3");
    session.Press("C-w");
    ASSERT_TRUE(session.WaitFor("current sector:  12\n")) << session.Capture();   // the pane drops trailing blanks
    session.Press("Escape");
    ASSERT_TRUE(session.WaitFor("(B)ase Sector (   7)")) << session.Capture();
    EXPECT_EQ(session.Capture().find("Enter the new current sector:"), std::string::npos);
    session.Type("B");
    ASSERT_TRUE(session.WaitFor("Enter the new current sector:")) << session.Capture();
    session.Type("15");
    session.Press("C-u");
    session.Type("9");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(B)ase Sector (   9)")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

struct ColourCase {
    const char* term;
    bool sixteenColours;
};

class MainScreenInTerminal : public EndToEnd, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(MainScreenInTerminal, RowsAndColours) {
    StartOnMainScreen(GetParam().term);
    const std::vector<std::string> expected = {
        "                              Corvane Version 0.95",
        "                                  E2E Universe",
        "",
        "",
        "               File Functions               Statistical Functions",
        "",
        "               (I)mport Data from Capture   (B)ase Sector (   7)",
        "               (E)xport Data to text file   (O)verall Information",
        "               (F)ile Data to disk          (T)W Libraries",
        "               (N)ew Corvane File",
        "",
        "               Displays                     Sub Menus",
        "",
        "               (C)omplete Sector Display    (G)enesis Menu",
        "               (M)odify Data                (P)ort Menu",
        "               (L)ocate Enemy               (S)ector Menu",
        "",
        "               (Q)uit",
    };
    std::vector<std::string> rows = session.Rows();
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectRow(rows, static_cast<int>(i + 1), expected[i]);
    ASSERT_GE(rows.size(), 25u);
    EXPECT_EQ(rows[21].substr(0, 21), "Class 0 ports are in:");
    EXPECT_EQ(rows[22].substr(40), "             Corvane");
    EXPECT_EQ(rows[23].substr(40), "Written by the Corvane authors");

    struct {
        int column, row, colour;
    } cells[] = {
        {31, 1, 12}, {16, 5, 9}, {45, 5, 9}, {16, 7, 7}, {61, 7, 7}, {16, 12, 9}, {16, 18, 7},
        {1, 22, 7},  {54, 23, 6}, {41, 24, 5},
    };
    PaneGrid grid = session.CaptureCells();
    for (const auto& c : cells) {
        ASSERT_GT(grid.size(), static_cast<std::size_t>(c.row - 1));
        const auto& line = grid[static_cast<std::size_t>(c.row - 1)];
        ASSERT_GT(line.size(), static_cast<std::size_t>(c.column - 1)) << c.column << "," << c.row;
        const PaneCell& cell = line[static_cast<std::size_t>(c.column - 1)];
        ShownColour want = Shown(c.colour, GetParam().sixteenColours);
        EXPECT_EQ(cell.fg, want.fg) << "colour " << c.colour << " at " << c.column << "," << c.row;
        EXPECT_EQ(cell.bold, want.bold) << "colour " << c.colour << " at " << c.column << "," << c.row;
    }
    // The key is read with the cursor below the last menu line.
    EXPECT_EQ(session.Format("#{cursor_y}"), "18");
}

INSTANTIATE_TEST_SUITE_P(Terminals, MainScreenInTerminal,
                         ::testing::Values(ColourCase{"screen-256color", true}, ColourCase{"screen", false}),
                         [](const auto& test) { return test.param.sixteenColours ? "SixteenColours" : "EightColours"; });

struct EndCase {
    const char* name;
    int signal;  // 0: quit with Q
    int exitCode;
};

class EndingInTerminal : public EndToEnd, public ::testing::WithParamInterface<EndCase> {};

// However the program ends, the shell gets its terminal back as it was.
TEST_P(EndingInTerminal, LeavesACleanTerminal) {
    StartOnMainScreen();
    EXPECT_EQ(session.Format("#{alternate_on}"), "1");
    if (GetParam().signal == 0) {
        session.Type("Q");
    } else {
        int pid = session.ProgramPid();
        ASSERT_GT(pid, 0);
        kill(pid, GetParam().signal);
    }
    std::string exitLine = "exit=" + std::to_string(GetParam().exitCode);
    ASSERT_TRUE(session.WaitFor(exitLine)) << session.Capture();

    EXPECT_EQ(session.ReadFile("stty.after"), session.ReadFile("stty.before"));
    EXPECT_EQ(session.Format("#{alternate_on}#{cursor_flag}#{keypad_cursor_flag}#{keypad_flag}"), "0100");
    std::string shown = session.Capture();
    EXPECT_EQ(shown.find("Corvane Version"), std::string::npos) << shown;
    // The exit line is plain text: no colour was left switched on.
    std::string coloured;
    for (const auto& line : session.CaptureCells())
        for (const PaneCell& cell : line)
            if (cell.fg != -1 || cell.bold) coloured += cell.ch;
    EXPECT_EQ(coloured, "");
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingInTerminal,
                         ::testing::Values(EndCase{"Quit", 0, 0}, EndCase{"Interrupt", SIGINT, 0},
                                           EndCase{"Terminate", SIGTERM, 143}, EndCase{"HangUp", SIGHUP, 129},
                                           EndCase{"Abort", SIGABRT, 134}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EndToEnd, TheCommandInterpreterGetsThePlainTerminalAndGivesItBack) {
    StartOnMainScreen();
    session.Type("D");
    // Typed once the shell shows its prompt, as a player would: keys sent before the terminal is
    // handed over may still be read by the program.
    ASSERT_TRUE(session.WaitFor("$")) << session.Capture();
    session.Type("echo inside-$((6*7))");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("inside-42")) << session.Capture();
    EXPECT_EQ(session.Format("#{alternate_on}#{keypad_cursor_flag}"), "00");
    session.Type("exit");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();
    std::vector<std::string> rows = session.Rows();
    ExpectRow(rows, 18, "               (Q)uit");
    EXPECT_EQ(session.Capture().find("inside-42"), std::string::npos);
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
    EXPECT_EQ(session.ReadFile("stty.after"), session.ReadFile("stty.before"));
}

// Stopped from outside while something else used the terminal, then continued: Corvane puts back
// its own terminal mode and its screen.
TEST_F(EndToEnd, ContinuedAfterAStopTheModeAndTheScreenComeBack) {
    StartOnMainScreen();
    const int pid = session.ProgramPid();
    const std::string tty = session.Format("#{pane_tty}");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // What a shell leaves while the program is stopped: its echoing mode and its own text.
    ASSERT_EQ(RunCommand({"stty", "-F", tty, "sane"}).status, 0);
    {
        std::ofstream terminal(tty);
        terminal << "\x1b[2J\x1b[Hthe shell was here\r\n" << std::flush;
    }
    ASSERT_TRUE(session.WaitFor("the shell was here")) << session.Capture();
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    EXPECT_EQ(session.Capture().find("the shell was here"), std::string::npos) << session.Capture();
    const std::string mode = RunCommand({"stty", "-F", tty, "-a"}).output;
    EXPECT_NE(mode.find(" -icanon "), std::string::npos) << mode;
    EXPECT_NE(mode.find(" -echo "), std::string::npos) << mode;
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

TEST_F(EndToEnd, UsageTextStaysInTheShell) {
    ASSERT_TRUE(session.Start("'?'"));
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
    std::string shown = session.Capture();
    EXPECT_NE(shown.find("Corvane takes either no command line paramters, or one."), std::string::npos) << shown;
    EXPECT_NE(shown.find("is expected, one of '.crv' will be presumed."), std::string::npos) << shown;
    // The credit keeps its colour 12, the text below it the shell's own colour.
    PaneGrid grid = session.CaptureCells();
    ASSERT_GE(grid.size(), 6u);
    ShownColour want = Shown(12, true);
    ASSERT_FALSE(grid[2].empty()) << shown;
    EXPECT_EQ(grid[2][0].ch, "W");
    EXPECT_EQ(grid[2][0].fg, want.fg);
    EXPECT_EQ(grid[2][0].bold, want.bold);
    ASSERT_FALSE(grid[4].empty()) << shown;
    EXPECT_EQ(grid[4][0].ch, "C");
    EXPECT_EQ(grid[4][0].fg, -1);
}

TEST_F(EndToEnd, ATooSmallTerminalAsksToBeEnlargedAndThenGoesOn) {
    WriteDataFile("game.crv");
    ASSERT_TRUE(session.Start("game", "screen-256color", 60, 20));
    ASSERT_TRUE(session.WaitFor("Please enlarge the terminal to at least 80 x 24")) << session.Capture();
    session.Tmux({"resize-window", "-x", "80", "-y", "25"});
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("7");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();

    // Shrinking it below 24 rows while the menu waits asks again; growing it back restores the
    // whole screen.
    session.Tmux({"resize-window", "-x", "80", "-y", "23"});
    ASSERT_TRUE(session.WaitFor("Please enlarge")) << session.Capture();
    session.Tmux({"resize-window", "-x", "80", "-y", "25"});
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();
    std::vector<std::string> rows = session.Rows();
    ExpectRow(rows, 18, "               (Q)uit");
    EXPECT_EQ(session.Capture().find("Please enlarge"), std::string::npos);
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

// At 80 x 24 the screens run as at 80 x 25; a row that is blank there is left out, so every text
// and every prompt is on the terminal. The request to grow is sent once and not waited for.
TEST_F(EndToEnd, At24RowsTheMainMenuAListingAndTheImportPromptAreWhole) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 40;
    u->FileTitle = "Short Window";
    for (int s = 1; s <= 40; ++s) {
        testing::SetWarps(*u, s, {s < 40 ? s + 1 : 1});
        u->PortTable[s].PortClass = 1;
    }
    WriteUniverse("game.crv", *u);
    ASSERT_TRUE(session.Start("game", "screen-256color", 80, 24));
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("7");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    std::vector<std::string> rows = session.Rows();
    ASSERT_EQ(rows.size(), 24u) << session.Capture();
    ExpectRow(rows, 1, "                              Corvane Version 0.95");
    ExpectRow(rows, 2, "                                  Short Window");
    ExpectRow(rows, 18, "               (Q)uit");
    EXPECT_EQ(rows[21].substr(0, 21), "Class 0 ports are in:");
    EXPECT_EQ(rows[22].substr(40), "             Corvane");
    EXPECT_EQ(rows[23].substr(40), "Written by the Corvane authors");
    EXPECT_EQ(session.Format("#{cursor_y}"), "18");
    EXPECT_EQ(session.Capture().find("Please enlarge"), std::string::npos);

    // A paged listing: 40 ports of class 1, the page prompt below the seventeenth line.
    session.Type("PL1");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Press ESC to abort, or any other key to continue...")) << session.Capture();
    rows = session.Rows();
    ExpectRow(rows, 1, "Searching for all class 1 (bbs) ports.");
    EXPECT_EQ(rows[21].substr(0, 21), "Class 0 ports are in:");
    session.Press("Escape");
    ASSERT_TRUE(session.WaitFor("(L)ook for Specific Class")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();

    // The import prompt, a name completed with Tab, and the message in the panel below it.
    session.Type("I");
    ASSERT_TRUE(session.WaitFor("What is the name of the files to be imported?")) << session.Capture();
    session.Type("ga");
    session.Press("Tab");
    ASSERT_TRUE(session.WaitFor("imported?  game.crv")) << session.Capture();
    session.Press("BSpace");
    session.Press("BSpace");
    session.Press("BSpace");
    session.Type("cap");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Press [ENTER] to continue")) << session.Capture();
    rows = session.Rows();
    ASSERT_EQ(rows.size(), 24u);
    std::string panel;
    for (std::size_t row = 20; row < 24; ++row)
        if (rows[row].size() > 40) panel += rows[row].substr(40) + "|";
    EXPECT_NE(panel.find("File not found.|Press [ENTER] to continue"), std::string::npos) << session.Capture();
    EXPECT_NE(session.Capture().find("What is the name of the files to be imported?  game.cap"), std::string::npos);
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Changed have been made, are you sure?")) << session.Capture();
    session.Type("Y");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

// The colour of one cell as the terminal shows it, against a colour of the PC palette.
void ExpectCellColour(const PaneGrid& grid, int column, int row, int colour) {
    ASSERT_GT(grid.size(), static_cast<std::size_t>(row - 1)) << column << "," << row;
    const auto& line = grid[static_cast<std::size_t>(row - 1)];
    ASSERT_GT(line.size(), static_cast<std::size_t>(column - 1)) << column << "," << row;
    const PaneCell& cell = line[static_cast<std::size_t>(column - 1)];
    ShownColour want = Shown(colour, true);
    EXPECT_EQ(cell.fg, want.fg) << "colour " << colour << " at " << column << "," << row;
    EXPECT_EQ(cell.bold, want.bold) << "colour " << colour << " at " << column << "," << row;
}

class LibraryInTerminal : public EndToEnd {
protected:
    // A ship page as the screen shows it: title, an empty line, the rows, an empty line, the prompt.
    static std::vector<std::string> ShipScreen(const std::string& title, const std::vector<std::string>& rows) {
        std::vector<std::string> screen = {title, ""};
        screen.insert(screen.end(), rows.begin(), rows.end());
        screen.push_back("");
        screen.push_back("Press [ENTER] to continue.");
        return screen;
    }

    // Waits for text, then compares the pane's rows from row 1 with expected, one by one; the
    // rows after them down to lastRow are blank.
    void ExpectScreen(const std::string& waitFor, const std::vector<std::string>& expected, std::size_t lastRow = 25) {
        ASSERT_TRUE(session.WaitFor(waitFor)) << session.Capture();
        std::vector<std::string> rows = session.Rows();
        for (std::size_t i = 0; i < expected.size(); ++i) ExpectRow(rows, static_cast<int>(i + 1), expected[i]);
        for (std::size_t i = expected.size(); i < std::min(rows.size(), lastRow); ++i) EXPECT_EQ(rows[i], "") << "row " << i + 1;
    }
};

TEST_F(LibraryInTerminal, ClassOScreen) {
    StartOnMainScreen();
    session.Type("T");
    ASSERT_TRUE(session.WaitFor("(Q)uit to Main Menu")) << session.Capture();
    ExpectRow(session.Rows(), 1, "                            Trade Wars Library Menu");
    session.Type("C");
    ASSERT_TRUE(session.WaitFor("(G)eneral Notes about planets")) << session.Capture();
    session.Type("O");
    ExpectScreen("Statistics for Class O", testing::library::ClassOScreen);
    EXPECT_EQ(session.Format("#{cursor_x},#{cursor_y}"), "26,19");
    PaneGrid grid = session.CaptureCells();
    ExpectCellColour(grid, 1, 1, 12);
    ExpectCellColour(grid, 40, 1, 12);
    const int body[][2] = {{1, 3}, {12, 4}, {3, 7}, {51, 7}, {1, 9}, {1, 11}, {21, 12}, {46, 18}, {1, 20}};
    for (auto [column, row] : body) ExpectCellColour(grid, column, row, 7);

    // ENTER goes back to the upgrade menu, Q to the library menu, Q again to the main menu,
    // whose window is 21 rows again with the panels below it.
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(G)eneral Notes about planets")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("(S)hip Statistics")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();
    std::vector<std::string> rows = session.Rows();
    ExpectRow(rows, 18, "               (Q)uit");
    ASSERT_GE(rows.size(), 25u);
    EXPECT_EQ(rows[21].substr(0, 21), "Class 0 ports are in:");
    EXPECT_EQ(rows[23].substr(40), "Written by the Corvane authors");
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

TEST_F(LibraryInTerminal, ShipTablesPageByPage) {
    StartOnMainScreen();
    session.Type("T");
    ASSERT_TRUE(session.WaitFor("(S)hip Statistics")) << session.Capture();
    session.Type("F");
    ExpectScreen("Cr w/  Half Holds", ShipScreen("Ferrengi Ship Specifications", testing::library::FerrengiPage));
    PaneGrid grid = session.CaptureCells();
    ExpectCellColour(grid, 1, 1, 12);
    ExpectCellColour(grid, 25, 3, 7);
    ExpectCellColour(grid, 56, 19, 7);
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(S)hip Statistics")) << session.Capture();

    session.Type("S");
    for (int page = 1; page <= 6; ++page) {
        const std::vector<std::string>& rows = testing::library::FederalPages[static_cast<std::size_t>(page - 1)];
        const std::string& ship = rows[0];
        SCOPED_TRACE("page " + std::to_string(page));
        ExpectScreen(ship, ShipScreen("Federal Ship Specifications", rows));
        ExpectCellColour(session.CaptureCells(), 1, 1, 12);
        ExpectCellColour(session.CaptureCells(), 25, 3, 7);
        if (page == 5) {
            EXPECT_EQ(session.Rows()[14].substr(43, 4), "1.0*");  // the figure ends in column 46
        }
        // A key other than ENTER does not turn the page: the ENTER after it shows the next page,
        // not the one after that.
        session.Type("x");
        session.Press("Enter");
    }
    ASSERT_TRUE(session.WaitFor("(S)hip Statistics")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

TEST_F(LibraryInTerminal, PlanetsAddedScannedDisplayedAndRemoved) {
    StartOnMainScreen();
    session.Type("G");
    ExpectScreen("(Q)uit to Main Menu", {
        "                            Planetary Functions Menu",
        "",
        "",
        "                              Planetary Data",
        "",
        "      There are 0 planets, of which 0 have citadels.",
        "",
        "                              (A)dd a planet",
        "                              (D)isplay a planet",
        "                              (R)emove a planet",
        "                              (S)can for planets",
        "",
        "                              (Q)uit to Main Menu",
        "", "", "", "", "", "", "", "",
        "Class 0 ports are in:",
    }, 21);
    PaneGrid menu = session.CaptureCells();
    ExpectCellColour(menu, 29, 1, 12);
    ExpectCellColour(menu, 31, 4, 9);
    ExpectCellColour(menu, 7, 6, 14);
    ExpectCellColour(menu, 31, 8, 7);

    const char* answers[] = {"5", "New Terra with a long name", "M", "300", "2"};
    session.Type("A");
    for (const char* answer : answers) {
        session.Type(answer);
        session.Press("Enter");
    }
    ASSERT_TRUE(session.WaitFor("(S)can for planets")) << session.Capture();
    session.Type("S");
    ExpectScreen("Quick Planet Scan", {
        "Quick Planet Scan",
        "",
        "Planet New Terra with a lon found in sector 5.",
        "",
        "Press [ENTER] to continue.",
    }, 21);
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(S)can for planets")) << session.Capture();
    session.Type("D");
    session.Type("5");
    session.Press("Enter");
    ExpectScreen("colonist units", {
        "What sector is the planet in?  5",
        "",
        "Status of planet:  New Terra with a lon.",
        "  Located in sector 5.",
        "  Planet is class M.",
        "  Planet has a level 2 citadel.",
        "  Planet has 300 colonist units.",
        "",
        "",
        "Press [ENTER] to continue.",
    }, 21);
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(S)can for planets")) << session.Capture();
    // The answer is compared by its first 20 characters.
    session.Type("R");
    session.Type("New Terra with a long");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(S)can for planets")) << session.Capture();
    session.Type("S");
    ExpectScreen("Quick Planet Scan", {"Quick Planet Scan", "", "", "Press [ENTER] to continue."}, 21);
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(S)can for planets")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Changed have been made, are you sure?")) << session.Capture();
    session.Type("Y");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

// Both exports, the dialog for an existing file and a folder that does not exist, through the real
// program; then the report of a full universe (20 000 sectors) with a progress line for each.
TEST_F(EndToEnd, ExportsThroughTheExportMenu) {
    auto u = std::make_unique<Universe>();
    testing::FillExportFixture(*u);
    u->FileTitle = "Export Universe";
    WriteUniverse("game.crv", *u);
    ASSERT_TRUE(session.Start("game"));
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("7");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();

    session.Type("E");
    ASSERT_TRUE(session.WaitFor("(Q)uit to Main Menu")) << session.Capture();
    const std::vector<std::string> menu = {
        "                                Export Data File", "", "",
        "                              Data File Type", "",
        "                             (C)IM Compatible Data",
        "                             (E)xtended Text Data", "",
        "                             (Q)uit to Main Menu",
    };
    std::vector<std::string> rows = session.Rows();
    for (std::size_t i = 0; i < menu.size(); ++i) ExpectRow(rows, static_cast<int>(i + 1), menu[i]);
    PaneGrid grid = session.CaptureCells();
    const int colours[][3] = {{33, 1, 12}, {31, 4, 9}, {30, 6, 7}, {30, 9, 7}};
    for (auto [column, row, colour] : colours) ExpectCellColour(grid, column, row, colour);

    session.Type("C");
    ASSERT_TRUE(session.WaitFor("What is the name of the export file? (.cim)")) << session.Capture();
    EXPECT_EQ(session.Format("#{cursor_x},#{cursor_y}"), "45,2");  // 0-based: after the prompt on row 3
    session.Type("out");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(C)IM Compatible Data")) << session.Capture();
    session.Type("E");
    ASSERT_TRUE(session.WaitFor("(.rpt)")) << session.Capture();
    session.Type("out");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(C)IM Compatible Data")) << session.Capture();
    session.Type("C");
    ASSERT_TRUE(session.WaitFor("(.cim)")) << session.Capture();
    session.Type("out");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("File already exists!  (O)verwrite, (A)ppend, (R)ename?")) << session.Capture();
    session.Type("a");
    ASSERT_TRUE(session.WaitFor("(C)IM Compatible Data")) << session.Capture();
    const std::string cim = testing::ExpectedExport("export_small.cim");
    EXPECT_EQ(session.ReadFile("out.cim"), cim + cim);
    EXPECT_EQ(session.ReadFile("out.rpt"), testing::ExpectedExport("export_small.rpt"));

    session.Type("C");
    ASSERT_TRUE(session.WaitFor("(.cim)")) << session.Capture();
    session.Type("nowhere/out");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Press [ENTER] to continue...")) << session.Capture();
    rows = session.Rows();
    ExpectRow(rows, 4, "The export file nowhere/out.cim cannot be opened: No such file or directory.");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(C)IM Compatible Data")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
    EXPECT_FALSE(fs::exists(session.Dir() / "nowhere"));
}

TEST_F(EndToEnd, TheReportOfAFullUniverse) {
    const generator::GameModel model = generator::GenerateGame(MaxSectors, 2002);
    auto u = std::make_unique<Universe>();
    generator::FillUniverse(model, *u, generator::BigPortView::Defined);
    WriteUniverse("big.crv", *u);
    ASSERT_TRUE(session.Start("big"));
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("1");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    session.Type("E");
    ASSERT_TRUE(session.WaitFor("(Q)uit to Main Menu")) << session.Capture();
    session.Type("E");
    ASSERT_TRUE(session.WaitFor("(.rpt)")) << session.Capture();
    session.Type("big");
    const auto start = std::chrono::steady_clock::now();
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(C)IM Compatible Data")) << session.Capture();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Reported, not asserted: the figure that counts comes from the benchmark.
    RecordProperty("report_ms_including_polling", static_cast<int>(took.count()));
    const std::string report = session.ReadFile("big.rpt");
    EXPECT_EQ(report, VerboseReportText(*u));
    EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 45000);
    session.Type("Q");
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

// A universe of 20 000 sectors in the real program: every sector field takes five columns and no
// line runs into the next field or past column 80.
TEST_F(EndToEnd, AUniverseOf20000SectorsKeepsItsColumns) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 20000;
    u->FileTitle = "Twenty Thousand";
    using testing::SetWarps;
    SetWarps(*u, 1, {7});
    SetWarps(*u, 7, {12345, 1});
    SetWarps(*u, 12345, {19999, 7, 15000, 18000});
    SetWarps(*u, 19999, {12345});
    u->PortTable[12345] = PortRecord{{{-820, 1200, -300}}, {{45, 100, 12}}, 2};
    u->PortTable[7] = PortRecord{{{820, -1200, 300}}, {{50, 60, 70}}, 5};
    u->PortTable[19999].PortClass = StargateClass;
    u->PortTable[15000].PortClass = ClassZeroClass;
    u->PortTable[19993].PortClass = ClassZeroClass;
    u->SectorStatusTable[12345] = SectorStatus{0, 10, 5, 0};
    // A cluster behind 18000, and a dead end three warps from its junction.
    SetWarps(*u, 18000, {12345, 18001, 18002});
    SetWarps(*u, 18001, {18000, 18002});
    SetWarps(*u, 18002, {18000, 18001});
    SetWarps(*u, 19990, {19991});
    SetWarps(*u, 19991, {19990, 19992});
    SetWarps(*u, 19992, {19991, 19993});
    SetWarps(*u, 19993, {19992, 2, 3});
    WriteUniverse("wide.crv", *u);
    const auto rowWith = [](const std::vector<std::string>& rows, const std::string& start) {
        for (const std::string& row : rows)
            if (row.starts_with(start)) return row;
        return std::string("(no row starts with ") + start + ")";
    };
    const auto expectWithinTheLine = [](const std::vector<std::string>& rows) {
        for (const std::string& row : rows) EXPECT_LE(row.size(), 80u) << row;
    };

    ASSERT_TRUE(session.Start("wide"));
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("12345");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    std::vector<std::string> rows = session.Rows();
    EXPECT_NE(session.Capture().find("(I)mport Data from Capture   (B)ase Sector (12345)"), std::string::npos);
    // The status panel: the big ports with their distances, inside its 40 columns.
    ASSERT_GE(rows.size(), 24u);
    const auto panelRow = [&](int row) {
        std::string text = rows[static_cast<std::size_t>(row - 1)].substr(0, 40);
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(panelRow(23), " 1(2) 15000(1) 19993(255)");
    EXPECT_EQ(panelRow(24), "Stargate Alpha is in: 19999(1)");

    session.Type("S");
    ASSERT_TRUE(session.WaitFor("Sector Functions Menu")) << session.Capture();
    session.Type("C");
    ASSERT_TRUE(session.WaitFor("What sector would you like detailed info about?")) << session.Capture();
    session.Type("12345");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Press [ENTER] to continue.")) << session.Capture();
    rows = session.Rows();
    EXPECT_EQ(rowWith(rows, "Detailed"), "Detailed display for sector 12345.");
    EXPECT_EQ(rowWith(rows, "Sector 12345 has outgoing"), "Sector 12345 has outgoing warps to: 19999 7 15000 18000");
    EXPECT_EQ(rowWith(rows, "Port 12345"), "Port 12345: F:  -820 ( 45%), O:  1200 (100%), E:  -300 ( 12%), D: 0 F");
    session.Press("Enter");

    ASSERT_TRUE(session.WaitFor("(R)emote Sectors")) << session.Capture();
    session.Type("D");
    ASSERT_TRUE(session.WaitFor("What is the minimun depth to display?")) << session.Capture();
    session.Type("0");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Dead End Analysis")) << session.Capture();
    ASSERT_TRUE(session.WaitFor("Press [ENTER] to continue.")) << session.Capture();
    rows = session.Rows();
    EXPECT_EQ(rowWith(rows, "DE     1"), "DE     1     ( 2):  <    7 <12345");
    EXPECT_EQ(rowWith(rows, "DE 19990"), "DE 19990     (255):  <19991 <19992 <19993");
    EXPECT_EQ(rowWith(rows, "DE 19999"), "DE 19999(sga)( 1):  <12345");
    expectWithinTheLine(rows);
    session.Press("Enter");

    ASSERT_TRUE(session.WaitFor("(R)emote Sectors")) << session.Capture();
    session.Type("R");
    ASSERT_TRUE(session.WaitFor("Press [ENTER] to continue.")) << session.Capture();
    rows = session.Rows();
    EXPECT_EQ(rowWith(rows, "Possible DE Cluster set at 18000"), "Possible DE Cluster set at 18000 from 12345.");
    session.Press("Enter");

    ASSERT_TRUE(session.WaitFor("(R)emote Sectors")) << session.Capture();
    session.Type("F");
    ASSERT_TRUE(session.WaitFor("Space Floatsam Functions Menu")) << session.Capture();
    session.Type("S");
    ASSERT_TRUE(session.WaitFor("Deployed Fighter Scan")) << session.Capture();
    ASSERT_TRUE(session.WaitFor("Press [ENTER] to continue.")) << session.Capture();
    EXPECT_EQ(rowWith(session.Rows(), "Sector"), "Sector 12345 has    10 fighters.");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(M)ine Reset")) << session.Capture();
    session.Type("L");
    ASSERT_TRUE(session.WaitFor("Deployed Mine Scan")) << session.Capture();
    ASSERT_TRUE(session.WaitFor("Press [ENTER] to continue.")) << session.Capture();
    EXPECT_EQ(rowWith(session.Rows(), "Sector"), "Sector 12345 has    5 Armid mines.");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(M)ine Reset")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("(R)emote Sectors")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();

    session.Type("P");
    ASSERT_TRUE(session.WaitFor("Port Functions Menu")) << session.Capture();
    session.Type("X");
    ASSERT_TRUE(session.WaitFor("Paired ports for cross trading")) << session.Capture();
    session.Type("4");
    ASSERT_TRUE(session.WaitFor("Enter the lowest product quantity to consider:")) << session.Capture();
    session.Type("0");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Press [ENTER] to continue.")) << session.Capture();
    rows = session.Rows();
    EXPECT_EQ(rowWith(rows, "Ports     7"), "Ports     7 and 12345 have a cross trade factor of:  0.050");
    EXPECT_EQ(rowWith(rows, "Ports 12345"), "Ports 12345 and     7 have a cross trade factor of:  0.050");
    EXPECT_EQ(rowWith(rows, "Port     7"), "Port     7: F:   820 ( 50%), O: -1200 ( 60%), E:   300 ( 70%), D: 1");
    expectWithinTheLine(rows);
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Port Functions Menu")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Corvane Version 0.95")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Graphics switched off: the first map request says so once, and the maps are gone after it.
TEST_F(EndToEnd, WithoutPixelGraphicsTheFirstMapSaysWhyAndTheMapsAreOff) {
    session.SetPrelude("export CORVANE_GRAPHICS=none\n");
    StartOnMainScreen();
    session.Type("S");
    ASSERT_TRUE(session.WaitFor("(S)ector Map")) << session.Capture();
    session.Type("S");
    ASSERT_TRUE(session.WaitFor("center the map?")) << session.Capture();
    session.Type("7");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("displayed?")) << session.Capture();
    session.Type("2");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("Press [ENTER] to continue.")) << session.Capture();
    // Typed on the prompt's line, next to nothing the terminal answered.
    session.Type("x");
    ASSERT_TRUE(session.WaitFor("continue.x")) << session.Capture();
    std::vector<std::string> rows = session.Rows();
    ExpectRow(rows, 16, "What sector should be used to center the map?  7");
    ExpectRow(rows, 17, "What distance should be displayed?  2");
    ExpectRow(rows, 18, "Disabled Graphics because Corvane");
    ExpectRow(rows, 19, "Cannot Detect a Graphics Card.");
    ExpectRow(rows, 20, "Press [ENTER] to continue.x");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(B)ack Door Analysis")) << session.Capture();
    rows = session.Rows();
    ExpectRow(rows, 6, "                 (B)ack Door Analysis");
    ExpectRow(rows, 7, "                 (D)ead End Search");
    ExpectRow(rows, 4, "                 Sector Data                Sector Maps");

    // P and S now do nothing: the E after them opens its own screen, with no question in between.
    session.Type("PSE");
    ASSERT_TRUE(session.WaitFor("Ether Probe Targeting")) << session.Capture();
    std::string shown = session.Capture();
    EXPECT_EQ(shown.find("Enter the beginning sector"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("center the map"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Disabled Graphics"), std::string::npos) << shown;
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit to Main Menu")) << session.Capture();
    session.Type("QQ");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

// tmux shows no pixels: the maps come in text cells, here on the demo universe. The test draws the
// same text map itself and reads every number back from the pane, at its place and in its
// disc's colours (the 256-colour ones, as TERM says).
class TextMapInTmux : public EndToEnd {
protected:
    void StartOnDemo(int width = 80, int height = 25) {
        const fs::path demo = fs::path(CORVANE_SOURCE_DIR) / "examples" / "demo.crv";
        fs::copy_file(demo, session.Dir() / "demo.crv");
        demo_ = std::make_unique<Universe>();
        ASSERT_TRUE(ReadDataFile(demo.string(), *demo_).ok());
        session.SetPrelude("unset COLORTERM CORVANE_GRAPHICS\n");
        ASSERT_TRUE(session.Start("demo", "screen-256color", width, height));
        ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
        session.Type("1");
        session.Press("Enter");
        ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
        session.Type("S");
        ASSERT_TRUE(session.WaitFor("(S)ector Map")) << session.Capture();
    }

    void AskForSectorMap(int centre, int depth) {
        session.Type("S");
        ASSERT_TRUE(session.WaitFor("center the map?")) << session.Capture();
        session.Type(std::to_string(centre));
        session.Press("Enter");
        ASSERT_TRUE(session.WaitFor("displayed?")) << session.Capture();
        session.Type(std::to_string(depth));
        session.Press("Enter");
        ASSERT_TRUE(session.WaitFor(std::string(MapEnterPrompt))) << session.Capture();
    }

    // Every label of the expected map, read from the pane: the digits, and on an explored disc
    // its fill behind them and the disc's text colour.
    void ExpectLabelsShown(const TextMap& expected) {
        const PaneGrid pane = session.CaptureCells();
        ASSERT_GE(pane.size(), static_cast<std::size_t>(expected.frame.Rows()));
        EXPECT_EQ(expected.leftOut, 0);
        for (const TextMapLabel& label : expected.labels) {
            const std::string number = std::to_string(label.sector);
            const std::vector<PaneCell>& row = pane[static_cast<std::size_t>(label.row)];
            ASSERT_GE(row.size(), static_cast<std::size_t>(label.column) + number.size()) << label.sector;
            std::string shown;
            for (std::size_t i = 0; i < number.size(); ++i) shown += row[static_cast<std::size_t>(label.column) + i].ch;
            EXPECT_EQ(shown, number) << "row " << label.row + 1 << ": " << session.Rows()[static_cast<std::size_t>(label.row)];
            const int portClass = demo_->PortTable[label.sector].PortClass;
            const PaneCell& digit = row[static_cast<std::size_t>(label.column)];
            if (WarpCount(*demo_, label.sector) > 0) {
                EXPECT_EQ(digit.bg, Nearest256(portClass)) << label.sector;
                EXPECT_EQ(digit.fg, Nearest256(DiscTextColour(portClass))) << label.sector;
            }
        }
    }

    // ENTER brings the Sector Functions menu back; QQ ends the program.
    void LeaveTheMapAndQuit() {
        session.Press("Enter");
        ASSERT_TRUE(session.WaitFor("(B)ack Door Analysis")) << session.Capture();
        session.Type("QQ");
        ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
    }

    // The sectors within depth warps of centre, walking on from explored sectors only.
    std::set<int> WithinWarps(int centre, int depth) const {
        std::set<int> seen = {centre};
        std::vector<int> frontier = {centre};
        for (int d = 0; d < depth; ++d) {
            std::vector<int> next;
            for (int s : frontier)
                for (int k = 1; k <= WarpCount(*demo_, s); ++k)
                    if (int w = demo_->WarpTable[s].Warp[k]; w != 0 && seen.insert(w).second && WarpCount(*demo_, w) > 0)
                        next.push_back(w);
            frontier = next;
        }
        return seen;
    }

    std::unique_ptr<Universe> demo_;
};

TEST_F(TextMapInTmux, SectorMapShowsEveryNumberWithinThreeWarpsAndEnterBringsTheMenuBack) {
    StartOnDemo();
    AskForSectorMap(1, 3);
    const TextMap expected = SectorTextMap(*demo_, 1, 3, 80, 25, MapEnterPrompt);
    std::set<int> labelled;
    for (const TextMapLabel& label : expected.labels) labelled.insert(label.sector);
    EXPECT_EQ(labelled, WithinWarps(1, 3));
    ExpectLabelsShown(expected);
    EXPECT_TRUE(session.Rows()[24].ends_with(" Press [ENTER] to continue")) << session.Rows()[24];
    EXPECT_EQ(session.Capture().find("displayed?"), std::string::npos);

    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(B)ack Door Analysis")) << session.Capture();
    std::vector<std::string> rows = session.Rows();
    ExpectRow(rows, 1, "                             Sector Functions Menu");
    ExpectRow(rows, 4, "                 Sector Data                Sector Maps");
    ExpectRow(rows, 6, "                 (B)ack Door Analysis       (P)ath Map");
    ExpectRow(rows, 7, "                 (D)ead End Search          (S)ector Map");
    for (const std::string& row : rows) EXPECT_EQ(row.find("\u2800"), std::string::npos);
    session.Type("QQ");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

TEST_F(TextMapInTmux, PathMapShowsTheRouteInOrder) {
    StartOnDemo();
    auto tables = std::make_unique<SearchTables>();
    SearchFrom(*demo_, 1, tables->HopTable);
    int far = 1;
    for (int s = 1; s <= demo_->SectorCount; ++s)
        if (tables->HopTable[s] != Unreachable && tables->HopTable[s] > tables->HopTable[far]) far = s;
    const MapRoute route = TraceMapRoute(*demo_, *tables, 1, far);
    ASSERT_GE(route.sectors.size(), 5u);

    session.Type("P");
    ASSERT_TRUE(session.WaitFor("beginning sector")) << session.Capture();
    session.Type("1");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("destination sector")) << session.Capture();
    session.Type(std::to_string(far));
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor(std::string(MapEnterPrompt))) << session.Capture();
    ExpectLabelsShown(PathTextMap(*demo_, route, 80, 25, MapEnterPrompt));
    // Across the middle row, the route's numbers from left to right.
    const std::string middle = session.Rows()[12];
    std::size_t at = 0;
    for (int s : route.sectors) {
        const std::string number = "(" + std::to_string(s) + ")";
        std::size_t found = middle.find(number, at);
        const std::size_t dead = middle.find("\u00ab" + std::to_string(s) + "\u00bb", at);
        found = std::min(found, dead);
        ASSERT_NE(found, std::string::npos) << s << " after column " << at << " in " << middle;
        at = found + number.size();
    }
    LeaveTheMapAndQuit();
}

TEST_F(TextMapInTmux, ALargerWindowGetsTheMapDrawnAgainAcrossTheWholeOfIt) {
    StartOnDemo();
    AskForSectorMap(1, 3);
    ExpectLabelsShown(SectorTextMap(*demo_, 1, 3, 80, 25, MapEnterPrompt));
    session.Tmux({"resize-window", "-x", "200", "-y", "60"});
    // The prompt at the new bottom-right corner: the map was drawn again for the window.
    const std::string corner = std::string(175, ' ') + std::string(MapEnterPrompt);
    ASSERT_TRUE(session.WaitFor(corner)) << session.Capture();
    ASSERT_EQ(session.Rows().size(), 60u);
    EXPECT_EQ(session.Rows()[59], corner);
    const TextMap expected = SectorTextMap(*demo_, 1, 3, 200, 60, MapEnterPrompt);
    ExpectLabelsShown(expected);
    int left = 200, right = 0, top = 60, bottom = 0;
    for (const TextMapLabel& label : expected.labels) {
        left = std::min(left, label.column), right = std::max(right, label.column);
        top = std::min(top, label.row), bottom = std::max(bottom, label.row);
    }
    // The map spreads over the window, not over the corner an 80 x 25 one had.
    EXPECT_GT(right - left, 80);
    EXPECT_GT(bottom - top, 25);
    LeaveTheMapAndQuit();
}

// Depth 6 in a window of 200 x 60: over four hundred discs, many numbers far from theirs, each of
// those with its arrow back, and no note that some did not fit.
TEST_F(TextMapInTmux, ACrowdedMapInALargeWindowShowsEveryNumberTheFarOnesWithTheirArrows) {
    StartOnDemo(200, 60);
    AskForSectorMap(1, 6);
    const TextMap expected = SectorTextMap(*demo_, 1, 6, 200, 60, MapEnterPrompt);
    ExpectLabelsShown(expected);
    const PaneGrid pane = session.CaptureCells();
    int pointing = 0;
    for (const TextMapLabel& label : expected.labels) {
        if (!label.pointing) continue;
        ++pointing;
        const int arrowColumn = label.column + static_cast<int>(std::to_string(label.sector).size());
        std::string arrow;
        AppendUtf8(arrow, expected.frame.At(arrowColumn, label.row).ch);
        EXPECT_EQ(pane[static_cast<std::size_t>(label.row)][static_cast<std::size_t>(arrowColumn)].ch, arrow)
            << label.sector;
    }
    EXPECT_GT(pointing, 0);
    EXPECT_EQ(session.Capture().find("did not fit"), std::string::npos);
    LeaveTheMapAndQuit();
}

TEST_F(TextMapInTmux, AWindowTooSmallForAWhileGetsTheMapBack) {
    StartOnDemo();
    AskForSectorMap(1, 2);
    session.Tmux({"resize-window", "-x", "60", "-y", "20"});
    ASSERT_TRUE(session.WaitFor("Please enlarge the terminal")) << session.Capture();
    session.Tmux({"resize-window", "-x", "80", "-y", "25"});
    ASSERT_TRUE(session.WaitFor(std::string(MapEnterPrompt))) << session.Capture();
    EXPECT_EQ(session.Capture().find("Please enlarge"), std::string::npos);
    ExpectLabelsShown(SectorTextMap(*demo_, 1, 2, 80, 25, MapEnterPrompt));
    LeaveTheMapAndQuit();
}

// The process has file open; false after a bounded wait.
bool WaitUntilOpen(int pid, const fs::path& file, std::chrono::milliseconds limit = 20s) {
    auto until = std::chrono::steady_clock::now() + limit;
    const fs::path wanted = fs::weakly_canonical(file);
    while (std::chrono::steady_clock::now() < until) {
        // Descriptors come and go while they are listed: errors end the look, never the test.
        std::error_code error;
        for (fs::directory_iterator fd("/proc/" + std::to_string(pid) + "/fd", error), end; !error && fd != end;
             fd.increment(error)) {
            std::error_code unreadable;
            if (fs::read_symlink(fd->path(), unreadable) == wanted) return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

class Work : public EndToEnd {
protected:
    // 123 fighters added to sector 5, through the Space Floatsam menu; it stays on that menu.
    void MakeAChange() {
        const struct {
            const char* keys;
            const char* next;
        } steps[] = {
            {"S", "(F)"},
            {"F", "Space Floatsam Functions Menu"},
            {"A", "What sector do you want to add fighters to?"},
            {"5\r", "How many fighters do you want to add?"},
            {"123\r", "(Q)uit to Sector Menu"},
        };
        for (const auto& step : steps) {
            session.Type(step.keys);
            ASSERT_TRUE(session.WaitFor(step.next)) << session.Capture();
        }
    }

    // The fighters of sector 5 in a data file of the session, or -1 when it cannot be read.
    int FightersInFile(const std::string& name) {
        std::string text = session.ReadFile(name);
        std::vector<uint8_t> bytes(text.begin(), text.end());
        auto u = std::make_unique<Universe>();
        if (!DecodeDataFile(bytes, *u)) return -1;
        return u->SectorStatusTable[5].Fighters;
    }
};

struct KillCase {
    const char* name;
    int signal;
    int second = 0;  // sent with the first while the program is stopped, so both wait together
};

class KilledWithWork : public Work, public ::testing::WithParamInterface<KillCase> {};

// Closing the terminal or SIGTERM with unsaved changes: the work is on disk beside the data file,
// standard error says where, and the next start offers it and opens it with the change in it.
TEST_P(KilledWithWork, LeavesARecoveryFileThatOpens) {
    StartOnMainScreen();
    MakeAChange();
    int pid = session.ProgramPid();
    ASSERT_GT(pid, 0);
    if (GetParam().second != 0) kill(pid, SIGSTOP);
    kill(pid, GetParam().signal);
    if (GetParam().second != 0) {
        kill(pid, GetParam().second);
        kill(pid, SIGCONT);
    }
    // It ends as one of the signals ends a program (which one the system delivers first).
    ASSERT_TRUE(session.WaitFor("exit=")) << session.Capture();
    const std::string shown = session.Capture();
    EXPECT_TRUE(shown.find("exit=" + std::to_string(128 + GetParam().signal)) != std::string::npos ||
                (GetParam().second != 0 && shown.find("exit=" + std::to_string(128 + GetParam().second)) != std::string::npos))
        << shown;
    EXPECT_NE(session.Capture().find("corvane: the unsaved changes were saved in game.crv.save"), std::string::npos)
        << session.Capture();
    EXPECT_EQ(FightersInFile("game.crv.save"), 123);
    EXPECT_EQ(FightersInFile("game.crv"), 0);  // the data file itself is as it was
    EXPECT_FALSE(fs::exists(session.Dir() / "game.crv.lock"));  // let go on the way out

    ASSERT_TRUE(session.Restart("game"));
    ASSERT_TRUE(session.WaitFor("Open game.crv.save instead?")) << session.Capture();
    EXPECT_NE(session.Capture().find("game.crv.save holds changes to game.crv that were not saved."), std::string::npos)
        << session.Capture();
    session.Type("y");
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("7");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    // Opened from the recovery file, the work is unsaved until it is filed.
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("Changed have been made, are you sure?")) << session.Capture();
    session.Type("n");
    session.Type("F");
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
    EXPECT_EQ(FightersInFile("game.crv"), 123);
    // Its work is in the data file: the recovery file is gone.
    EXPECT_FALSE(fs::exists(session.Dir() / "game.crv.save"));
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledWithWork,
                         // A closed terminal often sends more than one: the first is the one that ends.
                         ::testing::Values(KillCase{"HangUp", SIGHUP}, KillCase{"Terminate", SIGTERM},
                                           KillCase{"HangUpAndTerminate", SIGHUP, SIGTERM}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Work, NoRecoveryFileWithoutChanges) {
    StartOnMainScreen();
    kill(session.ProgramPid(), SIGTERM);
    ASSERT_TRUE(session.WaitFor("exit=143")) << session.Capture();
    EXPECT_FALSE(fs::exists(session.Dir() / "game.crv.save"));
    EXPECT_FALSE(fs::exists(session.Dir() / "game.crv.lock"));
    EXPECT_EQ(session.Capture().find("corvane:"), std::string::npos) << session.Capture();
}

// With SIGHUP ignored (nohup) and the terminal gone, reads give 0 bytes or EIO: the program ends
// as a hang-up ends it, work kept, instead of reading nothing for ever.
TEST_F(Work, TheEndOfTheTerminalsInputEndsTheProgram) {
    session.SetPrelude("trap '' HUP\n");
    StartOnMainScreen();
    MakeAChange();
    const int pid = session.ProgramPid();
    const int shell = std::atoi(session.Format("#{pane_pid}").c_str());
    ASSERT_GT(pid, 0);
    session.Tmux({"kill-server"});
    EXPECT_TRUE(WaitForExit(pid, 20s));
    if (!WaitForExit(pid, 0ms)) kill(pid, SIGKILL);
    if (shell > 0) kill(shell, SIGKILL);  // it ignores the hang-up too
    EXPECT_EQ(FightersInFile("game.crv.save"), 123);
}

// Ctrl-C is the main menu's Q, from wherever it is typed, with the question about unsaved changes.
TEST_F(Work, CtrlCAsksTheQuitQuestionFromAnyMenu) {
    session.SetPrelude("trap : INT\n");  // the script's shell outlives the key, as a login shell does
    StartOnMainScreen();
    MakeAChange();
    session.Press("C-c");
    ASSERT_TRUE(session.WaitFor("Changed have been made, are you sure?")) << session.Capture();
    std::vector<std::string> rows = session.Rows();
    ExpectRow(rows, 1, "                              Corvane Version 0.95");
    ExpectRow(rows, 19, "Changed have been made, are you sure?");
    session.Type("n");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    EXPECT_EQ(session.Capture().find("Changed have been made"), std::string::npos);
    session.Press("C-c");
    ASSERT_TRUE(session.WaitFor("Changed have been made, are you sure?")) << session.Capture();
    session.Type("y");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
    EXPECT_FALSE(fs::exists(session.Dir() / "game.crv.save"));  // quitting never saves
}

struct PipeWaitCase {
    const char* name;
    const char* key;     // pressed while the import waits
    const char* then;    // typed after it
    const char* shown;   // what shows that the program took the key
    const char* finish;  // typed to quit
};

class KeyDuringThePipeWait : public Work, public ::testing::WithParamInterface<PipeWaitCase> {};

// A named pipe that nobody writes to yet: the import waits for it, but looks at the keyboard
// between its steps; a key is read and ends the wait, Ctrl-C goes on to the quit question.
TEST_P(KeyDuringThePipeWait, EndsTheWait) {
    session.SetPrelude("trap : INT\n");
    StartOnMainScreen();
    ASSERT_EQ(::mkfifo((session.Dir() / "live.cap").c_str(), 0600), 0);
    const int pid = session.ProgramPid();
    session.Type("I");
    ASSERT_TRUE(session.WaitFor("What is the name of the files to be imported?")) << session.Capture();
    session.Type("live.cap");
    session.Press("Enter");
    // The key is pressed once the program has the pipe open and waits on it.
    ASSERT_TRUE(WaitUntilOpen(pid, session.Dir() / "live.cap")) << session.Capture();
    session.Press(GetParam().key);
    session.Type(GetParam().then);
    EXPECT_TRUE(session.WaitFor(GetParam().shown)) << session.Capture();
    session.Type(GetParam().finish);
    EXPECT_TRUE(session.WaitFor("exit=0")) << session.Capture();
    if (pid > 0 && !WaitForExit(pid, 0ms)) kill(pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDuringThePipeWait,
    ::testing::Values(PipeWaitCase{"CtrlC", "C-c", "", "Changed have been made, are you sure?", "y"},
                      // the x is read by the wait, so the O that follows is the menu's
                      PipeWaitCase{"AnyKey", "x", "O", "Total number of sectors: 20", "\rQy"}),
    [](const auto& test) { return std::string(test.param.name); });

// Writes text to a pipe opened without blocking, as far as the reader takes it: until all of it
// is written, the reader is gone, or the time is up. Returns how much was written.
std::size_t WriteWhileRead(int fd, std::string_view text, std::chrono::milliseconds limit = 20s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::size_t written = 0;
    while (written < text.size() && std::chrono::steady_clock::now() < until) {
        pollfd ready{fd, POLLOUT, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        else if (errno != EAGAIN && errno != EINTR) break;   // EPIPE: the reader has ended
    }
    return written;
}

// The writing end of a named pipe, once the program has opened the reading end; -1 otherwise.
int OpenForWriting(const fs::path& fifo, std::chrono::milliseconds limit = 20s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENXIO) return fd;
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

struct CutShortCase {
    const char* name;
    int signal;
};

class ImportCutShort : public Work, public ::testing::WithParamInterface<CutShortCase> {};

// A hang-up or SIGTERM while a capture is being imported: the reading stops at a line, the derived
// data is brought up to date for what was read, and only then is the work kept; the next start
// offers it and says that the import was cut short.
TEST_P(ImportCutShort, KeepsTheDerivedDataOfWhatWasRead) {
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    const std::vector<uint8_t> empty = testing::EmptyLargeFile();
    {
        std::ofstream out(session.Dir() / "game.crv", std::ios::binary);
        out.write(reinterpret_cast<const char*>(empty.data()), static_cast<std::streamsize>(empty.size()));
    }
    ASSERT_TRUE(session.Start("game"));
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("7");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    const int pid = session.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::mkfifo((session.Dir() / "big.cap").c_str(), 0600), 0);
    session.Type("I");
    ASSERT_TRUE(session.WaitFor("What is the name of the files to be imported?")) << session.Capture();
    session.Type("big.cap");
    session.Press("Enter");
    const int fifo = OpenForWriting(session.Dir() / "big.cap");
    ASSERT_GE(fifo, 0) << session.Capture();

    // Half the capture, and the import shows that it is reading it; the signal, and then the rest.
    const std::string first = testing::SectorLines(1, MaxSectors / 2);
    const std::string rest = testing::SectorLines(MaxSectors / 2 + 1, MaxSectors);
    EXPECT_EQ(WriteWhileRead(fifo, first), first.size());
    ASSERT_TRUE(session.WaitFor("New information for Port")) << session.Capture();
    kill(pid, GetParam().signal);
    EXPECT_LT(WriteWhileRead(fifo, rest), rest.size());   // it stops reading before the end
    ::close(fifo);
    sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_TRUE(session.WaitFor("exit=" + std::to_string(128 + GetParam().signal))) << session.Capture();
    const std::string shown = session.Capture();
    EXPECT_NE(shown.find("corvane: the unsaved changes were saved in game.crv.save"), std::string::npos) << shown;
    EXPECT_NE(shown.find("corvane: The import of big.cap was cut short; what was read before is in it."),
              std::string::npos)
        << shown;

    // The recovery file is what an import of the lines read gives, to the byte.
    const std::string keptText = session.ReadFile("game.crv.save");
    const std::vector<uint8_t> kept(keptText.begin(), keptText.end());
    auto u = std::make_unique<Universe>();
    ASSERT_TRUE(DecodeDataFile(kept, *u));
    int sectors = 0, ports = 0;
    while (sectors < MaxSectors && u->WarpTable[sectors + 1].Warp[1] != 0) ++sectors;
    while (ports < sectors && u->PortTable[ports + 1].PortClass != 0) ++ports;
    EXPECT_GE(sectors, 1000);
    EXPECT_LT(sectors, MaxSectors);
    EXPECT_GE(ports, sectors - 1);
    EXPECT_EQ(u->SpaceLaneTable[1][1], 20);
    Workspace whole;
    ASSERT_TRUE(whole.Open((session.Dir() / "game.crv").string()));
    whole.SetCurrentSector(7);
    const std::string part = testing::LinesRead(sectors, ports);
    CaptureReader partLines(part);
    testing::RecordedImportEvents events;
    whole.Import(partLines, events);
    EXPECT_TRUE(EncodeDataFile(whole.u) == kept);

    ASSERT_TRUE(session.Restart("game"));
    ASSERT_TRUE(session.WaitFor("Open game.crv.save instead?")) << session.Capture();
    EXPECT_NE(session.Capture().find("game.crv.save holds changes to game.crv that were not saved.\n"
                                     "The import of big.cap was cut short; what was read before is in it."),
              std::string::npos)
        << session.Capture();
}

INSTANTIATE_TEST_SUITE_P(Signals, ImportCutShort,
                         ::testing::Values(CutShortCase{"HangUp", SIGHUP}, CutShortCase{"Terminate", SIGTERM}),
                         [](const auto& test) { return std::string(test.param.name); });

struct StalledPipeCase {
    const char* name;
    int signal;
};

class SignalWhileAPipeStalls : public Work, public ::testing::WithParamInterface<StalledPipeCase> {
protected:
    // The warps of sector s in a data file of the session; empty when it cannot be read.
    std::vector<int> WarpsInFile(const std::string& name, int s) {
        std::string text = session.ReadFile(name);
        std::vector<uint8_t> bytes(text.begin(), text.end());
        auto u = std::make_unique<Universe>();
        std::vector<int> warps;
        if (!DecodeDataFile(bytes, *u)) return warps;
        for (int k = 1; k <= MaxWarps; ++k)
            if (int w = u->WarpTable[s].Warp[k]; w != 0) warps.push_back(w);
        return warps;
    }
};

// A pipe that gives a line and a half and then stalls, its writer still there: the import waits
// for it, and a SIGTERM or SIGHUP still ends it, cut short, and then the program. The work is kept
// in the recovery file: the whole line read, and not the half of one.
TEST_P(SignalWhileAPipeStalls, EndsTheProgramWithTheWholeLinesKept) {
    StartOnMainScreen();   // sector s warps to s + 1
    const fs::path pipe = session.Dir() / "live.cap";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int pid = session.ProgramPid();
    session.Type("I");
    ASSERT_TRUE(session.WaitFor("What is the name of the files to be imported?")) << session.Capture();
    session.Type("live.cap");
    session.Press("Enter");
    const int writer = OpenForWriting(pipe);
    ASSERT_GE(writer, 0) << session.Capture();
    const std::string sent = "   3    5    7\r\n   4    9";
    ASSERT_EQ(::write(writer, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    // The import has taken every byte and waits for more.
    int unread = 1;
    testing::PollUntil([&] { return ::ioctl(writer, FIONREAD, &unread) == 0 && unread == 0 && session.ProgramWaits(); });
    ASSERT_EQ(unread, 0);
    kill(pid, GetParam().signal);
    EXPECT_TRUE(session.WaitFor("exit=" + std::to_string(128 + GetParam().signal))) << session.Capture();
    EXPECT_NE(session.Capture().find("corvane: the unsaved changes were saved in game.crv.save\n"
                                     "corvane: The import of live.cap was cut short; what was read before is in it."),
              std::string::npos)
        << session.Capture();
    ::close(writer);
    if (pid > 0 && !WaitForExit(pid, 0ms)) kill(pid, SIGKILL);
    EXPECT_EQ(WarpsInFile("game.crv.save", 3), (std::vector<int>{5, 7}));
    EXPECT_EQ(WarpsInFile("game.crv.save", 4), (std::vector<int>{5}));
    EXPECT_EQ(WarpsInFile("game.crv", 3), (std::vector<int>{4}));   // the data file itself is as it was
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileAPipeStalls,
                         ::testing::Values(StalledPipeCase{"Terminate", SIGTERM}, StalledPipeCase{"HangUp", SIGHUP}),
                         [](const auto& test) { return std::string(test.param.name); });

struct BadInputCase {
    const char* name;
    const char* locale;
    std::string bytes;
};

class BadInputAtTheMainMenu : public EndToEnd, public ::testing::WithParamInterface<BadInputCase> {};

// A byte that is not UTF-8, or a string a terminal sends, is no key, and the key after it works.
TEST_P(BadInputAtTheMainMenu, LosesNoLaterKeyAndRunsNothing) {
    session.SetLocale(GetParam().locale);
    StartOnMainScreen();
    session.SendBytes(GetParam().bytes);
    session.Type("O");
    ASSERT_TRUE(session.WaitFor("Total number of sectors: 20")) << session.Capture();
    EXPECT_EQ(session.Capture().find("Enemy Fighter Scan."), std::string::npos);
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, BadInputAtTheMainMenu,
    ::testing::Values(BadInputCase{"InvalidByteUtf8", "C.UTF-8", "\xff"},
                      BadInputCase{"InvalidByteC", "C", "\xff"},
                      BadInputCase{"BrokenCharacterUtf8", "C.UTF-8", "\xe2\x95"},
                      BadInputCase{"OscWithBel", "C.UTF-8", "\x1b]0;L\x07"},
                      BadInputCase{"OscWithSt", "C", "\x1b]2;Locate Quit\x1b\\"},
                      BadInputCase{"Dcs", "C.UTF-8", "\x1bP1$rLq\x1b\\"},
                      BadInputCase{"Apc", "C.UTF-8", "\x1b_Gi=1;L\x1b\\"},
                      BadInputCase{"Pm", "C.UTF-8", "\x1b^L\x1b\\"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EndToEnd, KeyDStartsTheCommandInterpreterOnAClearScreen) {
    session.SetPrelude("echo before-corvane\n");
    StartOnMainScreen();
    session.Type("D");
    ASSERT_TRUE(session.WaitFor("$")) << session.Capture();
    std::string shown = session.Capture();
    EXPECT_EQ(shown.find("before-corvane"), std::string::npos) << shown;
    session.Type("exit");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
}

struct RefusedCase {
    const char* term;
    const char* message;
    const char* terminfo = nullptr;  // the source of a terminfo entry of the test's own
};

class RefusedTerminal : public EndToEnd, public ::testing::WithParamInterface<RefusedCase> {};

// One line, exit code 1, and nothing else: no sanitizer report about the terminal library either.
TEST_P(RefusedTerminal, SaysWhyInOneLine) {
    WriteDataFile("game.crv");
    if (GetParam().terminfo != nullptr) {
        std::ofstream(session.Dir() / "entry.src") << GetParam().terminfo;
        const std::string compiled = (session.Dir() / "terminfo").string();
        ASSERT_EQ(RunCommand({"tic", "-o", compiled, (session.Dir() / "entry.src").string()}).status, 0);
        session.SetPrelude("export TERMINFO='" + compiled + "'\n");
    }
    ASSERT_TRUE(session.Start("game", GetParam().term));
    ASSERT_TRUE(session.WaitFor("exit=1")) << session.Capture();
    // The pane wraps the line at 80 columns.
    std::string shown;
    for (const std::string& row : session.Rows()) shown += row.size() == 80 ? row : row + "\n";
    EXPECT_EQ(shown.substr(0, shown.find("exit=1")), std::string(GetParam().message) + "\n") << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, RefusedTerminal,
    ::testing::Values(
        RefusedCase{"dumb",
                    "corvane: the terminal type \"dumb\" cannot move the cursor; set TERM to the terminal's type, e.g. xterm-256color."},
        RefusedCase{"nocup",
                    "corvane: the terminal type \"nocup\" cannot move the cursor; set TERM to the terminal's type, e.g. xterm-256color.",
                    "nocup|a terminal without cursor addressing,\n\tam, cols#80, lines#25,\n\tbel=^G, cr=\\r, clear=\\E[H\\E[2J, cud1=\\n, ind=\\n,\n"},
        RefusedCase{"nosuchterminal", "corvane: cannot use the terminal type \"nosuchterminal\"; set TERM to a known type."}),
    [](const auto& test) { return std::string(test.param.term); });

// A terminal that does what ESC [ 8 ; rows ; columns t asks, on a pseudo-terminal of our own: the
// program, started at 80 x 24, asks for 25 rows and goes on without the enlarge request.
TEST(ResizeRequest, ATerminalThatResizesOnRequestNeverShowsTheEnlargeRequest) {
    std::string pattern = (fs::temp_directory_path() / "corvane-resize-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    {
        auto u = std::make_unique<Universe>();
        u->SectorCount = 20;
        u->FileTitle = "Resize";
        std::vector<uint8_t> bytes = EncodeDataFile(*u);
        std::ofstream out(dir / "game.crv", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(CORVANE_BINARY, "corvane", "game", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string output;
    bool resized = false, asked = false;
    auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until && output.find("What was the last sector") == std::string::npos) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[4096];
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
        if (!resized && output.find("\x1b[8;25;80t") != std::string::npos) {
            asked = true;
            size.ws_row = 25;
            ioctl(master, TIOCSWINSZ, &size);  // the terminal obeys; the program gets SIGWINCH
            resized = true;
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    EXPECT_TRUE(asked) << output;
    EXPECT_NE(output.find("What was the last sector"), std::string::npos) << output;
    EXPECT_EQ(output.find("Please enlarge"), std::string::npos) << output;
}

// Two programs on one data file. The holder here is `corvane import --follow`, ended however the
// test ends.
class HeldFile : public EndToEnd {
protected:
    void TearDown() override {
        if (holder_ <= 0) return;
        kill(holder_, SIGKILL);
        waitpid(holder_, nullptr, 0);
    }
    // Starts the holder on game.crv and waits, at most 20 seconds, until it says it follows.
    pid_t StartHolder() {
        std::ofstream(session.Dir() / "game.cap").flush();
        const fs::path out = session.Dir() / "holder.out";
        holder_ = testing::SpawnWithOutput({CORVANE_BINARY, "import", "--follow", (session.Dir() / "game.crv").string(),
                                            (session.Dir() / "game.cap").string()},
                                           testing::EnvironmentWithout({}, {}), out, O_CREAT | O_TRUNC);
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            if (session.ReadFile("holder.out").starts_with("Following ")) return holder_;
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "the holder never started: " << session.ReadFile("holder.out");
        return -1;
    }
    // The row of the pane that starts with text, empty when none does.
    std::string RowStartingWith(const std::string& text) {
        for (const std::string& row : session.Rows())
            if (row.starts_with(text)) return row;
        return {};
    }

    pid_t holder_ = -1;
};

// The second one is told who holds the file and opens it read-only; key F says why it saves nothing.
TEST_F(HeldFile, ASecondProgramOpensItReadOnlyAndSavesNothing) {
    WriteDataFile("game.crv");
    const pid_t holder = StartHolder();
    ASSERT_GT(holder, 0);
    const std::string before = session.ReadFile("game.crv");
    ASSERT_TRUE(session.Start("game"));
    ASSERT_TRUE(session.WaitFor("Open it read-only? (Y/N)")) << session.Capture();
    const std::string pid = std::to_string(holder);
    const std::string told = RowStartingWith("game.crv is in use by corvane import --follow (pid " + pid + ", since ");
    EXPECT_TRUE(told.ends_with(").")) << session.Capture();
    session.Type("y");
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("7");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    session.Type("F");
    ASSERT_TRUE(session.WaitFor("Enter another name to save it under, blank for none:")) << session.Capture();
    EXPECT_NE(RowStartingWith("game.crv is in use by another Corvane (pid " + pid + "); this copy is read-only."), "")
        << session.Capture();
    session.Press("Enter");
    session.Type("Q");
    ASSERT_TRUE(session.WaitFor("exit=0")) << session.Capture();
    EXPECT_EQ(session.ReadFile("game.crv"), before);
}

// Following a capture, the screens are named so to the next program.
TEST_F(HeldFile, TheScreensFollowingACaptureAreNamedSo) {
    WriteDataFile("game.crv");
    std::ofstream(session.Dir() / "game.cap").flush();
    ASSERT_TRUE(session.Start("--follow game.cap game"));
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    session.Type("7");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("(Q)uit")) << session.Capture();
    const std::string data = (session.Dir() / "game.crv").string();
    CommandResult refused = RunCommand({CORVANE_BINARY, "import", data, (session.Dir() / "game.cap").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output.rfind("corvane: " + data + " is in use by corvane --follow (pid " +
                                       std::to_string(session.ProgramPid()) + ", since ",
                                   0),
              0u)
        << refused.output;
}

// The screens hold their file: `corvane import` on it is refused in one line. Killed with kill -9,
// the program can release nothing itself, and yet the next import and the next start go on.
TEST_F(HeldFile, AnImportIsRefusedWhileTheScreensHoldTheFileAndNotOnceTheyAreKilled) {
    StartOnMainScreen();
    std::ofstream(session.Dir() / "cim.cap") << "   1    2    3\r\n   2    1\r\n";
    const std::string before = session.ReadFile("game.crv");
    const std::string data = (session.Dir() / "game.crv").string(), capture = (session.Dir() / "cim.cap").string();
    const int pid = session.ProgramPid();
    CommandResult refused = RunCommand({CORVANE_BINARY, "import", data, capture});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output.rfind("corvane: " + data + " is in use by corvane (pid " + std::to_string(pid) + ", since ", 0),
              0u)
        << refused.output;
    EXPECT_TRUE(refused.output.ends_with(").\n") && std::count(refused.output.begin(), refused.output.end(), '\n') == 1)
        << refused.output;
    EXPECT_EQ(session.ReadFile("game.crv"), before);

    kill(pid, SIGKILL);
    ASSERT_TRUE(session.WaitFor("exit=137")) << session.Capture();
    EXPECT_TRUE(fs::exists(session.Dir() / "game.crv.lock"));   // left behind, holding nothing
    CommandResult imported = RunCommand({CORVANE_BINARY, "import", data, capture});
    EXPECT_EQ(imported.status, 0) << imported.output;
    EXPECT_EQ(imported.output, capture + ": 2 sectors, 0 ports, 0 deployments, 0 planets read\n");
    ASSERT_TRUE(session.Restart("game"));
    ASSERT_TRUE(session.WaitFor("What was the last sector that you were in?")) << session.Capture();
    EXPECT_EQ(session.Capture().find("is open in another"), std::string::npos) << session.Capture();
}

}  // namespace
}  // namespace corvane
