#include <gtest/gtest.h>

#include <algorithm>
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
    u->WarpTable[11].Warp.Fill(99);
    u->WarpTable[12].Warp.Fill(99);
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
    // A warp beyond the universe (5000 sectors) is none, in its slot; a line of such warps alone
    // names no warp.
    Import("  11   12 5001    4");
    Import("  12 5001 9999");
    EXPECT_EQ(Warps(11), (std::vector<int>{12, 0, 4, 99, 99, 99}));
    EXPECT_EQ(Warps(12), std::vector<int>(6, 99));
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

// A sector is stored when it is one of the universe's; above, it belongs to another game, and the
// largest such sector is noted for the line that says so.
TEST_F(CimFixture, WhichSectorsAreStoredFollowsTheUniverseSize) {
    struct Case {
        int sectorCount, sector;
        bool stored;
    } cases[] = {
        {100, 100, true},      {100, 101, false},     {100, 4999, false},    {100, 5001, false},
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
        SectorsOutside outside;
        const auto masked = [&](const std::string& line) {
            const std::string buffer = line + std::string(80, '\0');
            return ReadCimLine(*u, std::string_view(buffer.data(), line.size()), progress, &outside);
        };
        EXPECT_EQ(masked(warpLine) == CimLineKind::Warps, c.stored) << c.sectorCount << " " << warpLine;
        EXPECT_EQ(masked(portLine) == CimLineKind::Port, c.stored) << c.sectorCount << " " << portLine;
        EXPECT_EQ(outside.largest, c.stored ? 0 : std::min(c.sector, 32767)) << c.sectorCount << " " << c.sector;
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

// A line of a sector alone names no warp, but a sector beyond the universe is noted all the same,
// whatever the bytes after the line are: a capture of bare line feeds goes on with the next line.
TEST_F(CimFixture, ASectorAloneIsNotedWhateverFollowsIt) {
    const struct Case {
        const char* line;
        int noted;
    } cases[] = {{"5001", 5001}, {"9999", 9999}, {"4999", 0}, {"12345", 12345}, {"20001", 20001}, {"99999", 32767}, {"    7", 0}};
    const std::pair<CimConversion, const char*> conversions[] = {
        {CimConversion::Fastest, "fastest conversion"}, {CimConversion::Shuffles, "16-byte shuffles"},
        {CimConversion::FieldByField, "field by field"}};
    for (const auto& [conversion, name] : conversions)
        for (const Case& c : cases)
            for (const char* after : {"\n0000000", "\r\n000000", "00000000", "        "}) {
                const std::string buffer = c.line + std::string(after) + std::string(64, '0');
                SectorsOutside outside;
                const CimLineKind kind = ReadCimLine(*u, std::string_view(buffer.data(), std::strlen(c.line)), {}, &outside, conversion);
                EXPECT_EQ(kind, CimLineKind::None) << name << " \"" << c.line << '"';
                EXPECT_EQ(outside.largest, c.noted) << name << " \"" << c.line << "\" before \"" << after << '"';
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
        {"  14 -65530  50%  65530  70%      0   0%", 14, {-32768, 32767, 0}, {50, 70, 0}},
        // The ends of the tables, as the CIM export writes them.
        {"  16 -32768 999%  32767   0%      1 100%", 16, {-32768, 32767, 1}, {999, 0, 100}},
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


// The CIM rules written out plainly, column by column from the game's layouts, as the reference for
// the import's reading: what a line stores, and the progress line of a port.
namespace plain {

bool Digit(char c) { return c >= '0' && c <= '9'; }
char At(const std::string& line, int column) { return column >= 1 && column <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column - 1)] : '\0'; }

// Columns first..last cut at the line's end: blanks, then digits, nothing else.
bool BlanksThenDigits(const std::string& line, int first, int last) {
    bool digits = false;
    for (int c = first; c <= std::min(last, static_cast<int>(line.size())); ++c) {
        if (At(line, c) == ' ' && digits) return false;
        if (At(line, c) != ' ' && !Digit(At(line, c))) return false;
        digits = digits || Digit(At(line, c));
    }
    return true;
}

// The digits' number, at most limit.
int Value(const std::string& line, int first, int last, long long limit = 32767) {
    long long value = 0;
    for (int c = first; c <= std::min(last, static_cast<int>(line.size())); ++c)
        if (Digit(At(line, c))) value = std::min<long long>(value * 10 + (At(line, c) - '0'), limit);
    return static_cast<int>(value);
}

bool Storable(const Universe& u, int s) { return s >= 1 && s <= u.SectorCount; }

// Returns what the line was stored as: 'w', 'p' or 0. The largest sector beyond the universe that
// a line of either shape names, its own or a warp's (unless its own is 0), is noted in largest.
char Read(Universe& u, const std::string& line, std::vector<std::string>& messages, int& largest) {
    const auto note = [&](int s) {
        if (s > u.SectorCount) largest = std::max(largest, s);
    };
    const int n = static_cast<int>(line.size());
    const int width = Digit(At(line, 5)) ? 5 : 4;
    const int stride = width + 1;
    if (n == 0 || !Digit(At(line, width)) || At(line, width + 2) == '0') return 0;
    if (!BlanksThenDigits(line, 1, width)) return 0;
    const int sector = Value(line, 1, width);

    bool warpShape = At(line, 2 * stride) == ' ' || n < 2 * stride;
    for (char c : line) warpShape = warpShape && (c == ' ' || Digit(c));
    for (int first = width + 1; warpShape && first <= n; first += stride)
        warpShape = BlanksThenDigits(line, first, first + stride - 1);
    if (warpShape) {
        note(sector);
        if (sector < 1) return 0;
        std::vector<int> fields;
        // A warp beyond the universe is none.
        for (int k = 1; k <= MaxWarps && n > stride * k; ++k) {
            const int warp = Value(line, stride * k, stride * k + width);
            note(warp);
            fields.push_back(warp <= u.SectorCount ? warp : 0);
        }
        if (!Storable(u, sector)) return 0;
        if (std::all_of(fields.begin(), fields.end(), [](int f) { return f == 0; })) return 0;
        for (std::size_t k = 0; k < fields.size(); ++k) u.WarpTable[sector].Warp[static_cast<int>(k) + 1] = static_cast<int16_t>(fields[k]);
        return 'w';
    }

    int products = 0;
    for (int end = width; products < ProductCount; ++products, end += 12) {
        const bool whole = At(line, end + 1) == ' ' && (At(line, end + 2) == ' ' || At(line, end + 2) == '-') &&
                           n >= end + 12 && BlanksThenDigits(line, end + 3, end + 7) && Digit(At(line, end + 7)) &&
                           At(line, end + 8) == ' ' && BlanksThenDigits(line, end + 9, end + 11) &&
                           Digit(At(line, end + 11)) && At(line, end + 12) == '%';
        if (!whole) break;
    }
    for (int c = width + 12 * products + 1; c <= n; ++c)
        if (At(line, c) != ' ') return 0;
    if (products == 0) return 0;
    note(sector);
    if (!Storable(u, sector)) return 0;
    messages.push_back("New information for Port " + std::to_string(sector));
    PortRecord& port = u.PortTable[sector];
    for (int k = 1; k <= ProductCount; ++k) {
        const int end = width + 12 * (k - 1);
        const bool given = k <= products;
        const int size = given ? Value(line, end + 3, end + 7, 99999) : 0;
        const int amount = At(line, end + 2) == '-' && given ? -size : size;
        port.Amount[k] = static_cast<int16_t>(std::clamp(amount, -32768, 32767));
        port.Percent[k] = static_cast<int16_t>(given ? Value(line, end + 9, end + 11) : 0);
    }
    u.SectorStatusTable[sector].EnemyFlag = 0;
    return 'p';
}

}  // namespace plain

// Lines at the edges the reading has: both layouts, numbers of up to ten digits in one field, line
// lengths around the 48 and 64 columns read at once, the sector's bounds, signs and "%" out of place.
std::vector<std::string> EdgeLines() {
    std::vector<std::string> lines = {
        "   1    2    3    4    5    6    7", "    1     2     3     4     5     6     7",
        "   1 1234567890", "   1    21234567890", "1234567890", "12345 1234567890", "   1    2    345678",
        "   1    2    3    45", "   1    2    3    4    5    6    7    8    9   10   11   12   13",
        "   7   32767   99999", "   7    0", "   7         0", "    7     0     0     3",
        "   2 - 2520 100%    850 100% - 2380 100%", "   2 -1234567890 100%", "   2 - 2520 1000%",
        "   2 - 2520 100% - 2380 100%   12 100%", "   2 --2520 100%", "   2 - 2520 100%%", "   2 - 2520  100%",
        "    8 -65535 100%  99999 999%      0   0%", "   3 - 2520 100%    850 100% - 2380 100%",
        "20000    1", "20001    1", "19999 - 2520 100%", " 5001    7", "0000    7", "   0    7",
        // The wide layout: five-digit numbers beyond the universe and beyond 32767, six digits where
        // a field's blank should be, fields cut short or blank, "0" after the sector, a seventh
        // warp, and port lines with their marks, amounts or percents out of place.
        "32767     1", "32768     1", "99999     1     2", "65535 32768 99999 20001 20000 19999  5001",
        "    9 99999 32768 20000 20001     0     1", "    0     1", "00000     1", "    7 123456", "    7 100000     3",
        "    7     1 12345", "    7     1   2", "    7     1     2    3", "    7           3", "    7     1           3",
        "    7 0   3", "    7 01234", "    7     0", "    7", "12345",
        "    1     2     3     4     5     6     7     8", "    1     2     3     4     5     6     7  ",
        "10101 -  137  10%    658 100%   2814 100%", "19999 -65535 100% -99999 999%  32768   0%",
        "20000 - 2520 100%    850 100%", "99999 - 2520 100%", "32768 -32768 100%", "    7 + 2520 100%",
        "    7 - 2520 100%%", "    7 - 2520 100 %", "    7 -      100%", "    7 - 2520    %", "    7 - 2520 10 %",
        "    7 -2520  100%", "    7  - 2520 100%", "    7 - 2520 100%    850 100% - 2380 100%   12 100%",
        "    7 - 2520 100%    850 100% - 2380 100%-", "    7 - 2520 100%    8 0 100%",
    };
    // Lengths around the blocks the masks are made of, 60..70 and up to the longest line read on
    // them: a blank or digit tail on warp and port lines.
    for (int n : {32, 33, 34, 35, 36, 40, 41, 42, 43, 44, 47, 48, 49, 50, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70}) {
        const auto length = static_cast<std::size_t>(n);
        for (const std::string text : {"   9   10   11   12   13   14   15", "   9 - 2520 100%    850 100% - 2380 100%",
                                       "    9    10    11    12    13    14    15",
                                       "    9 - 2520 100%    850 100% - 2380 100%"}) {
            if (text.size() >= length) continue;
            lines.push_back(text + std::string(length - text.size(), ' '));
            lines.push_back(text + std::string(length - text.size() - 1, ' ') + "7");
        }
        lines.push_back(std::string(length - 4, ' ') + "   9");
    }
    return lines;
}

// Runs of up to ten digits, blanks, signs and "%" in a CIM line's columns.
std::string RandomNoiseLine(std::mt19937& random) {
    std::string line = random() % 2 ? "  42" : "   42";
    for (int k = 0, n = static_cast<int>(random() % 12); k < n; ++k) {
        switch (random() % 4) {
            case 0: line += std::string(1 + random() % 10, static_cast<char>('0' + random() % 10)); break;
            case 1: line += std::string(1 + random() % 5, ' '); break;
            case 2: line += random() % 2 ? "-" : "%"; break;
            default: line += std::to_string(random() % 100000); break;
        }
    }
    return line;
}

TEST_F(CimFixture, TheReadingStoresWhatThePlainRulesStore) {
    std::mt19937 random(22);
    std::vector<std::string> lines = EdgeLines();
    for (int i = 0; i < 30000; ++i) lines.push_back(i % 3 == 0 ? RandomNoiseLine(random) : RandomCimLine(random));
    const std::pair<CimConversion, const char*> conversions[] = {
        {CimConversion::Fastest, "fastest conversion"}, {CimConversion::Shuffles, "16-byte shuffles"},
        {CimConversion::FieldByField, "field by field"}};
    for (const auto& [conversion, name] : conversions) {
        for (const int sectorCount : {5000, 20000}) {
            SCOPED_TRACE(std::string(name) + ", " + std::to_string(sectorCount) + " sectors");
            auto reference = std::make_unique<Universe>(), read = std::make_unique<Universe>();
            reference->SectorCount = read->SectorCount = static_cast<int16_t>(sectorCount);
            std::vector<std::string> referenceMessages, readMessages;
            int referenceLargest = 0;
            SectorsOutside outside;
            for (const std::string& line : lines) {
                // What follows a line in the reader's buffer is arbitrary: here, digits, blanks and "%".
                std::string buffer = line;
                for (int k = 0; k < 64; ++k) buffer += "0 9%-"[random() % 5];
                const char expected = plain::Read(*reference, line, referenceMessages, referenceLargest);
                const CimLineKind kind = ReadCimLine(
                    *read, std::string_view(buffer.data(), line.size()),
                    [&](const ImportItem& item) { readMessages.push_back(testing::ProgressLine(item)); }, &outside, conversion);
                ASSERT_EQ(kind, expected == 'w' ? CimLineKind::Warps : expected == 'p' ? CimLineKind::Port : CimLineKind::None)
                    << '"' << line << '"';
                ASSERT_EQ(readMessages, referenceMessages) << '"' << line << '"';
                ASSERT_EQ(outside.largest, referenceLargest) << '"' << line << '"';
                // The line's own sector at once, so that a later line cannot hide what it stored.
                const int sector = plain::Value(line, 1, plain::Digit(plain::At(line, 5)) ? 5 : 4);
                if (sector >= 1 && sector <= sectorCount) {
                    ASSERT_EQ(read->WarpTable[sector], reference->WarpTable[sector]) << '"' << line << '"';
                    ASSERT_EQ(read->PortTable[sector], reference->PortTable[sector]) << '"' << line << '"';
                }
            }
            for (int s = 1; s <= sectorCount; ++s) {
                ASSERT_EQ(read->WarpTable[s], reference->WarpTable[s]) << s;
                ASSERT_EQ(read->PortTable[s], reference->PortTable[s]) << s;
                ASSERT_EQ(read->SectorStatusTable[s], reference->SectorStatusTable[s]) << s;
            }
            // The made lines must have been read, not only passed over alike.
            EXPECT_GT(referenceMessages.size(), 2000u);
            int withWarps = 0;
            for (int s = 1; s <= 99; ++s) withWarps += reference->WarpTable[s].Warp[1] != 0;
            EXPECT_GT(withWarps, 50);
        }
    }
}

// A line of a sector alone, beyond the universe, stores nothing but is noted, whatever the bytes
// after it in the reader's buffer are (a "0" there is where a first warp's "0" would stand).
TEST_F(CimFixture, ASectorAloneBeyondTheUniverseIsNotedWhateverFollowsIt) {
    const std::pair<CimConversion, const char*> conversions[] = {
        {CimConversion::Fastest, "fastest conversion"}, {CimConversion::Shuffles, "16-byte shuffles"},
        {CimConversion::FieldByField, "field by field"}};
    const std::pair<std::string, int> lines[] = {{"5346", 5346}, {" 5346", 5346}, {"12345", 12345}, {"   7", 0}, {"    7", 0}};
    for (const auto& [conversion, name] : conversions) {
        for (const auto& [line, noted] : lines) {
            for (const char* after : {"\n    1", "\n00000", "\r\n0000", "  0    "}) {
                SCOPED_TRACE(std::string(name) + ": \"" + line + "\" then \"" + after + "\"");
                std::string buffer = line + after;
                buffer.resize(line.size() + 64, '0');
                SectorsOutside outside;
                EXPECT_EQ(ReadCimLine(*u, std::string_view(buffer.data(), line.size()), {}, &outside, conversion), CimLineKind::None);
                EXPECT_EQ(outside.largest, noted);
            }
        }
    }
    EXPECT_EQ(Warps(7), std::vector<int>(MaxWarps, 0));
}

}  // namespace
}  // namespace corvane
