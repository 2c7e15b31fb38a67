// The program on a pseudo-terminal whose other end is this test, playing a terminal that answers
// the graphics query as kitty, as a sixel terminal, or too late. The bytes the program writes are
// checked: the picture's protocol and size, its removal, and that no answer ever became a key.

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "console_harness.h"
#include "core/data_file.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view Query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[c";

// The text of what a program wrote, without its control sequences (the curses output puts one
// between every two characters it echoes).
std::string PlainText(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x1b') {
            if (static_cast<unsigned char>(bytes[i]) >= 32) text += bytes[i];
            continue;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
        } else if (i + 1 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
            i += 2;
        } else {
            ++i;
        }
    }
    return text;
}

class FakeTerminal {
public:
    // The program's locale and terminal type: in a locale without UTF-8, or on a terminal whose
    // font lacks braille, it cannot draw the maps in text cells either.
    std::string locale = "C.UTF-8";
    std::string type = "xterm";

    // Cells of 10 x 20 pixels, as the kernel tells the program unless told not to.
    bool Start(const fs::path& dir, const std::string& graphicsSetting, int columns = 80, int rows = 25,
               bool pixels = true) {
        struct winsize size {};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_xpixel = static_cast<unsigned short>(pixels ? columns * 10 : 0);
        size.ws_ypixel = static_cast<unsigned short>(pixels ? rows * 20 : 0);
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            setenv("TERM", type.c_str(), 1);
            setenv("LANG", locale.c_str(), 1);
            if (graphicsSetting.empty())
                unsetenv("CORVANE_GRAPHICS");
            else
                setenv("CORVANE_GRAPHICS", graphicsSetting.c_str(), 1);
            execl(CORVANE_BINARY, CORVANE_BINARY, "game", static_cast<char*>(nullptr));
            _exit(127);
        }
        return true;
    }

    ~FakeTerminal() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    // Reads what the program writes until text appears after the mark; false after the limit.
    bool WaitFor(std::string_view text, std::chrono::milliseconds limit = 20s) {
        auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (output_.find(text, mark_) != std::string::npos) {
                mark_ = output_.find(text, mark_) + text.size();
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            ReadFor(std::min(left, std::chrono::milliseconds(20)));
        }
    }

    // Everything the program writes in the next while.
    void ReadFor(std::chrono::milliseconds time) {
        auto until = std::chrono::steady_clock::now() + time;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            struct pollfd ready {master_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[65536];
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    void Resize(int columns, int rows, int pixelWidth, int pixelHeight) {
        struct winsize size {};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_xpixel = static_cast<unsigned short>(pixelWidth);
        size.ws_ypixel = static_cast<unsigned short>(pixelHeight);
        if (ioctl(master_, TIOCSWINSZ, &size) != 0) ADD_FAILURE() << "TIOCSWINSZ";
    }

    void Send(std::string_view bytes) {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ADD_FAILURE() << "write";
    }

    // Sends bytes and waits until the program has read as many more, by the kernel's count of what
    // it read; where the kernel keeps no count, only sends. False after the limit.
    bool SendAndWaitUntilRead(std::string_view bytes, std::chrono::milliseconds limit = 20s) {
        const long long before = BytesRead();
        Send(bytes);
        if (before < 0) return true;
        auto until = std::chrono::steady_clock::now() + limit;
        while (BytesRead() < before + static_cast<long long>(bytes.size())) {
            if (std::chrono::steady_clock::now() >= until) return false;
            ReadFor(20ms);
        }
        return true;
    }

    // What was written since the last text waited for.
    std::string Since(std::size_t from) const { return output_.substr(from); }
    std::size_t Mark() const { return mark_; }

    bool Ended(std::chrono::milliseconds limit = 20s) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            ReadFor(20ms);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
        }
        return false;
    }

private:
    long long BytesRead() const {
        std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
        std::string key;
        long long value = 0;
        while (io >> key >> value)
            if (key == "rchar:") return value;
        return -1;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
    std::size_t mark_ = 0;
};

class PtyGraphics : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "corvane-pty-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        auto u = std::make_unique<Universe>();
        u->SectorCount = 20;
        u->FileTitle = "Pty Universe";
        for (int s = 1; s < 20; ++s) testing::SetWarps(*u, s, {s + 1});
        std::vector<uint8_t> bytes = EncodeDataFile(*u);
        std::ofstream(dir_ / "game.crv", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Up to the point where the first sector map asks the terminal what it can show.
    void AskForAMap(const std::string& graphicsSetting = "", int columns = 80, int rows = 25, bool pixels = true) {
        ASSERT_TRUE(term.Start(dir_, graphicsSetting, columns, rows, pixels));
        ASSERT_TRUE(term.WaitFor("last sector"));
        term.Send("7\r");
        ASSERT_TRUE(term.WaitFor("(S)ector Menu"));
        term.Send("S");
        ASSERT_TRUE(term.WaitFor("Sector Maps"));
        term.Send("S");
        ASSERT_TRUE(term.WaitFor("center the map?"));
        term.Send("7\r");
        ASSERT_TRUE(term.WaitFor("displayed?"));
        term.Send("2\r");
        ASSERT_TRUE(term.WaitFor(Query));
    }

    void Leave() {
        term.Send("QQ");
        EXPECT_TRUE(term.Ended());
    }

    fs::path dir_;
    FakeTerminal term;
};

TEST_F(PtyGraphics, AKittyTerminalGetsRgbChunksRefittedToANewWindowAndDeletedAfterEnter) {
    AskForAMap();
    term.Send("\x1b_Gi=31;OK\x1b\\\x1b[?62;22c");
    // 640 x 480 fills 64 x 24 cells of 10 x 20 pixels exactly; centred from column 9.
    ASSERT_TRUE(term.WaitFor("\x1b[1;9H\x1b_Ga=T,f=24,s=640,v=480,c=64,r=24,q=2,m=1;"));
    ASSERT_TRUE(term.WaitFor("\x1b_Gm=0;"));
    ASSERT_TRUE(term.WaitFor("\x1b\\"));
    const std::size_t shown = term.Mark();
    // A larger window: the picture is taken off once, not before, and fitted again, 780 x 580
    // from column 12.
    term.Resize(100, 30, 1000, 600);
    const std::string refitted = "\x1b[1;12H\x1b_Ga=T,f=24,s=780,v=580,c=78,r=29,q=2,m=1;";
    ASSERT_TRUE(term.WaitFor(refitted));
    const std::string between = term.Since(shown).substr(0, term.Mark() - shown - refitted.size());
    EXPECT_EQ(between.find("\x1b_Ga=d\x1b\\"), between.rfind("\x1b_Ga=d\x1b\\")) << "removed twice";
    EXPECT_NE(between.find("\x1b_Ga=d\x1b\\"), std::string::npos) << "not removed before it was fitted again";
    ASSERT_TRUE(term.WaitFor("\x1b_Gm=0;"));
    term.Send("x\r");
    ASSERT_TRUE(term.WaitFor("\x1b_Ga=d\x1b\\"));
    ASSERT_TRUE(term.WaitFor("Sector Maps"));
    Leave();
}

// Ctrl-L clears the terminal and writes every row of the screen again, top to bottom; the program
// takes no key from it. Over a map, the picture is sent again.
TEST_F(PtyGraphics, CtrlLRedrawsTheWholeScreen) {
    ASSERT_TRUE(term.Start(dir_, "none"));
    ASSERT_TRUE(term.WaitFor("last sector"));
    term.Send("7\r");
    ASSERT_TRUE(term.WaitFor("Written by the Corvane authors"));
    const std::size_t before = term.Mark();
    term.Send("\x0c");
    ASSERT_TRUE(term.WaitFor("Written by the Corvane authors"));
    const std::string redraw = term.Since(before);
    const std::size_t clear = redraw.find("\x1b[2J");
    ASSERT_NE(clear, std::string::npos) << "no clear of the terminal";
    const std::string text = PlainText(redraw.substr(clear));
    const char* rows[] = {
        "Corvane Version 0.95", "Pty Universe", "File Functions", "Statistical Functions",
        "(I)mport Data from Capture", "(B)ase Sector (   7)", "(E)xport Data to text file", "(O)verall Information",
        "(F)ile Data to disk", "(T)W Libraries", "(N)ew Corvane File", "Displays", "Sub Menus",
        "(C)omplete Sector Display", "(G)enesis Menu", "(M)odify Data", "(P)ort Menu", "(L)ocate Enemy",
        "(S)ector Menu", "(Q)uit", "Class 0 ports are in:", "Corvane", "Stargate Alpha is in:",
        "Written by the Corvane authors",
    };
    // In their order on the screen; the blanks inside a row may be sent as cursor moves.
    std::size_t at = 0;
    for (std::string_view row : rows) {
        std::size_t word = 0;
        while (word < row.size()) {
            std::size_t end = row.find(' ', word);
            if (end == std::string_view::npos) end = row.size();
            if (end > word) {
                const std::size_t found = text.find(row.substr(word, end - word), at);
                ASSERT_NE(found, std::string::npos) << "\"" << row << "\" not drawn again:\n" << text;
                at = found + (end - word);
            }
            word = end + 1;
        }
    }
    Leave();
}

TEST_F(PtyGraphics, CtrlLSendsTheMapAgain) {
    AskForAMap();
    term.Send("\x1b_Gi=31;OK\x1b\\\x1b[?62;22c");
    ASSERT_TRUE(term.WaitFor("\x1b_Ga=T,"));
    ASSERT_TRUE(term.WaitFor("\x1b_Gm=0;"));
    term.Send("\x0c");
    ASSERT_TRUE(term.WaitFor("\x1b_Ga=d\x1b\\"));
    ASSERT_TRUE(term.WaitFor("\x1b_Ga=T,f=24,s=640,v=480,c=64,r=24,q=2,m=1;"));
    ASSERT_TRUE(term.WaitFor("\x1b_Gm=0;"));
    term.Send("\r");
    ASSERT_TRUE(term.WaitFor("Sector Maps"));
    Leave();
}

struct SixelCase {
    const char* name;
    const char* setting;
    int columns, rows;
    bool kernelTellsPixels;  // else only the answer to ESC [ 14 t does
    const char* raster;      // the picture's size as the sixel data states it
};

void PrintTo(const SixelCase& c, std::ostream* os) { *os << c.name; }

class PtySixel : public PtyGraphics, public ::testing::WithParamInterface<SixelCase> {};

TEST_P(PtySixel, ASixelTerminalGetsThePictureAtTheWindowsSize) {
    const SixelCase& c = GetParam();
    AskForAMap(c.setting, c.columns, c.rows, c.kernelTellsPixels);
    if (!c.kernelTellsPixels)
        term.Send("\x1b[4;" + std::to_string(c.rows * 20) + ";" + std::to_string(c.columns * 10) + "t");
    term.Send("\x1b[?63;1;2;4;6;9;15;22c");
    ASSERT_TRUE(term.WaitFor(std::string("\x1bPq\"1;1;") + GetParam().raster));
    ASSERT_TRUE(term.WaitFor("\x1b\\"));
    term.Send("\r");
    ASSERT_TRUE(term.WaitFor("\x1b[H\x1b[2J\x1b[?25h"));
    ASSERT_TRUE(term.WaitFor("(S)ector Map"));
    // The second map asks nothing: straight to the picture.
    std::size_t from = term.Mark();
    term.Send("S7\r2\r");
    ASSERT_TRUE(term.WaitFor("\x1bPq"));
    EXPECT_EQ(term.Since(from).find("\x1b[c"), std::string::npos);
    term.Send("\r");
    ASSERT_TRUE(term.WaitFor("(S)ector Map"));
    Leave();
}

INSTANTIATE_TEST_SUITE_P(Modes, PtySixel,
                         ::testing::Values(SixelCase{"Vga", "", 80, 25, true, "640;480"},
                                           SixelCase{"Ega", "ega", 80, 25, true, "800;437"},
                                           SixelCase{"SizeAnswered", "", 80, 25, false, "640;480"},
                                           // xterm shows nothing larger than 1000 pixels a side.
                                           SixelCase{"LargeWindow", "", 180, 55, true, "1000;750"}),
                         [](const auto& test) { return std::string(test.param.name); });

// An answer that comes after the wait has given up still never reaches the menu as keys; keys
// typed while the terminal was asked are kept, in their order. (In a locale without UTF-8, so
// that no text map stands in for the pictures.)
TEST_F(PtyGraphics, ALateAnswerIsNotTakenForKeys) {
    term.locale = "C";
    AskForAMap();
    term.Send("ab");
    ASSERT_TRUE(term.WaitFor("Cannot Detect a Graphics Card."));
    ASSERT_TRUE(term.WaitFor("Press [ENTER] to continue."));
    std::size_t from = term.Mark();
    // The answer arrives on its own, while the program waits at the prompt.
    ASSERT_TRUE(term.SendAndWaitUntilRead("\x1b_Gi=31;OK\x1b\\\x1b[4;500;800t\x1b[?62;4c"));
    // The menu again, now without the maps: S asks nothing, and E opens its screen. The menu
    // redraws only blanks, so nothing shows it is there; keys typed ahead wait for it.
    term.Send("y\rSE");
    ASSERT_TRUE(term.WaitFor("Ether Probe"));
    const std::string after = PlainText(term.Since(from));
    // Only the typed keys were echoed after the prompt.
    EXPECT_TRUE(after.starts_with("aby")) << after;
    for (const char* leaked : {"Gi=31", "OK", "500", "center the map"})
        EXPECT_EQ(after.find(leaked), std::string::npos) << "\"" << leaked << "\" was written: " << after;
    term.Send("\r");
    Leave();
}

TEST_F(PtyGraphics, GraphicsSwitchedOffAsksTheTerminalNothing) {
    ASSERT_TRUE(term.Start(dir_, "none"));
    ASSERT_TRUE(term.WaitFor("last sector"));
    term.Send("7\rSS7\r2\r");
    ASSERT_TRUE(term.WaitFor("Cannot Detect a Graphics Card."));
    EXPECT_EQ(term.Since(0).find("\x1b[c"), std::string::npos);
    term.Send("\rE");
    ASSERT_TRUE(term.WaitFor("Ether Probe"));
    term.Send("\r");
    Leave();
}

// Whether bytes hold a braille character (U+2800..U+28FF: E2 A0..A3 in UTF-8).
bool HasBraille(const std::string& bytes) {
    for (std::size_t at = bytes.find('\xe2'); at != std::string::npos && at + 2 < bytes.size(); at = bytes.find('\xe2', at + 1))
        if (static_cast<unsigned char>(bytes[at + 1]) >= 0xA0 && static_cast<unsigned char>(bytes[at + 1]) <= 0xA3) return true;
    return false;
}

// A terminal that answers no picture query: the maps come in text cells where its locale and
// type show braille; on the Linux console they are off, as without any graphics.
TEST_F(PtyGraphics, WithoutPicturesTheTextMapOrOnTheLinuxConsoleNoMap) {
    for (const char* type : {"xterm", "linux"}) {
        FakeTerminal terminal;
        terminal.type = type;
        ASSERT_TRUE(terminal.Start(dir_, ""));
        ASSERT_TRUE(terminal.WaitFor("last sector"));
        terminal.Send("7\rSS7\r2\r");
        ASSERT_TRUE(terminal.WaitFor(Query));
        if (type == std::string("linux")) {
            ASSERT_TRUE(terminal.WaitFor("Cannot Detect a Graphics Card.")) << type;
            // The maps are off: S asks nothing, and E opens its own screen.
            terminal.Send("\rSE");
            ASSERT_TRUE(terminal.WaitFor("Ether Probe")) << type;
            terminal.Send("\r");
        } else {
            ASSERT_TRUE(terminal.WaitFor("Press [ENTER] to continue")) << type;
            const std::string map = terminal.Since(0);
            // The braille of the warp lines, and sector 7 a dead end between guillemets.
            EXPECT_TRUE(HasBraille(map));
            EXPECT_NE(map.find("\xc2\xab"), std::string::npos);
            terminal.Send("\r");
            ASSERT_TRUE(terminal.WaitFor("Sector Maps")) << type;
        }
        terminal.Send("QQ");
        EXPECT_TRUE(terminal.Ended()) << type;
    }
}

TEST_F(PtyGraphics, TextAskedForDrawsTheTextMapWithoutAskingForPictures) {
    ASSERT_TRUE(term.Start(dir_, "text"));
    ASSERT_TRUE(term.WaitFor("last sector"));
    term.Send("7\rSS7\r2\r");
    ASSERT_TRUE(term.WaitFor("Press [ENTER] to continue"));
    EXPECT_EQ(term.Since(0).find("\x1b[c"), std::string::npos);
    EXPECT_TRUE(HasBraille(term.Since(0)));
    term.Send("\r");
    ASSERT_TRUE(term.WaitFor("Sector Maps"));
    Leave();
}

}  // namespace
}  // namespace corvane
