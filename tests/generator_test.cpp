// The universe generator: the same game for a seed, shaped like a real game, written in the columns
// of the game's real displays.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <queue>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/universe.h"
#include "generator/capture_lines.h"
#include "generator/capture_writer.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "test_data.h"

namespace corvane {
namespace {

using namespace generator;
using testing::FixturePath;

// The sectors reachable from start along the warps, in either direction, without passing blocked.
std::vector<bool> Reachable(const GameModel& m, int start, bool backwards = false, int blocked = 0) {
    // The reversed warps: into[w] lists the sectors with a warp to w, so a search over it from
    // start finds the sectors that can reach start. Slot 0 stays empty because sectors are
    // numbered from 1.
    std::vector<std::vector<int>> into(static_cast<std::size_t>(m.sectorCount) + 1);
    for (int s = 1; s <= m.sectorCount; ++s)
        for (int w : m[s].warps) into[static_cast<std::size_t>(w)].push_back(s);
    std::vector<bool> seen(static_cast<std::size_t>(m.sectorCount) + 1);
    std::queue<int> queue;
    seen[static_cast<std::size_t>(start)] = true;
    queue.push(start);
    while (!queue.empty()) {
        int s = queue.front();
        queue.pop();
        for (int w : backwards ? into[static_cast<std::size_t>(s)] : m[s].warps) {
            // Sectors are marked when queued, not when taken out, so none is queued twice and
            // loops end. The default blocked of 0 closes nothing, as no sector has that number.
            if (w == blocked || seen[static_cast<std::size_t>(w)]) continue;
            seen[static_cast<std::size_t>(w)] = true;
            queue.push(w);
        }
    }
    return seen;
}

// Looks at one direction only; a two-way warp needs a second call with the sectors swapped.
bool Links(const GameModel& m, int from, int to) {
    return std::find(m[from].warps.begin(), m[from].warps.end(), to) != m[from].warps.end();
}

TEST(Generator, TheSameSeedGivesTheSameGame) {
    EXPECT_EQ(WriteCapture(GenerateGame(1000, 42)), WriteCapture(GenerateGame(1000, 42)));
    // Without this check a generator that ignored its seed would pass.
    EXPECT_NE(WriteCapture(GenerateGame(1000, 42)), WriteCapture(GenerateGame(1000, 43)));
}

TEST(Generator, RefusesSizesNoGameHas) {
    EXPECT_THROW(GenerateGame(MinGameSectors - 1, 1), std::invalid_argument);
    EXPECT_THROW(GenerateGame(MaxGameSectors + 1, 1), std::invalid_argument);
}

TEST(Generator, TheUniverseIsShapedLikeAGame) {
    // The sizes take in a game too small for pockets (20) and one with five-digit sector numbers
    // (12000). Checks on proportions run only from 1000 sectors up.
    for (int n : {20, 1000, 5000, 12000}) {
        SCOPED_TRACE(std::to_string(n) + " sectors");
        GameModel m = GenerateGame(n, 2024);
        ASSERT_EQ(m.sectorCount, n);

        int warps = 0, oneWay = 0;
        for (int s = 1; s <= n; ++s) {
            const std::vector<int>& w = m[s].warps;
            ASSERT_GE(w.size(), 1u) << s;
            ASSERT_LE(w.size(), 6u) << s;
            // The duplicate check below depends on this order: adjacent_find compares neighbours
            // only, so equal warps must stand side by side.
            ASSERT_TRUE(std::is_sorted(w.begin(), w.end())) << s;
            ASSERT_EQ(std::adjacent_find(w.begin(), w.end()), w.end()) << s;
            for (int t : w) {
                ASSERT_TRUE(t >= 1 && t <= n && t != s) << s;
                ++warps;
                // A warp is one-way when its target has none back. A two-way pair adds 2 to warps
                // and nothing to oneWay.
                oneWay += Links(m, t, s) ? 0 : 1;
            }
        }
        EXPECT_EQ(m[1].warps, (std::vector<int>{2, 3, 4, 5, 6, 7}));
        if (n >= 1000) {
            // Multiplying both sides keeps the percentages in whole numbers: with 3000 warps,
            // oneWay must be above 60 and below 450.
            EXPECT_GT(oneWay * 100, warps * 2);    // some one-way warps, but mostly two-way
            EXPECT_LT(oneWay * 100, warps * 15);
        }
        // Every sector can be reached from Sol, and Sol from every sector.
        std::vector<bool> there = Reachable(m, 1), back = Reachable(m, 1, true);
        // Counting starts after slot 0, which stands for no sector, so a full search gives exactly
        // n.
        EXPECT_EQ(std::count(there.begin() + 1, there.end(), true), n);
        EXPECT_EQ(std::count(back.begin() + 1, back.end(), true), n);

        EXPECT_EQ(m[1].port.kind, PortKind::ClassZero);
        EXPECT_EQ(m[m.starDock].port.kind, PortKind::StarDock);
        EXPECT_EQ(m[m.classZero1].port.kind, PortKind::ClassZero);
        EXPECT_EQ(m[m.classZero2].port.kind, PortKind::ClassZero);
        EXPECT_GT(m.starDock, FedSpaceSectors);
        EXPECT_GT(m.classZero1, FedSpaceSectors);
        EXPECT_LT(m.classZero1, m.classZero2);

        ASSERT_FALSE(m.deadEnds.empty());
        for (int d : m.deadEnds) {
            // A dead end has a single warp out, and the check below requires the neighbour to warp
            // back, so it can also be entered from there.
            ASSERT_EQ(m[d].warps.size(), 1u) << d;
            EXPECT_TRUE(Links(m, m[d].warps[0], d)) << d;
        }
        ASSERT_FALSE(m.corridors.empty());
        // Only the sectors between a corridor's two ends must have exactly two warps. Writing i +
        // 1 < size() keeps an empty corridor from wrapping the unsigned size below zero.
        for (const std::vector<int>& corridor : m.corridors)
            for (std::size_t i = 1; i + 1 < corridor.size(); ++i) EXPECT_EQ(m[corridor[i]].warps.size(), 2u);

        // A pocket is cut off from Sol when its junction is closed, and reached through it.
        EXPECT_EQ(m.pockets.empty(), n < 60);
        for (const Pocket& pocket : m.pockets) {
            // The search goes forward from sector 1 with the junction closed; a pocket sector
            // found here would have a second way in. The earlier search, there, shows that it is
            // reachable once the junction is open.
            std::vector<bool> without = Reachable(m, 1, false, pocket.junction);
            for (int s : pocket.sectors) {
                EXPECT_FALSE(without[static_cast<std::size_t>(s)]) << s;
                EXPECT_TRUE(there[static_cast<std::size_t>(s)]) << s;
            }
        }

        int ports = 0, bigAmounts = 0;
        for (int s = 1; s <= n; ++s) {
            const GamePort& port = m[s].port;
            if (port.kind != PortKind::Trade) continue;
            ++ports;
            ASSERT_TRUE(port.tradeClass >= 1 && port.tradeClass <= 8) << s;
            for (int k = 1; k <= 3; ++k) {
                // Buys takes the product as 1 to 3, while the arrays count from 0.
                int amount = port.amount[static_cast<std::size_t>(k - 1)];
                int percent = port.percent[static_cast<std::size_t>(k - 1)];
                // The sign carries the direction of trade: a negative amount is one the port buys,
                // so the sign must agree with Buys. Sizes are therefore compared through std::abs.
                ASSERT_EQ(amount < 0, Buys(port, k)) << s;
                ASSERT_TRUE(std::abs(amount) >= 10 && std::abs(amount) <= 32767) << s;
                ASSERT_TRUE(percent >= 5 && percent <= 100) << s;
                // Counts five-digit amounts, so that the check after the loop proves the generator
                // makes the widest numbers the port lines have to hold.
                bigAmounts += std::abs(amount) >= 10000 ? 1 : 0;
            }
        }
        if (n >= 1000) {
            // About half the sectors hold trading ports: for 1000 sectors, 400 to 600 pass.
            EXPECT_NEAR(ports, n / 2, n / 10);
            EXPECT_GT(bigAmounts, 0);
        }

        int fighters = 0, mines = 0;
        for (int s = 1; s <= n; ++s) {
            const GameSector& sector = m[s];
            // Fighters and mines may stand only in explored sectors beyond FedSpace; one sum
            // covers all three counts.
            if (s <= FedSpaceSectors || !sector.explored) {
                ASSERT_EQ(sector.fighters + sector.armidMines + sector.limpetMines, 0) << s;
            }
            // From 1000 up only whole thousands are allowed, in keeping with the 1T that
            // DeployedFighterLine writes for 1000. A count of 1500 would fail.
            ASSERT_TRUE(sector.fighters < 1000 || sector.fighters % 1000 == 0) << s;
            fighters += sector.fighters > 0 ? 1 : 0;
            mines += sector.armidMines > 0 || sector.limpetMines > 0 ? 1 : 0;
        }
        if (n >= 1000) {
            EXPECT_TRUE(fighters > 0 && mines > 0);
        }

        std::set<std::string> names;
        EXPECT_TRUE(m.planets.size() >= 4 && m.planets.size() <= 12);
        for (const GamePlanet& planet : m.planets) {
            // The insert reports false for a name already in the set, so planets sharing a name
            // fail here.
            EXPECT_TRUE(names.insert(planet.name).second) << planet.name;
            // 20 characters is the width of the name column in PlanetLine, checked in
            // PlanetScanColumns.
            EXPECT_LE(planet.name.size(), 20u);
            EXPECT_TRUE(m[planet.sector].explored);
            EXPECT_LE(planet.colonists, 32767);
        }
        // The count for the whole universe may exceed the planets listed, but never fall below
        // them.
        EXPECT_GE(m.planetCount, static_cast<int>(m.planets.size()));
        EXPECT_TRUE(m.citadelPercent >= 0 && m.citadelPercent <= 100);
        EXPECT_TRUE(m.daysRunning >= 1 && m.daysRunning <= 400);
    }
}

TEST(Generator, TheLayoutWidensFromTenThousandSectors) {
    EXPECT_EQ(CimSectorWidth(20), 4);
    // 9999 and 10000 stand on either side of the change, so a limit off by one is caught.
    EXPECT_EQ(CimSectorWidth(9999), 4);
    EXPECT_EQ(CimSectorWidth(10000), 5);
    EXPECT_EQ(CimSectorWidth(20000), 5);
}

// Lines written for numbers seen in real captures are those captures' lines.
TEST(CaptureLines, MatchTheLinesOfRealGames) {
    struct Case {
        Line line;
        const char* real;
    };
    // Negative amounts are written as a sign and then the number right-aligned in five columns:
    // -2520 becomes "- 2520" and -920 becomes "-  920".
    GamePort port8{PortKind::Trade, 4, {2460, -920, -1390}, {100, 100, 100}};
    GamePort port2{PortKind::Trade, 2, {-2520, 850, -2380}, {100, 100, 100}};
    const Case cases[] = {
        {CimWarpLine(4, {1, 3, 5, 1594}, 5), "    4     1     3     5  1594"},
        {CimWarpLine(10, {2, 9, 3523}, 5), "   10     2     9  3523"},
        {CimWarpLine(520, {5487, 5864, 7147, 7832, 11252, 13064}, 5), "  520  5487  5864  7147  7832 11252 13064"},
        {CimWarpLine(7, {8}, 4), "   7    8"},
        {CimPortLine(8, port8, 5), "    8   2460 100% -  920 100% - 1390 100%"},
        {CimPortLine(2, port2, 5), "    2 - 2520 100%    850 100% - 2380 100%"},
        {CimPortLine(2, port2, 4), "   2 - 2520 100%    850 100% - 2380 100%"},
        {DeployedFighterLine(77, 1, true, 0), "    77           1         Corp      Defensive            N/A"},
        {DeployedFighterLine(731, 30, false, 1), "   731          30       Personal    Offensive            N/A"},
        {DeployedFighterLine(983, 1000, true, 2), "   983          1T         Corp      Toll                 0"},
        {DaysRunningLine(35), "         This game has been running for 35 days."},
        {PlanetsExistLine(27, 70), " 27 planets exist in the universe, 70% have Citadels."},
    };
    for (const Case& c : cases) EXPECT_EQ(PlainText(c.line), c.real);

    // Every line of the real reports, parsed by its blanks and written again.
    std::ifstream warps(FixturePath("cim-warps-twist.txt"));
    int lines = 0;
    for (std::string line; std::getline(warps, line);) {
        // getline takes away only the line feed, so the carriage return of a CRLF fixture has to
        // go before the line is compared.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        int sector;
        // A line that does not begin with a number, such as a blank one, is no report row and is
        // skipped.
        if (!(fields >> sector)) continue;
        std::vector<int> list;
        for (int w; fields >> w;) list.push_back(w);
        EXPECT_EQ(PlainText(CimWarpLine(sector, list, 5)), line);
        ++lines;
    }
    // The exact count keeps the loop from passing without comparing anything, as it would if the
    // fixture could not be opened.
    EXPECT_EQ(lines, 91);
    std::ifstream ports(FixturePath("cim-ports-wide.txt"));
    lines = 0;
    for (std::string line; std::getline(ports, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        int sector;
        if (!(fields >> sector)) continue;
        GamePort port{PortKind::Trade};
        bool buys = false;
        std::size_t k = 0;
        // Reads up to three products. For "-  920 100%" the lone sign sets buys, 920 is stored as
        // -920 and clears the flag, and 100% is stored without its sign, since stoi stops there,
        // and moves k to the next product.
        for (std::string field; fields >> field && k < 3;) {
            if (field == "-") buys = true;
            else if (field.back() == '%') port.percent[k++] = std::stoi(field);
            else {
                port.amount[k] = buys ? -std::stoi(field) : std::stoi(field);
                buys = false;
            }
        }
        EXPECT_EQ(PlainText(CimPortLine(sector, port, 5)), line);
        ++lines;
    }
    EXPECT_EQ(lines, 8);
}

TEST(CaptureLines, FiveDigitAmountsRunIntoTheBlankAfterTheSign) {
    GamePort port{PortKind::Trade, 1, {-12345, -20000, 32767}, {100, 5, 99}};
    // All five columns after the sign are filled, so no blank is left. The percentage keeps three
    // columns, which puts two blanks before 5%.
    EXPECT_EQ(PlainText(CimPortLine(5, port, 4)), "   5 -12345 100% -20000   5%  32767  99%");
    EXPECT_EQ(PlainText(CimPortLine(12345, port, 5)), "12345 -12345 100% -20000   5%  32767  99%");
}

TEST(CaptureLines, PlanetScanColumns) {
    GamePlanet planet{"Far Reach", 4321, 'K', 3, 250, 1200};
    std::string line = PlainText(PlanetLine(planet));
    // Positions count from 0. The name starts at 9 and is padded to 20 characters, and the citadel
    // digit at 76 is the last of the line's 77.
    EXPECT_EQ(line.substr(2, 4), "4321");
    EXPECT_EQ(line.substr(9, 20), "Far Reach           ");
    EXPECT_EQ(line[47], 'K');
    EXPECT_EQ(line.size(), 77u);
    EXPECT_EQ(line[76], '3');
    std::string colonists = PlainText(ColonistsLine(planet));
    // Colonists are counted in thousands: 250 is written as 250T, right-aligned in ten columns,
    // and 3000 becomes 3M. Zero has no unit letter.
    EXPECT_EQ(colonists.substr(9, 10), "      250T");
    EXPECT_EQ(colonists[19], ' ');
    EXPECT_EQ(ColonistsText(3000), "3M");
    EXPECT_EQ(ColonistsText(0), "0");
    // A five-digit sector stands in columns 2-6.
    planet.sector = 12345;
    // Position 0 stays blank and the number still ends at position 5, where 4321 ended above.
    EXPECT_EQ(PlainText(PlanetLine(planet)).substr(0, 6), " 12345");
    EXPECT_EQ(PlainText(DeployedMineLine(12345, 40, false)).substr(0, 18), " 12345          40");
}

// The colour codes and the server's line ends are all that a coloured capture adds.
TEST(CaptureWriter, ColoursAndLineEndsAddNothingElse) {
    GameModel m = GenerateGame(500, 3);
    std::string plain = WriteCapture(m), ansi = WriteCapture(m, {.ansi = true}),
                unix = WriteCapture(m, {.lineEnd = LineEnd::Lf});
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    EXPECT_EQ(std::regex_replace(plain, std::regex("\r\n"), "\n"), unix);
    EXPECT_EQ(unix.find('\r'), std::string::npos);
    // A coloured line resets its colour between the carriage return and the line feed, so the two
    // are not adjacent until the codes are stripped.
    EXPECT_NE(ansi.find("\r\x1b[0m\n"), std::string::npos);
    std::string stripped = std::regex_replace(ansi, std::regex("\x1b\\[[0-9;]*[A-Za-z]"), "");
    EXPECT_EQ(stripped, plain);
    // Without noise only the reports and displays are left, and all of them.
    std::string bare = WriteCapture(m, {.noise = false});
    EXPECT_EQ(bare.find("Commerce report"), std::string::npos);
    for (const char* marker : {"Deployed  Fighter  Scan", " Mine ", "Deployed  Limpet ", "Activated", " Planet Scan ",
                               " Configuration ", "ommand [TL="})
        EXPECT_NE(bare.find(marker), std::string::npos) << marker;
}

#ifdef CORVANE_GENERATE
TEST(GenerateCommand, WritesTheGeneratedGameAndRefusesBadArguments) {
    namespace fs = std::filesystem;
    // The process number keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("corvane-generate-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string capture = (dir / "game.cap").string(), data = (dir / "game.crv").string(),
                      errors = (dir / "errors").string();
    auto run = [&](const std::string& arguments) {
        // The command goes through the shell, so arguments may hold redirections. Each run empties
        // the errors file first, and reading it afterwards shows the last run only.
        int status = std::system((std::string(CORVANE_GENERATE) + " " + arguments + " 2>" + errors).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };

    ASSERT_EQ(run("--sectors 300 --seed 5 --ansi --capture " + capture + " --data " + data), 0);
    EXPECT_EQ(read(capture), WriteCapture(GenerateGame(300, 5), {.ansi = true}));
    // The data file has 1779 fixed bytes and 32 for each sector, 11379 in all for 300 sectors.
    EXPECT_EQ(read(data).size(), 1779u + 32u * 300u);
    EXPECT_EQ(read(errors), "");

    // A game of 20 000 sectors: its captures in the wide layout, its data file of every sector.
    ASSERT_EQ(run("--sectors 20000 --seed 9 --capture " + capture + " --data " + data), 0);
    const GameModel large = GenerateGame(20000, 9);
    const std::string wide = read(capture);
    EXPECT_EQ(wide, WriteCapture(large));
    int explored = 0;
    // Finds the first explored sector that has warps. The increment comes before the test, so the
    // search begins at sector 1; it relies on the game having such a sector.
    while (!large[++explored].explored || large[explored].warps.empty()) {}
    std::string firstLine = std::to_string(explored);
    // Builds the start of the wide warp line by hand: the sector in five columns, then its first
    // warp in six. Sector 8 with a first warp to 12 would give "    8    12".
    firstLine.insert(0, 5 - firstLine.size(), ' ');
    firstLine += std::string(6 - std::to_string(large[explored].warps[0]).size(), ' ') + std::to_string(large[explored].warps[0]);
    // The line end in front ties the match to the start of a line, so the same digits further
    // along a row do not count.
    EXPECT_NE(wide.find("\r\n" + firstLine), std::string::npos) << firstLine;
    const std::vector<uint8_t> bytes = DataFileBytes(large, "Generated universe");
    EXPECT_EQ(bytes.size(), 1779u + 32u * 20000u);
    // Equality of every byte also requires the command to pass the same text, "Generated
    // universe", to its data file.
    EXPECT_EQ(read(data), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(read(errors), "");

    // Among these are a call with no output named, a size of 19, a negative seed, a letter O
    // inside a number, an option without its value and an unknown option.
    for (const char* bad : {"", "--sectors 300 --seed 5", "--sectors 19 --seed 5 --capture x", "--sectors 300 --seed -1 --capture x",
                            "--sectors 3O0 --seed 5 --capture x", "--sectors 300 --seed 5 --capture", "--colour --capture x",
                            "--demo"}) {
        EXPECT_EQ(run(bad), 2) << bad;
        std::string message = read(errors);
        // rfind limited to position 0 tests that the message begins with the usage text; the next
        // check holds it to a single line.
        EXPECT_EQ(message.rfind("usage: corvane-generate --sectors N --seed S", 0), 0u) << bad;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << bad;
    }
    // The bad calls name x as their capture, so its absence shows that they were refused before
    // writing anything.
    EXPECT_FALSE(fs::exists("x"));
    // Help that was asked for succeeds and leaves the error output empty; the redirection keeps
    // its text out of the test log.
    EXPECT_EQ(run("--help >/dev/null"), 0);
    EXPECT_EQ(read(errors), "");
    fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace corvane
