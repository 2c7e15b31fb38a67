#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console_harness.h"
#include "import/cim_lines.h"
#include "recorded_import_events.h"

namespace corvane {
namespace {

struct CimFixture : ::testing::Test {
    void SetUp() override { u->SectorCount = 5000; }
    std::vector<int> Warps(int s) const {
        std::vector<int> w;
        for (int k = 1; k <= MaxWarps; ++k) w.push_back(u->WarpTable[s].Warp[k]);
        return w;
    }
    // What the import does with one line that is not part of a section.
    void Import(std::string_view line) {
        if (IsCimWarpLine(line)) CimWarpLine(*u, line);
        if (IsCimPortLine(line)) CimPortLine(*u, line, [this](const ImportItem& item) { messages.push_back(testing::ProgressLine(item)); });
    }
    std::unique_ptr<Universe> u = std::make_unique<Universe>();
    std::vector<std::string> messages;
};

TEST_F(CimFixture, RecognisesWarpAndPortLinesInBothLayouts) {
    struct Case {
        const char* line;
        bool warp, port;
    } cases[] = {
        {"   1    2    3    4    5    6    7", true, false},
        {"   7    8", true, false},                       // a dead end, shorter than 10 characters
        {"   7", true, false},
        {"   5 0   3", false, false},                     // column 6 is 0
        {"   1    212345", false, false},                 // column 10 is not blank
        {"   2 - 2520 100%    850 100% - 2380 100%", false, true},
        {"  12 -12000  50%", false, true},
        {"    4     1     3     5  1594", true, false},   // wide layout
        {"   10     2     9  3523", true, false},
        {"    8   2460 100% -  920 100% - 1390 100%", false, true},
        {"   10 0   3", false, false},                    // wide: column 7 is 0
        {"   10     212345", false, false},               // wide: column 12 is not blank
        {"    8   2460 100%", false, true},
        {"    8   2460 10%", false, false},
        {"", false, false},
        {"Command [TL=00:00:00]:[2142] (?=Help)? :", false, false},
        {"                                     1", false, false},
        // Digits and blanks in neither layout: every field must be right-aligned in its columns.
        {"    21          40", false, false},
        {"   7   8", true, false},                          // the line ends inside the warp field
        {"   7    8 ", true, false},                        // trailing blanks are no field
        {"   7 8  9", false, false},                        // a field's digits must end it
        {"    7     8 9   ", false, false},
        {"   2 - 2520 100%    850 100% - 2380 10 %", false, false},
        {"   2 - 2520 100%    850 100% x 2380 100%", false, false},  // no sign column there
        {"   2 - 25 0 100%", false, false},
        {"   2 - 2520 100% and more", false, false},
        {"   2 - 2520 100%    850 100% - 2380 100%  ", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCimWarpLine(c.line), c.warp) << '"' << c.line << '"';
        EXPECT_EQ(IsCimPortLine(c.line), c.port) << '"' << c.line << '"';
    }
}

TEST_F(CimFixture, WarpLinesStoreTheirFieldsAndKeepTheRest) {
    u->WarpTable[1].Warp.Fill(99);
    u->WarpTable[3].Warp.Fill(99);
    u->WarpTable[4].Warp.Fill(99);
    u->WarpTable[7].Warp.Fill(99);
    u->WarpTable[10].Warp.Fill(99);
    Import("   1    2    3    4    5    6    7    8    9");   // no more than six fields
    Import("   3   11   12   13");
    Import("   7    8");
    Import("    4     1     3     5  1594");
    Import("   10     2     9  3523");
    EXPECT_EQ(Warps(1), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Warps(3), (std::vector<int>{11, 12, 13, 99, 99, 99}));
    EXPECT_EQ(Warps(7), (std::vector<int>{8, 99, 99, 99, 99, 99}));
    EXPECT_EQ(Warps(4), (std::vector<int>{1, 3, 5, 1594, 99, 99}));
    EXPECT_EQ(Warps(10), (std::vector<int>{2, 9, 3523, 99, 99, 99}));
}

TEST_F(CimFixture, WarpFieldsWithoutANumberStoreZero) {
    u->WarpTable[6].Warp.Fill(99);
    Import("   6         9     ");
    EXPECT_EQ(Warps(6), (std::vector<int>{0, 9, 0, 99, 99, 99}));
}

// The game never reports a sector without warps, and the port report's line for a sector without
// a port ("   5      0", as the CIM export writes it) has the shape of a warp line.
TEST_F(CimFixture, AWarpLineThatNamesNoWarpChangesNothing) {
    const char* lines[] = {"   5      0", "   5    0    0", "   5          ", "   5    0", "    5     0     0"};
    for (const char* line : lines) {
        testing::SetWarps(*u, 5, {4, 6, 9});
        ASSERT_TRUE(IsCimWarpLine(line)) << '"' << line << '"';
        Import(line);
        EXPECT_EQ(Warps(5), (std::vector<int>{4, 6, 9, 0, 0, 0})) << '"' << line << '"';
    }
    // A line naming one warp still stores every field it has, the zeros included.
    testing::SetWarps(*u, 5, {4, 6, 9});
    Import("   5    0    7");
    EXPECT_EQ(Warps(5), (std::vector<int>{0, 7, 9, 0, 0, 0}));
}

TEST_F(CimFixture, SectorsOutsideTheTablesAreSkipped) {
    const char* lines[] = {"   0    5", "5001    5", "19987     1", "32767     5", "99999     5",
                           "   0 - 2520 100%    850 100% - 2380 100%", " 5001   2030 100% - 2920 100%   2850 100%",
                           "12952   2460 100% -  920 100% - 1390 100%"};
    for (const char* line : lines) Import(line);   // must not index outside the tables
    EXPECT_TRUE(messages.empty());
    // A wide line of a large game is never read as a narrow line of another sector.
    EXPECT_EQ(Warps(1998), std::vector<int>(6, 0));
    EXPECT_EQ(Warps(1295), std::vector<int>(6, 0));
}

// A sector is stored when it is one of the universe's, or lies within the 5000 sectors that any
// universe could always fill; above both, or above 20000, it belongs to another game.
TEST_F(CimFixture, WhichSectorsAreStoredFollowsTheUniverseSize) {
    struct Case {
        int sectorCount, sector;
        bool stored;
    } cases[] = {
        {100, 100, true},      {100, 4999, true},     {100, 5000, true},     {100, 5001, false},
        {5000, 5000, true},    {5000, 5001, false},   {8000, 7999, true},    {8000, 8000, true},
        {8000, 8001, false},   {8000, 12000, false},  {12000, 12000, true},  {12000, 12001, false},
        {20000, 19987, true},  {20000, 20000, true},  {20000, 20001, false}, {20000, 32767, false},
    };
    for (const Case& c : cases) {
        u = std::make_unique<Universe>();
        u->SectorCount = static_cast<int16_t>(c.sectorCount);
        const int width = c.sector > 9999 ? 5 : 4;
        std::string sector = std::to_string(c.sector);
        sector.insert(0, static_cast<std::size_t>(width) - std::min<std::size_t>(sector.size(), static_cast<std::size_t>(width)), ' ');
        const std::string pad(static_cast<std::size_t>(width - 4), ' ');
        const std::string warpLine = sector + pad + "    7" + pad + "    9";
        const std::string portLine = sector + "   2030 100% - 2920 100%   2850 100%";
        std::vector<std::string> seen;
        const auto progress = [&](const ImportItem& item) { seen.push_back(testing::ProgressLine(item)); };
        // The masked reading looks 64 bytes past a line's start, as a capture reader's line allows.
        const auto masked = [&](const std::string& line) {
            const std::string buffer = line + std::string(80, '\0');
            return ReadCimLine(*u, std::string_view(buffer.data(), line.size()), progress);
        };
        EXPECT_EQ(masked(warpLine) == CimLineKind::Warps, c.stored) << c.sectorCount << " " << warpLine;
        EXPECT_EQ(masked(portLine) == CimLineKind::Port, c.stored) << c.sectorCount << " " << portLine;
        EXPECT_TRUE(IsCimWarpLine(warpLine) && IsCimPortLine(portLine)) << c.sector;
        EXPECT_EQ(CimWarpLine(*u, warpLine), c.stored) << warpLine;
        EXPECT_EQ(CimPortLine(*u, portLine, progress), c.stored) << portLine;
        if (c.stored) {
            EXPECT_EQ(u->WarpTable[c.sector].Warp[2], 9) << c.sectorCount << " " << c.sector;
            EXPECT_EQ(u->PortTable[c.sector].Amount[2], -2920) << c.sectorCount << " " << c.sector;
        } else {
            EXPECT_TRUE(seen.empty()) << c.sectorCount << " " << c.sector;
        }
    }
}

TEST_F(CimFixture, PortLinesStoreAmountsWithTheirSignsAndPercents) {
    struct Case {
        const char* line;
        int sector;
        int amount[3], percent[3];
    } cases[] = {
        {"   2 - 2520 100%    850 100% - 2380 100%", 2, {-2520, 850, -2380}, {100, 100, 100}},
        {"  12   1000  50% - 1840  70%    300   9%", 12, {1000, -1840, 300}, {50, 70, 9}},
        // Five-digit amounts start right after the sign column.
        {"  13 -12000  50%  20000  70% -  300  10%", 13, {-12000, 20000, -300}, {50, 70, 10}},
        {"  14 -65530  50%  65530  70%      0   0%", 14, {-32767, 32767, 0}, {50, 70, 0}},
        {"    8   2460 100% -  920 100% - 1390 100%", 8, {2460, -920, -1390}, {100, 100, 100}},
        {"    9 -12345  99%  23456  98% -  999  97%", 9, {-12345, 23456, -999}, {99, 98, 97}},
        {"   15   1000  50%", 15, {1000, 0, 0}, {50, 0, 0}},
    };
    for (const Case& c : cases) {
        u->SectorStatusTable[c.sector].EnemyFlag = 1;
        Import(c.line);
        const PortRecord& p = u->PortTable[c.sector];
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(p.Amount[k], c.amount[k - 1]) << c.line << " product " << k;
            EXPECT_EQ(p.Percent[k], c.percent[k - 1]) << c.line << " product " << k;
        }
        EXPECT_EQ(u->SectorStatusTable[c.sector].EnemyFlag, 0) << c.line;
    }
    EXPECT_EQ(messages.front(), "New information for Port 2");
    EXPECT_EQ(messages.size(), std::size(cases));
}

TEST_F(CimFixture, PortLinesLeaveTheClassAlone) {
    u->PortTable[2].PortClass = 3;
    Import("   2 - 2520 100%    850 100% - 2380 100%");
    EXPECT_EQ(u->PortTable[2].PortClass, 3);
}

// The import reads CIM lines off bit masks of their columns; it must store exactly what the tests
// and parsers above store, for any line: made ones, damaged ones and noise.
std::string NumberIn(std::mt19937& random, int columns) {
    static const int lengths[] = {1, 2, 3, 4, 5, 6};
    int digits = std::min(columns, lengths[random() % 6]);
    std::string number;
    for (int i = 0; i < digits; ++i) number += static_cast<char>('0' + random() % 10);
    return std::string(static_cast<std::size_t>(columns - digits), ' ') + number;
}

std::string RandomCimLine(std::mt19937& random) {
    const int width = random() % 4 == 0 ? 5 : 4;
    static const int sectors[] = {0, 1, 7, 42, 99, 4999, 5000, 5001, 12345};
    std::string sector = std::to_string(random() % 3 == 0 ? sectors[random() % 9] : 1 + static_cast<int>(random() % 99));
    std::string line = std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(sector.size()))), ' ') + sector;
    switch (random() % 3) {
        case 0:   // warps
            for (int k = 0, n = static_cast<int>(random() % 8); k < n; ++k) line += ' ' + NumberIn(random, width);
            break;
        case 1:   // a port report
            for (int k = 0, n = static_cast<int>(1 + random() % 3); k < n; ++k)
                line += std::string(" ") + (random() % 2 ? '-' : ' ') + NumberIn(random, 5) + ' ' + NumberIn(random, 3) + '%';
            break;
        default:  // noise of the characters that matter
            for (int k = 0, n = static_cast<int>(random() % 70); k < n; ++k) line += " 0123456789-%x"[random() % 14];
    }
    // Damage: a changed, removed or added character, blanks at the end, a cut.
    for (int d = 0, n = static_cast<int>(random() % 3); d < n && !line.empty(); ++d) {
        std::size_t at = random() % line.size();
        switch (random() % 5) {
            case 0: line[at] = " 0123456789-%x"[random() % 14]; break;
            case 1: line.erase(at, 1); break;
            case 2: line.insert(at, 1, " 0123456789-%"[random() % 13]); break;
            case 3: line.append(random() % 4, ' '); break;
            default: line.resize(at); break;
        }
    }
    if (random() % 50 == 0) line.append(30, ' ');   // past the 64 columns the masks cover
    return line;
}

TEST_F(CimFixture, TheMaskedReadingStoresWhatTheColumnTestsStore) {
    std::mt19937 random(12);
    auto fast = std::make_unique<Universe>();
    fast->SectorCount = 5000;
    std::vector<std::string> fastMessages;
    const auto sameSectors = [&](const std::string& line) {
        for (int s : {1, 7, 42, 99, 4999, 5000}) {
            ASSERT_EQ(fast->WarpTable[s], u->WarpTable[s]) << '"' << line << '"';
            ASSERT_EQ(fast->PortTable[s], u->PortTable[s]) << '"' << line << '"';
            ASSERT_EQ(fast->SectorStatusTable[s], u->SectorStatusTable[s]) << '"' << line << '"';
        }
        for (int s = 1; s <= 99; ++s) ASSERT_EQ(fast->WarpTable[s], u->WarpTable[s]) << '"' << line << '"';
    };
    for (int i = 0; i < 40000; ++i) {
        const std::string line = RandomCimLine(random);
        // What follows the line in the reader's buffer is arbitrary: here, digits and blanks.
        std::string buffer = line;
        for (int k = 0; k < 64; ++k) buffer += "0 9"[random() % 3];
        for (int s : {1, 7, 42}) u->SectorStatusTable[s].EnemyFlag = fast->SectorStatusTable[s].EnemyFlag = 1;
        Import(line);
        ReadCimLine(*fast, std::string_view(buffer.data(), line.size()),
                    [&](const ImportItem& item) { fastMessages.push_back(testing::ProgressLine(item)); });
        ASSERT_EQ(fastMessages, messages) << '"' << line << '"';
        sameSectors(line);
    }
    // The made lines must have been read, not only passed over alike.
    EXPECT_GT(messages.size(), 3000u);
    int stored = 0;
    for (int s = 1; s <= 99; ++s) stored += u->WarpTable[s].Warp[1] != 0;
    EXPECT_GT(stored, 50);
}

}  // namespace
}  // namespace corvane
