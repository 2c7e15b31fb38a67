// The maps in real terminals with pixel graphics, on a private Xvfb display: xterm as a VT340
// (sixel) and kitty (its own protocol). The test types at the window, takes screenshots with xwd
// and compares them with the picture the program draws, pixel by pixel; after ENTER the Sector
// Functions menu must be back exactly as it was. The program runs under script(1), whose record
// of the output tells the test when a screen is there. The terminals are asked for 80 x 25 cells
// in whatever font they have; the grid they made is read from the program's pseudo-terminal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console_harness.h"
#include "e2e_process.h"
#include "core/data_file.h"
#include "home/startup_screen.h"
#include "platform/picture_encoders.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path == nullptr ? "/usr/bin:/bin" : path;
    std::size_t from = 0;
    while (from <= dirs.size()) {
        std::size_t colon = dirs.find(':', from);
        std::string dir = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return false;
}

// Starts a program without a shell, its output appended to a file; extraFd, if not -1, becomes its fd 3.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv, const fs::path& output,
            int extraFd = -1) {
    return testing::SpawnWithOutput(std::move(args), testing::EnvironmentWithout({"DISPLAY=", "CORVANE_GRAPHICS="}, extraEnv),
                                    output, O_CREAT | O_APPEND, extraFd);
}

// Runs a program to its end, bounded by timeout(1); true if it succeeded.
bool RunToEnd(std::vector<std::string> args, const std::vector<std::string>& env, const fs::path& output) {
    args.insert(args.begin(), {"timeout", "20"});
    pid_t pid = Spawn(args, env, output);
    if (pid < 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A screenshot: xwd's format, a big-endian header, then the pixels (24 bits of colour).
struct Shot {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const Shot& other) const {
        if (width != other.width || height != other.height) return false;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i].r != other.pixels[i].r || pixels[i].g != other.pixels[i].g || pixels[i].b != other.pixels[i].b)
                return false;
        return true;
    }
};

bool ParseXwd(const std::string& data, Shot& shot) {
    auto field = [&](int index) -> uint32_t {
        std::size_t at = static_cast<std::size_t>(index) * 4;
        if (at + 4 > data.size()) return 0;
        return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8 |
               static_cast<unsigned char>(data[at + 3]);
    };
    const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                   bitsPerPixel = field(11), bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                   blueMask = field(16), colours = field(19);
    if (field(1) != 7 || (bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0) return false;
    // Lines may be longer than their pixels need.
    const uint32_t bytesPerPixel = bitsPerPixel / 8;
    if (bytesPerLine < bytesPerPixel * width) return false;
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    if (data.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return false;
    auto channel = [](uint32_t value, uint32_t mask) {
        if (mask == 0) return uint8_t{0};
        int shift = 0;
        while (!(mask & 1)) mask >>= 1, ++shift;
        return static_cast<uint8_t>(((value >> shift) & mask) * 255 / mask);
    };
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.pixels.resize(static_cast<std::size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p =
                reinterpret_cast<const unsigned char*>(data.data()) + start + y * bytesPerLine + x * bytesPerPixel;
            uint32_t v = 0;
            for (uint32_t i = 0; i < bytesPerPixel; ++i)
                v |= static_cast<uint32_t>(p[byteOrder == 0 ? i : bytesPerPixel - 1 - i]) << (8 * i);
            shot.pixels[y * width + x] = {channel(v, redMask), channel(v, greenMask), channel(v, blueMask)};
        }
    }
    return true;
}

// Sixel colours are percentages: a channel comes back within 1% of 255.
bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

constexpr int MapCentre = 7;
constexpr int MapDistance = 2;

// A small universe of a chain, so a sector map has lines and discs of several colours to show.
std::unique_ptr<Universe> MapUniverse() {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 20;
    u->FileTitle = "Xterm Universe";
    for (int s = 1; s < 20; ++s) testing::SetWarps(*u, s, {s + 1, s > 1 ? s - 1 : 20});
    // Ports of several classes: their discs are filled in as many colours.
    for (int s = 5; s <= 9; ++s) u->PortTable[s].PortClass = static_cast<uint8_t>(s - 4);
    return u;
}

struct TerminalCase {
    const char* name;
    const char* terminal;  // the program, also the window's class
    int adapter;
    const char* setting;   // CORVANE_GRAPHICS
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

// Room for 80 x 25 cells of up to 16 x 40 pixels.
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;
constexpr int ColumnsAsked = 80;
constexpr int RowsAsked = 25;

// The terminal's command line: 80 x 25 cells with no border, padding or scroll bar, so the text
// area is the window. Both are sized in cells, so their font decides only the cell's pixels.
std::vector<std::string> TerminalCommand(const std::string& terminal, const fs::path& script) {
    const std::string columns = std::to_string(ColumnsAsked), rows = std::to_string(RowsAsked);
    if (terminal == "kitty")
        return {"kitty", "--config", "NONE", "-o", "font_size=12", "-o", "initial_window_width=" + columns + "c",
                "-o", "initial_window_height=" + rows + "c", "-o", "remember_window_size=no", "-o",
                "window_padding_width=0", "-o", "placement_strategy=top-left", "-o", "cursor_blink_interval=0",
                "sh", script.string()};
    return {"xterm", "-ti", "vt340", "-fn", "10x20", "-geometry", columns + "x" + rows + "+0+0", "-b", "0", "-bw",
            "0", "+sb", "-e", "sh", script.string()};
}

// The grid of the pseudo-terminal the program runs on, as the terminal set it: cells and pixels.
bool ReadGrid(const fs::path& device, TerminalArea& area) {
    int fd = open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct winsize size {};
    const bool known = ioctl(fd, TIOCGWINSZ, &size) == 0;
    close(fd);
    area = {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
    return known && size.ws_col > 0 && size.ws_row > 0;
}

// The keys of the first kitty picture command in what the program wrote: "s=690,v=513,...".
int KittyKey(const std::string& log, const std::string& key) {
    std::size_t start = log.find("\x1b_Ga=T,");
    std::size_t end = log.find(';', start);
    if (start == std::string::npos || end == std::string::npos) return -1;
    const std::string keys = "," + log.substr(start + 3, end - start - 3);
    std::size_t at = keys.find("," + key + "=");
    return at == std::string::npos ? -1 : std::atoi(keys.c_str() + at + key.size() + 2);
}

// The geometry xdotool reports, as KEY=value lines.
int GeometryValue(const std::string& geometry, const std::string& key) {
    std::size_t at = ("\n" + geometry).find("\n" + key + "=");
    return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + key.size() + 1);
}

class PixelTerminal : public ::testing::TestWithParam<TerminalCase> {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", GetParam().terminal, "xdotool", "xwd", "script"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed: this test needs the Debian packages xvfb, xterm, "
                             << "kitty, libgl1-mesa-dri, xdotool, x11-apps and bsdutils (make test installs them)";
        std::string pattern = (fs::temp_directory_path() / "corvane-pixels-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        StartDisplay();
    }

    void TearDown() override {
        Stop(terminal_);
        Stop(xvfb_);
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }

    void StartDisplay() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string screen = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
        xvfb_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"}, {},
                      dir_ / "xvfb.log", fds[1]);
        close(fds[1]);
        ASSERT_GT(xvfb_, 0);
        std::string number;
        struct pollfd ready {fds[0], POLLIN, 0};
        while (poll(&ready, 1, 30000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << ReadFile(dir_ / "xvfb.log");
        display_ = "DISPLAY=:" + number;
    }

    // The picture the program draws for the same keys, from a scripted run of the same start-up.
    Surface ExpectedPicture(int adapter) {
        fs::path before = fs::current_path();
        fs::current_path(dir_);
        testing::TestApp t("7\rSS" + std::to_string(MapCentre) + "\r" + std::to_string(MapDistance) + "\r\rQQ");
        t.console.SetGraphicsAdapter(adapter);
        RunCorvane(*t, {"game"});
        fs::current_path(before);
        EXPECT_TRUE(t.console.LastPicture().has_value());
        return t.console.LastPicture().value_or(Surface(1, 1));
    }

    bool TakeShot(Shot& shot) {
        fs::path file = dir_ / "shot.xwd";
        std::error_code ignored;
        fs::remove(file, ignored);
        if (!RunToEnd({"xwd", "-root", "-silent", "-out", file.string()}, {display_}, dir_ / "tools.log")) return false;
        return ParseXwd(ReadFile(file), shot);
    }

    // A screenshot of a whole frame: the program, the terminal and the display all waited, and
    // then two screenshots, one after the other, were the same.
    bool SteadyShot(Shot& shot) {
        Shot previous;
        bool waitedBefore = false;
        return WaitUntil([&] {
            const bool waits = testing::ProcessWaits(ProgramPid()) && testing::ProcessWaits(terminal_) &&
                               testing::ProcessWaits(xvfb_);
            if (!TakeShot(shot)) return false;
            const bool whole = waitedBefore && shot == previous;
            previous = shot;
            waitedBefore = waits;
            return whole;
        });
    }

    // The program's pid, once its start-up wrote it.
    pid_t ProgramPid() { return static_cast<pid_t>(std::atoi(ReadFile(dir_ / "program.pid").c_str())); }

    bool LogHas(const std::string& text) { return ReadFile(dir_ / "output.log").find(text) != std::string::npos; }

    void Keys(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        EXPECT_TRUE(RunToEnd(args, {display_}, dir_ / "tools.log")) << ReadFile(dir_ / "tools.log");
    }

    fs::path dir_;
    std::string display_;
    pid_t xvfb_ = -1, terminal_ = -1;
};

TEST_P(PixelTerminal, TheMapIsShownInItsColoursAndEnterBringsTheMenuBack) {
    const std::string terminal = GetParam().terminal;
    const bool kitty = terminal == "kitty";
    std::vector<uint8_t> bytes = EncodeDataFile(*MapUniverse());
    std::ofstream(dir_ / "game.crv", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    {
        // tty.txt names the pseudo-terminal the program runs on, so the test can read its grid.
        std::ofstream script(dir_ / "run.sh");
        script << "cd '" << dir_.string() << "'\n"
               << "export LANG=C.UTF-8 CORVANE_GRAPHICS=" << GetParam().setting << "\n"
               << "script -q -f -e -c \"tty > tty.txt && echo \\$\\$ > program.pid && exec '" << CORVANE_BINARY
               << "' game\" output.log\n"
               << "echo \"exit=$?\" > exit.txt\n"
               << "exec sleep 600\n";
    }
    const Surface expected = ExpectedPicture(GetParam().adapter);

    terminal_ = Spawn(TerminalCommand(terminal, dir_ / "run.sh"), {display_, "LIBGL_ALWAYS_SOFTWARE=1"},
                      dir_ / "terminal.out");
    ASSERT_GT(terminal_, 0);
    ASSERT_TRUE(WaitUntil([&] { return LogHas("last sector"); }, 60s)) << ReadFile(dir_ / "terminal.out");
    std::string device = ReadFile(dir_ / "tty.txt");
    device = device.substr(0, device.find('\n'));
    TerminalArea area;
    ASSERT_TRUE(ReadGrid(device, area)) << "no grid on \"" << device << "\"";
    if (area.columns != ColumnsAsked || area.rows != RowsAsked)
        FAIL() << terminal << " made " << area.columns << " x " << area.rows << " cells, " << ColumnsAsked << " x "
               << RowsAsked << " were asked";
    if (area.pixelWidth < area.columns || area.pixelHeight < area.rows)
        FAIL() << terminal << " did not tell the pixels of its " << area.columns << " x " << area.rows << " cells";
    const int cellWidth = area.pixelWidth / area.columns, cellHeight = area.pixelHeight / area.rows;

    fs::path windowFile = dir_ / "window.txt";
    ASSERT_TRUE(RunToEnd({"xdotool", "search", "--sync", "--class", terminal}, {display_}, windowFile));
    std::string window = ReadFile(windowFile);
    window = window.substr(0, window.find('\n'));
    Keys({"windowfocus", "--sync", window});
    fs::path geometryFile = dir_ / "geometry.txt";
    ASSERT_TRUE(RunToEnd({"xdotool", "getwindowgeometry", "--shell", window}, {display_}, geometryFile));
    const std::string geometry = ReadFile(geometryFile);
    // The text area starts at the window's corner: no border, no padding.
    const int windowX = GeometryValue(geometry, "X"), windowY = GeometryValue(geometry, "Y");
    ASSERT_TRUE(windowX >= 0 && windowY >= 0) << geometry;

    Keys({"type", "7"});
    Keys({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return LogHas("(S)ector Menu"); }));
    Keys({"type", "S"});
    ASSERT_TRUE(WaitUntil([&] { return LogHas("Sector Maps"); }));
    Shot menu;
    ASSERT_TRUE(SteadyShot(menu));

    Keys({"type", "S" + std::to_string(MapCentre)});
    Keys({"key", "Return"});
    Keys({"type", std::to_string(MapDistance)});
    Keys({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] {
        std::string log = ReadFile(dir_ / "output.log");
        std::size_t start = log.find(kitty ? "\x1b_Ga=T" : "\x1bP");
        return start != std::string::npos && log.find("\x1b\\", start) != std::string::npos;
    })) << "no picture was sent";

    // Where the program must put the picture on this grid. Kitty's picture is padded with black to
    // whole cells; a sixel picture is just the map.
    if (!kitty) area.maxPictureWidth = area.maxPictureHeight = SixelMaxSide;
    const PictureLayout layout = FitPicture(expected.Width(), expected.Height(), area);
    const std::vector<uint8_t> shown = ScalePicture(expected, layout.width, layout.height);
    const int blockWidth = kitty ? layout.columns * cellWidth : layout.width;
    const int blockHeight = kitty ? layout.rows * cellHeight : layout.height;
    const int left = windowX + (layout.column - 1) * cellWidth, top = windowY + (layout.row - 1) * cellHeight;
    ASSERT_TRUE(left + blockWidth <= ScreenWidth && top + blockHeight <= ScreenHeight)
        << "the picture's " << blockWidth << " x " << blockHeight << " pixels at " << left << "," << top
        << " do not fit the " << ScreenWidth << " x " << ScreenHeight << " screen";
    auto wrongPixels = [&](const Shot& map) {
        if (map.width < left + blockWidth || map.height < top + blockHeight) return blockWidth * blockHeight;
        int wrong = 0;
        for (int y = 0; y < blockHeight; ++y) {
            for (int x = 0; x < blockWidth; ++x) {
                const bool inside = x < layout.width && y < layout.height;
                const uint8_t index = inside ? shown[static_cast<std::size_t>(y * layout.width + x)] : 0;
                if (!Near(map.At(left + x, top + y), Palette16[index])) ++wrong;
            }
        }
        return wrong;
    };
    // The terminal may still be drawing: the screen is taken again until it shows the map, or the
    // limit passes.
    Shot map;
    int wrong = -1;
    WaitUntil([&] { return TakeShot(map) && (wrong = wrongPixels(map)) == 0; });
    EXPECT_EQ(wrong, 0) << "of " << blockWidth * blockHeight << " pixels wrong at " << left << "," << top << " ("
                        << layout.columns << " x " << layout.rows << " cells of " << cellWidth << " x " << cellHeight
                        << " from column " << layout.column << ")";
    // The map's own colours are in it: the lines, the rings and the discs of five classes.
    std::vector<int> colours(16, 0);
    for (uint8_t index : shown) ++colours[index];
    EXPECT_GE(std::count_if(colours.begin(), colours.end(), [](int n) { return n > 0; }), 7);
    if (kitty) {
        // A picture of other pixels than its cells hold would be scaled by the terminal.
        const std::string log = ReadFile(dir_ / "output.log");
        EXPECT_EQ(KittyKey(log, "s"), KittyKey(log, "c") * cellWidth) << "width, for cells " << cellWidth << " wide";
        EXPECT_EQ(KittyKey(log, "v"), KittyKey(log, "r") * cellHeight) << "height, for cells " << cellHeight << " high";
    }

    Keys({"key", "Return"});
    Shot after;
    EXPECT_TRUE(WaitUntil([&] { return TakeShot(after) && after == menu; }))
        << "the Sector Functions menu did not come back as it was";

    Keys({"type", "QQ"});
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(dir_ / "exit.txt") == "exit=0\n"; }));
}

// A default xterm of 80 x 24, which ignores the request to grow: the screens are whole all the
// same. The window's text is read back through xterm's own print action, bound to F12.
class ShortXterm : public PixelTerminal {
protected:
    void Start() {
        auto u = MapUniverse();
        for (int s = 1; s <= u->SectorCount; ++s) u->PortTable[s].PortClass = 1;
        std::vector<uint8_t> bytes = EncodeDataFile(*u);
        std::ofstream(dir_ / "game.crv", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        {
            std::ofstream script(dir_ / "run.sh");
            script << "cd '" << dir_.string() << "'\n"
                   << "export LANG=C.UTF-8 CORVANE_GRAPHICS=none\n"
                   << "script -q -f -e -c \"'" << CORVANE_BINARY << "' game\" output.log\n"
                   << "echo \"exit=$?\" > exit.txt\n"
                   << "exec sleep 600\n";
        }
        fs::create_directory(dir_ / "prints");
        terminal_ = Spawn({"xterm", "-fn", "10x20", "-geometry", "80x24+0+0", "-b", "0", "-bw", "0", "+sb", "-xrm",
                           "XTerm*printFileImmediate: " + (dir_ / "prints" / "screen").string(), "-xrm",
                           "XTerm*VT100.translations: #override <Key>F12: print-immediate()", "-e", "sh",
                           (dir_ / "run.sh").string()},
                          {display_}, dir_ / "terminal.out");
        ASSERT_GT(terminal_, 0);
        ASSERT_TRUE(WaitUntil([&] { return LogHas("last sector"); })) << ReadFile(dir_ / "terminal.out");
        fs::path windowFile = dir_ / "window.txt";
        ASSERT_TRUE(RunToEnd({"xdotool", "search", "--sync", "--class", "xterm"}, {display_}, windowFile));
        std::string window = ReadFile(windowFile);
        Keys({"windowfocus", "--sync", window.substr(0, window.find('\n'))});
    }

    // The window's rows once they show text (xterm may still be drawing what the log already has).
    std::vector<std::string> RowsShowing(const std::string& text) {
        std::vector<std::string> rows;
        WaitUntil([&] {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(dir_ / "prints")) fs::remove(entry.path(), ignored);
            Keys({"key", "F12"});
            if (!WaitUntil([&] { return !fs::is_empty(dir_ / "prints"); }, 5s)) return false;
            std::string printed;
            WaitUntil([&] {
                printed = ReadFile(fs::directory_iterator(dir_ / "prints")->path());
                return std::count(printed.begin(), printed.end(), '\n') >= 24;
            }, 5s);
            rows.clear();
            std::size_t from = 0;
            for (std::size_t end; (end = printed.find('\n', from)) != std::string::npos; from = end + 1) {
                std::string row = printed.substr(from, end - from);
                row.erase(row.find_last_not_of(' ') + 1);
                rows.push_back(row);
            }
            return printed.find(text) != std::string::npos;
        });
        return rows;
    }
};

TEST_P(ShortXterm, TheMainMenuAListingAndTheImportPromptAreWhole) {
    Start();
    Keys({"type", "7"});
    Keys({"key", "Return"});
    std::vector<std::string> rows = RowsShowing("(Q)uit");
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0], "                              Corvane Version 0.95");
    EXPECT_EQ(rows[17], "               (Q)uit");
    EXPECT_EQ(rows[21].substr(0, 21), "Class 0 ports are in:");
    EXPECT_EQ(rows[23].substr(40), "Written by the Corvane authors");

    Keys({"type", "PL1"});
    Keys({"key", "Return"});
    rows = RowsShowing("Press ESC to abort, or any other key to continue...");
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0], "Searching for all class 1 (bbs) ports.");
    EXPECT_EQ(rows[21].substr(0, 21), "Class 0 ports are in:");
    Keys({"key", "Escape"});
    Keys({"type", "Q"});

    Keys({"type", "I"});
    rows = RowsShowing("What is the name of the files to be imported?");
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[19], "What is the name of the files to be imported?");
    Keys({"key", "Return"});
    Keys({"type", "Q"});
    EXPECT_TRUE(WaitUntil([&] { return LogHas("Changed have been made, are you sure?"); }));
    Keys({"type", "Y"});
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(dir_ / "exit.txt") == "exit=0\n"; }));
    EXPECT_FALSE(LogHas("Please enlarge"));
}

INSTANTIATE_TEST_SUITE_P(Xterm, ShortXterm,
                         ::testing::Values(TerminalCase{"Xterm", "xterm", GraphicsAdapter::NotFound, "none"}),
                         [](const auto& test) { return std::string(test.param.name); });

INSTANTIATE_TEST_SUITE_P(Terminals, PixelTerminal,
                         ::testing::Values(TerminalCase{"XtermVga", "xterm", GraphicsAdapter::Vga, "vga"},
                                           TerminalCase{"XtermEga", "xterm", GraphicsAdapter::Ega, "ega"},
                                           TerminalCase{"KittyVga", "kitty", GraphicsAdapter::Vga, "vga"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace corvane
