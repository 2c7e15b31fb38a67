/*
 * Checks the saved universe from its byte layout up to the dialogs that open, create and save it.
 * The codec tests encode a Universe to bytes and decode it again in memory, and the Refusal tests
 * alter a known 3-sector image to see what is turned away and what is repaired. The dialog tests
 * feed scripted keys to a TestApp, then compare the screen transcript, the universe and the files
 * left on disk. Their relative file names depend on the fixture having moved the whole process
 * into a fresh directory, so two of these tests cannot run at once in one process.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "console_harness.h"
#include "core/data_file.h"
#include "file_size_limit.h"
#include "home/data_file_screen.h"
#include "home/main_menu.h"
#include "home/startup_screen.h"
#include "platform/files.h"
#include "random_universe.h"
#include "scoped_environment.h"
#include "store/data_file_store.h"
#include "store/recovery.h"

namespace corvane {
namespace {

using testing::TestApp;

// Every field that a file read may change, or must leave alone.
void ExpectSameDatabase(const Universe& a, const Universe& b) {
    EXPECT_EQ(a.SectorCount, b.SectorCount);
    EXPECT_EQ(a.FileTitle, b.FileTitle);
    // The tables are compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both
    // operands, which here are whole tables. A failure therefore names the table but not the entry
    // that differs.
    EXPECT_TRUE(a.PortTable == b.PortTable);
    EXPECT_TRUE(a.WarpTable == b.WarpTable);
    EXPECT_TRUE(a.SectorStatusTable == b.SectorStatusTable);
    EXPECT_TRUE(a.BustTable == b.BustTable);
    EXPECT_TRUE(a.SpaceLaneTable == b.SpaceLaneTable);
    EXPECT_TRUE(a.PlanetTable == b.PlanetTable);
    // The back doors are not part of the file image. A test that compares a universe with one read
    // back must first make the two lists agree, or this line fails.
    EXPECT_TRUE(a.BackDoorList == b.BackDoorList);
}

// Random values in every saved field, the lists included: any 16-bit value where the file may hold
// one, and within range where a value outside it is damage (percentages, sectors of busts and lanes).
void FillEverything(Universe& u, int sectors, uint32_t seed) {
    // The general filler runs first and the loops below overwrite parts of its work, so this order
    // must stay. Both generators start from the same seed, which makes a failure repeatable.
    testing::RandomUniverseOptions options;
    options.sectorCount = sectors;
    testing::FillRandomUniverse(u, seed, options);
    std::mt19937 random(seed);
    // The cast to uint16_t keeps the low 16 bits and the second one reads them as signed, so
    // negative values turn up as well. That exercises the sign when two bytes are joined again.
    auto any16 = [&] { return static_cast<int16_t>(static_cast<uint16_t>(random())); };
    for (int s = 1; s <= sectors; ++s) {
        SectorStatus& st = u.SectorStatusTable[s];
        // The enemy flag is drawn from 0 and 1 because the decoder treats 2 as damage. The other
        // three fields may hold any 16-bit value.
        st = {static_cast<uint8_t>(random() % 2), any16(), any16(), any16()};
        // The remainder runs from 0 to LargestPercent inclusive. A larger percentage would be
        // removed as damage on reading, and the round trip would then fail for a reason that has
        // nothing to do with the codec.
        u.PortTable[s].Percent[2] = static_cast<int16_t>(random() % (LargestPercent + 1));
    }
    // Gives 0 to sectors inclusive. The modulus is one more than the count, so with 300 sectors
    // the largest result is 300, the last sector that is still valid.
    auto anySector = [&] { return static_cast<int16_t>(random() % static_cast<uint32_t>(sectors + 1)); };
    // The second field takes all 32 bits of the generator, so a codec that kept only half of it
    // would be caught.
    for (BustRecord& b : u.BustTable) b = {anySector(), static_cast<uint32_t>(random())};
    for (LaneRow& row : u.SpaceLaneTable)
        for (int16_t& s : row) s = anySector();
    int i = 0;
    for (PlanetRecord& p : u.PlanetTable) {
        // Name lengths follow the index and wrap after 20, the most the file holds, so an empty
        // name occurs at index 0 and longer ones after it. The letter changes with the index too,
        // so names stored under the wrong planet show up.
        p = {std::string(static_cast<std::size_t>(i % 21), static_cast<char>('A' + i)), any16(), any16(), any16(),
             "MKOLCHU"[i % 7]};
        ++i;
    }
    u.FileTitle = "The Final Frontier";
}

TEST(DataFileCodec, SizeFollowsSectorCount) {
    auto u = std::make_unique<Universe>();
    // The sizes follow 1779 + 32 * sectors. A sector takes 13 bytes of port, 12 of warps and 7 of
    // status; the fixed part is an 83-byte header, 336 bytes of busts, 800 of lanes and 560 of
    // planets. For 3 sectors that is 1779 + 96 = 1875.
    for (int n : {1, 3, 100, 5000, 5001, 20000}) {
        u->SectorCount = static_cast<int16_t>(n);
        EXPECT_EQ(EncodeDataFile(*u).size(), static_cast<std::size_t>(DataFileSize(n))) << n;
    }
    // Literal sizes pin the format itself. The loop above would still pass if the encoder and
    // DataFileSize changed together, and files already saved could then no longer be read.
    EXPECT_EQ(DataFileSize(3), 1875);
    EXPECT_EQ(DataFileSize(5000), 161779);
    EXPECT_EQ(DataFileSize(20000), 641779);   // the sector count still fits its 16-bit field
}

TEST(DataFileCodec, FieldsStandAtTheirOffsets) {
    auto u = std::make_unique<Universe>();
    // Three sectors are enough to show the stride of each per-sector table, and they keep the
    // offsets below small. The tables follow one another whole, so each later table starts 32
    // bytes further on for every sector added.
    u->SectorCount = 3;
    u->FileTitle = "Ab";
    // Negative and two-byte values with unequal halves are chosen so that a swapped byte order or
    // a lost sign changes the bytes: -2 is stored as FE FF and 300 as 2C 01.
    u->PortTable[2].Amount[1] = -2;
    u->PortTable[3].Percent[3] = 0x1234;
    u->PortTable[3].PortClass = 9;
    u->WarpTable[1].Warp[2] = 300;
    u->SectorStatusTable[2].EnemyFlag = 1;
    u->SectorStatusTable[2].Fighters = -300;
    u->SectorStatusTable[3].LimpetMines = 7;
    u->BustTable[1] = {2, 0x1C6A6000u};
    // The first and last records of the fixed tables are set, here bust 56 and below lane 8 entry
    // 50 and planet 20, so a wrong record size or count moves at least one of them.
    u->BustTable[56].Sector = 3;
    u->SpaceLaneTable[2][1] = 0x0102;
    u->SpaceLaneTable[8][50] = 3;
    u->PlanetTable[1].Name = "Terra";
    u->PlanetTable[2].Sector = 3;
    u->PlanetTable[2].PlanetClass = 'M';
    u->PlanetTable[20].CitadelLevel = 5;
    std::vector<uint8_t> b = EncodeDataFile(*u);
    ASSERT_EQ(b.size(), 1875u);

    struct Expect { std::size_t offset; std::vector<uint8_t> bytes; };
    // Offsets are written as sums that show the layout. 83 is the end of the header, 96 the
    // per-sector part of 3 sectors, 419 is 83 plus 56 busts of 6 bytes, and 1219 is 419 plus 8
    // lanes of 50 two-byte entries. Planet records are 28 bytes: a length byte, 20 characters,
    // three 16-bit fields and the class.
    const Expect cases[] = {
        {0, {3, 0}},                          // SectorCount
        {2, {2, 'A', 'b', 0}},                // title length and characters
        {83 + 13, {0xFE, 0xFF}},              // sector 2 Amount[1]
        {83 + 26 + 10, {0x34, 0x12, 9}},      // sector 3 Percent[3], PortClass
        {83 + 39 + 2, {0x2C, 0x01}},          // sector 1 Warp[2]
        {83 + 75 + 7, {1, 0xD4, 0xFE}},       // sector 2 EnemyFlag, Fighters
        {83 + 75 + 14 + 5, {7, 0}},           // sector 3 LimpetMines
        {83 + 96, {2, 0, 0x00, 0x60, 0x6A, 0x1C}},   // bust 1
        {83 + 96 + 55 * 6, {3, 0}},           // bust 56
        {419 + 96 + 100, {0x02, 0x01}},       // lane 2, entry 1
        {419 + 96 + 798, {3, 0}},             // lane 8, entry 50
        {1219 + 96, {5, 'T', 'e', 'r', 'r', 'a', 0}},        // planet 1 name
        {1219 + 96 + 28 + 21, {3, 0}},        // planet 2 Sector
        {1219 + 96 + 28 + 27, {'M'}},         // planet 2 PlanetClass
        {1219 + 96 + 19 * 28 + 25, {5, 0, 0}},               // planet 20 CitadelLevel, class
    };
    // Only the listed bytes are compared, so the zero after a name in the table checks that the
    // padding starts right behind its last character.
    for (const Expect& e : cases)
        for (std::size_t i = 0; i < e.bytes.size(); ++i)
            EXPECT_EQ(b[e.offset + i], e.bytes[i]) << "offset " << e.offset + i;
}

TEST(DataFileCodec, RoundTripRestoresEveryField) {
    auto saved = std::make_unique<Universe>();
    FillEverything(*saved, 300, 7);
    auto read = std::make_unique<Universe>();
    // These three values lie outside the file image. They are set before decoding to prove that a
    // successful read leaves them in place and does not reset the whole universe.
    read->CurrentSector = 42;
    read->GameStatus.DaysRunning = 12;
    read->BackDoorList[1] = {4, 5};
    ASSERT_TRUE(DecodeDataFile(EncodeDataFile(*saved), *read));
    saved->BackDoorList[1] = {4, 5};   // not in the file: the reader's own is kept
    ExpectSameDatabase(*saved, *read);
    EXPECT_EQ(read->CurrentSector, 42);
    EXPECT_EQ(read->GameStatus.DaysRunning, 12);
}

TEST(DataFileCodec, EntriesAboveTheNewSectorCountKeepTheirValues) {
    // The larger universe is the target here, so sectors 101 to 200 are above the count that the
    // file brings. Decoding must replace sectors 1 to 100 and leave the rest of the tables
    // untouched.
    auto big = std::make_unique<Universe>();
    FillEverything(*big, 200, 1);
    auto small = std::make_unique<Universe>();
    FillEverything(*small, 100, 2);
    // A copy taken before decoding, since big itself is about to be changed and could not serve as
    // its own reference.
    auto expected = std::make_unique<Universe>(*big);
    ASSERT_TRUE(DecodeDataFile(EncodeDataFile(*small), *big));
    EXPECT_EQ(big->SectorCount, 100);
    for (int s = 1; s <= 100; ++s) EXPECT_EQ(big->WarpTable[s], small->WarpTable[s]) << s;
    for (int s = 101; s <= 200; ++s) {
        EXPECT_EQ(big->PortTable[s], expected->PortTable[s]) << s;
        EXPECT_EQ(big->WarpTable[s], expected->WarpTable[s]) << s;
        EXPECT_EQ(big->SectorStatusTable[s], expected->SectorStatusTable[s]) << s;
    }
}

TEST(DataFileCodec, OverlongLengthBytesAreClamped) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 1;
    // Title and name are filled to their limits of 80 and 20 characters. With no zero padding
    // behind them, a length byte that is too large is cut to the limit and does not count as text
    // ending in zeros.
    u->FileTitle = std::string(80, 't');
    u->PlanetTable[1].Name = std::string(20, 'n');
    std::vector<uint8_t> b = EncodeDataFile(*u);
    b[2] = 200;
    // With one sector the planets start at 1219 + 32, and this is the length byte of the first
    // one. Reading 255 characters from here would run on through the records that follow.
    b[1219 + 32] = 255;
    auto read = std::make_unique<Universe>();
    ASSERT_TRUE(DecodeDataFile(b, *read));
    EXPECT_EQ(read->FileTitle, std::string(80, 't'));
    EXPECT_EQ(read->PlanetTable[1].Name, std::string(20, 'n'));
}

// Holds a filled 300-sector target with a copy of it, and the valid 1875-byte image of a small
// universe for tests to damage. Because the target differs from that image almost everywhere, a
// decoder that wrote some fields before it refused the file would be noticed.
struct Refusal : ::testing::Test {
    void SetUp() override {
        FillEverything(*before, 300, 3);
        *target = *before;
        good->SectorCount = 3;
        good->FileTitle = "small";
        good->WarpTable[1].Warp[1] = 2;
        file = EncodeDataFile(*good);
    }
    // Decodes into the shared target and then compares it with the untouched copy, so one call can
    // follow another without a new set-up. An empty reason skips the check of the wording but
    // still requires a refusal.
    void ExpectRefused(const std::vector<uint8_t>& bytes, const std::string& reason) {
        Status s = DecodeDataFile(bytes, *target);
        EXPECT_FALSE(s) << bytes.size() << " bytes";
        if (!reason.empty()) {
            EXPECT_EQ(s.message(), reason);
        }
        ExpectSameDatabase(*before, *target);
    }
    std::unique_ptr<Universe> before = std::make_unique<Universe>();
    std::unique_ptr<Universe> target = std::make_unique<Universe>();
    std::unique_ptr<Universe> good = std::make_unique<Universe>();
    std::vector<uint8_t> file;
};

TEST_F(Refusal, EveryTruncationLength) {
    // Runs through the lengths 0 to 1874, so the cut falls inside the header, at each table
    // boundary and in the middle of records.
    for (std::size_t length = 0; length < file.size(); ++length) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(length));
        ExpectRefused(cut, "");
    }
    ExpectRefused({}, "0 bytes, shorter than a header");
    // The header is 83 bytes: two for the sector count, one for the title length and 80 for the
    // title. One byte less cannot be judged by its sector count, hence a different message from
    // the one for a short body.
    ExpectRefused(std::vector<uint8_t>(file.begin(), file.begin() + 82), "82 bytes, shorter than a header");
    ExpectRefused(std::vector<uint8_t>(file.begin(), file.end() - 1), "1874 bytes, 1875 expected");
}

TEST_F(Refusal, TooLong) {
    std::vector<uint8_t> longer = file;
    longer.push_back(0);
    ExpectRefused(longer, "1876 bytes, 1875 expected");
    // One byte above the size for MaxSectors, 641780 in all. The header still claims 3 sectors,
    // yet the message names the overall limit, so that limit is checked before the size the header
    // calls for.
    longer.resize(static_cast<std::size_t>(DataFileSize(MaxSectors)) + 1);
    ExpectRefused(longer, "more than 641779 bytes");
}

TEST_F(Refusal, SectorCountOutsideTheUniverse) {
    const std::pair<int16_t, const char*> cases[] = {
        {0, "its header gives 0 sectors"},
        {-1, "its header gives -1 sectors"},
        {20001, "its header gives 20001 sectors"},
        {32767, "its header gives 32767 sectors"},
    };
    for (auto [count, reason] : cases) {
        std::vector<uint8_t> damaged = file;
        // The count is stored low byte first. 20001 is 0x4E21 and becomes 21 4E; -1 becomes FF FF
        // and must be read back as signed to give the message above.
        damaged[0] = static_cast<uint8_t>(count & 0xFF);
        damaged[1] = static_cast<uint8_t>((count >> 8) & 0xFF);
        ExpectRefused(damaged, reason);
        // Sized for the count it claims, where that is possible, and still refused.
        if (count == 20001) damaged.resize(static_cast<std::size_t>(DataFileSize(20001)));
        // The wording is left open here because the resized file breaks two rules: its count is
        // too high and, at 641811 bytes, it is longer than the largest file allowed.
        ExpectRefused(damaged, "");
    }
}

// Damage the layout cannot show is taken out as the file is read, and the first of it named. The
// file of 3 sectors: the title "small" at 2, ports at 83, warps at 122, statuses at 158, busts at
// 179, lanes at 515, planets at 1315.
TEST_F(Refusal, DamageInsideIsNamedAndRemoved) {
    struct Plant {
        std::size_t offset;
        int16_t value;
    };
    struct Case {
        std::vector<Plant> plants;
        // How many damaged entries the decoder must count. The text beside it describes the first
        // in file order, not in the order planted: in the case with three plants the port class is
        // listed last but named first, since ports come before warps.
        int entries;
        std::string first;
    } cases[] = {
        {{{83 + 13 + 12, 11}}, 1, "sector 2 has port class 11"},
        {{{83 + 13 + 12, 255}}, 1, "sector 2 has port class 255"},
        {{{83 + 6, 1000}}, 1, "sector 1 has a percentage of 1000"},
        {{{83 + 26 + 10, -1}}, 1, "sector 3 has a percentage of -1"},
        {{{122 + 2, 4}}, 1, "sector 1 has a warp to sector 4"},
        {{{122 + 12 + 10, -1}}, 1, "sector 2 has a warp to sector -1"},
        {{{122 + 24, 30000}}, 1, "sector 3 has a warp to sector 30000"},
        {{{515, 1}, {517, 2}, {519, 30000}, {521, 3}}, 1, "space lane 1 passes sector 30000"},
        {{{515 + 100 * 7 + 98, -1}}, 1, "space lane 8 passes sector -1"},
        {{{122 + 2, 4}, {122 + 4, -7}, {83 + 12, 200}}, 3, "sector 1 has port class 200"},
        {{{158 + 7, 2}}, 1, "sector 2 has an enemy flag of 2"},
        {{{158 + 14, 255}, {122 + 24, 30000}}, 2, "sector 3 has a warp to sector 30000"},
        // A length byte grown over the zero padding after its characters; above the most, the most.
        {{{2, 8}}, 1, "the title ends in 3 zero bytes"},
        {{{2, 133}}, 1, "the title ends in 75 zero bytes"},
        {{{1315 + 28, 4}}, 1, "planet 2's name ends in 4 zero bytes"},
        {{{2, 69}, {1315 + 28 * 19, 255}}, 2, "the title ends in 64 zero bytes"},
        // Busts keep any sector: the player may enter one by hand.
        {{{179, -4}, {179 + 6 * 55, 9999}}, 0, ""},
        // At the edges of the ranges nothing is damaged.
        {{{122 + 2, 3}, {83 + 6, 999}, {83 + 8, 0}, {515, 3}, {179, 3}, {158 + 7, 1}, {2, 4}}, 0, ""},
    };
    // The cases share one target, while the damaged bytes start anew from the clean image each
    // time. Each successful decode replaces sectors 1 to 3, so nothing planted in one case reaches
    // the next.
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = file;
        for (const Plant& p : c.plants) {
            // A port class, an enemy flag and a length are one byte; every other field two.
            const bool oneByte = p.offset == 2 || (p.offset >= 83 && p.offset < 122 && (p.offset - 83) % 13 == 12) ||
                                 (p.offset >= 158 && p.offset < 179 && (p.offset - 158) % 7 == 0) ||
                                 (p.offset >= 1315 && (p.offset - 1315) % 28 == 0);
            // Going through uint16_t gives negative values defined bytes: -7 becomes FFF9 and is
            // stored as F9 FF. For one-byte fields the high half must not be written, or it would
            // spill into the neighbouring field and add a second damage.
            damaged[p.offset] = static_cast<uint8_t>(static_cast<uint16_t>(p.value) & 0xFF);
            if (!oneByte) damaged[p.offset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(p.value) >> 8);
        }
        DataFileDamage damage;
        // Damage inside the tables still counts as success. The caller learns of it only through
        // the optional third argument, so a caller that leaves it out gets the repaired universe
        // without notice.
        ASSERT_TRUE(DecodeDataFile(damaged, *target, &damage)) << c.first;
        EXPECT_EQ(damage.entries, c.entries) << c.first;
        EXPECT_EQ(damage.first, c.first);
        // What is left is whole: saved again, it opens without damage.
        DataFileDamage again;
        // Encoding the repaired universe and decoding it again shows that the repair leaves
        // nothing the decoder would object to a second time, so a user is not told of the same
        // damage after saving.
        auto reopened = std::make_unique<Universe>();
        ASSERT_TRUE(DecodeDataFile(EncodeDataFile(*target), *reopened, &again));
        EXPECT_EQ(again.entries, 0) << c.first;
        for (int s = 1; s <= 3; ++s) {
            EXPECT_LE(target->PortTable[s].PortClass, LastPortClass);
            for (int k = 1; k <= MaxWarps; ++k) EXPECT_LE(target->WarpTable[s].Warp[k], 3) << c.first;
        }
    }
    // The lane is cut before the sector outside, the warp taken out, the rest kept.
    std::vector<uint8_t> damaged = file;
    // The plain integers are split by hand into low and high byte, so 30000 (0x7530) is stored as
    // 30 75. Warp 2 of sector 1 becomes 9, which is beyond the 3 sectors of the file.
    for (auto [offset, value] : {std::pair{515, 1}, {517, 2}, {519, 30000}, {521, 3}, {122 + 2, 9}})
        damaged[offset] = static_cast<uint8_t>(value & 0xFF), damaged[offset + 1] = static_cast<uint8_t>(value >> 8);
    ASSERT_TRUE(DecodeDataFile(damaged, *target));
    EXPECT_EQ(target->SpaceLaneTable[1][1], 1);
    EXPECT_EQ(target->SpaceLaneTable[1][2], 2);
    // A lane is a path, so whatever follows the bad sector goes too: 1, 2, 30000, 3 becomes 1, 2
    // and zeros, although 3 by itself is a valid sector.
    EXPECT_EQ(target->SpaceLaneTable[1][3], 0);
    EXPECT_EQ(target->SpaceLaneTable[1][4], 0);
    // Warps are independent of each other, so only the bad one is removed and the good warp to
    // sector 2 stays where it was.
    EXPECT_EQ(target->WarpTable[1].Warp[1], 2);
    EXPECT_EQ(target->WarpTable[1].Warp[2], 0);
}

TEST(DataFileDamageNote, OneLineNamesTheFileTheFirstDamageAndHowMuch) {
    // No damage gives an empty note, which lets a caller use the text itself to tell whether there
    // is anything to show.
    EXPECT_EQ(DamageNote("game.crv", {}), "");
    // One entry and several entries have different endings, so both forms are compared in full.
    // The path is repeated as given, folder included.
    EXPECT_EQ(DamageNote("game.crv", {1, "sector 12 has a warp to sector 30000"}),
              "game.crv was damaged: sector 12 has a warp to sector 30000; the damaged entry was removed.");
    EXPECT_EQ(DamageNote("a/b.crv", {17, "space lane 3 passes sector -1"}),
              "a/b.crv was damaged: space lane 3 passes sector -1; 17 damaged entries were removed.");
}

TEST(DataFileNames, DefaultExtension) {
    // A dot in the last part of the path counts as an extension and suppresses the default one. In
    // ../v1.2/game the dots belong to folders, so .crv is still added.
    const std::pair<const char*, const char*> cases[] = {
        {"game", "game.crv"},        {"game.dat", "game.dat"},    {"universe1", "universe1.crv"},
        {"abc.x", "abc.x"},          {"longername12", "longername12.crv"}, {"", ".crv"},
        // Paths: only the last part counts for the extension, and nothing is cut.
        {"examples/demo.crv", "examples/demo.crv"}, {"examples/demo", "examples/demo.crv"},
        {"../v1.2/game", "../v1.2/game.crv"},
    };
    for (auto [typed, name] : cases) EXPECT_EQ(WithDefaultExtension(typed), name) << typed;
    // A path of 198 characters guards against a fixed-size name buffer: the result must be the
    // whole path plus the extension.
    const std::string deep = std::string(196, 'd') + "/x";
    EXPECT_EQ(WithDefaultExtension(deep), deep + ".crv");
}

// Each test works in a directory of its own.
struct DataFileDialog : ::testing::Test {
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/corvane-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // The process leaves the directory before it is deleted; otherwise it would be left with a
        // working directory that no longer exists.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    // Saves a small universe through the real save path, so these tests rely on SaveDataFile to
    // set up their files. A failed ASSERT here ends this helper only, and the calling test goes
    // on.
    void WriteUniverse(const std::string& name, int sectors, const std::string& title) {
        auto u = std::make_unique<Universe>();
        u->SectorCount = static_cast<int16_t>(sectors);
        u->FileTitle = title;
        u->FileName = name;
        ASSERT_TRUE(SaveDataFile(*u));
    }
    static std::vector<uint8_t> Bytes(const std::string& name) {
        std::vector<uint8_t> bytes;
        // The limit of 1048576 bytes is above the 641779 of the largest data file, so it does not
        // cut short a valid one.
        EXPECT_TRUE(ReadWholeFile(name, bytes, 1 << 20));
        return bytes;
    }
    std::filesystem::path dir, old;
};

TEST_F(DataFileDialog, SaveWritesTheExactImage) {
    TestApp t("", 3);
    t->u.FileName = "three.crv";
    t->u.WarpTable[3].Warp[1] = 1;
    ASSERT_TRUE(SaveDataFile(t->u));
    EXPECT_EQ(Bytes("three.crv"), EncodeDataFile(t->u));
    // 1875 is the fixed size for 3 sectors, stated as a number so that a format change is noticed
    // here even though the encoder agrees with itself.
    EXPECT_EQ(std::filesystem::file_size("three.crv"), 1875u);
    // Only the target is left behind, no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);

    // Saving again replaces the file and keeps its permissions.
    namespace fs = std::filesystem;
    // These permissions, 0640, differ from what a new file commonly gets. If the save created a
    // replacement without copying the mode, the check below would fail.
    fs::permissions("three.crv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    t->u.WarpTable[3].Warp[1] = 2;
    ASSERT_TRUE(SaveDataFile(t->u));
    EXPECT_EQ(Bytes("three.crv"), EncodeDataFile(t->u));
    EXPECT_EQ(fs::status("three.crv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DataFileDialog, FailedSaveKeepsTheOldFileAndSaysWhy) {
    WriteUniverse("old.crv", 3, "old");
    const std::vector<uint8_t> oldBytes = Bytes("old.crv");
    // 5000 sectors need 161779 bytes, far beyond the 4096 allowed below, so the save breaks off
    // after writing has begun and not when the file is opened.
    TestApp t("", 5000);
    t->u.FileName = "old.crv";

    // A file size limit makes the write itself fail, whoever runs the test.
    Status s = [&] {
        // The limit lives only inside the lambda, and the save has finished by the time it is
        // destroyed. The later checks and the second save therefore run without it.
        testing::FileSizeLimit limit(4096);
        return SaveDataFile(t->u);
    }();

    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(), "Could not save old.crv: File too large.");
    EXPECT_EQ(Bytes("old.crv"), oldBytes);
    // A single directory entry means that the half-written temporary file was removed as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);

    t->u.FileName = "nodir/x.crv";
    EXPECT_EQ(SaveDataFile(t->u).message(), "Could not save nodir/x.crv: No such file or directory.");
}

TEST_F(DataFileDialog, SavingThroughASymbolicLinkReplacesTheFileItNames) {
    namespace fs = std::filesystem;
    fs::create_directories("store");
    fs::create_directories("work");
    WriteUniverse("store/real.crv", 3, "old");
    // A relative link target is resolved from the folder that holds the link, so ../store leads
    // from work to the real file. A save that resolved it from the current directory would end up
    // elsewhere.
    fs::create_symlink("../store/real.crv", "work/link.crv");
    fs::create_symlink("work/link.crv", "game.crv");     // a chain of two links
    fs::create_symlink("store/new.crv", "dangling.crv");  // names a file still to be made

    TestApp t("", 3);
    t->u.WarpTable[2].Warp[1] = 3;
    for (const char* name : {"game.crv", "dangling.crv"}) {
        t->u.FileName = name;
        ASSERT_TRUE(SaveDataFile(t->u)) << name;
        // Renaming a new file over the link would turn the link into a regular file and leave the
        // real one stale, so the link must still be a link after the save.
        EXPECT_TRUE(fs::is_symlink(name)) << name;
    }
    EXPECT_TRUE(fs::is_symlink("work/link.crv"));
    EXPECT_EQ(Bytes("store/real.crv"), EncodeDataFile(t->u));
    EXPECT_EQ(Bytes("store/new.crv"), EncodeDataFile(t->u));
    // Exactly the two data files: one replaced, one created through the dangling link, and no
    // temporary file beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator("store"), {}), 2);
}

TEST_F(DataFileDialog, OnlyRegularFilesAreOpenedForReading) {
    WriteUniverse("plain.crv", 3, "plain");
    std::FILE* plain = OpenRegularFile("plain.crv");
    ASSERT_NE(plain, nullptr);
    // The first byte is the low byte of the sector count, 3 here, so the returned stream stands at
    // the start of the file.
    EXPECT_EQ(std::fgetc(plain), 3);
    std::fclose(plain);

    // Opening the pipe must not wait for a writer; reading the device would never end.
    ASSERT_EQ(mkfifo("pipe.cap", 0600), 0);
    std::filesystem::create_directory("folder");
    struct Case {
        const char* path;
        int error;
        Status::Kind kind;
    } cases[] = {{"pipe.cap", EINVAL, Status::Kind::NotAFile},
                 {"/dev/zero", EINVAL, Status::Kind::NotAFile},
                 {"folder", EISDIR, Status::Kind::IsDirectory},
                 {"missing.cap", ENOENT, Status::Kind::NotFound}};
    for (const Case& c : cases) {
        // Cleared first, so that a value left by an earlier call cannot pass for the one this call
        // has to set.
        errno = 0;
        EXPECT_EQ(OpenRegularFile(c.path), nullptr) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
        Status why = Status::Ok();
        // The second call asks for the Status as well. Its text is the bare system message without
        // the path, which leaves the wording around it to the caller.
        EXPECT_EQ(OpenRegularFile(c.path, &why), nullptr) << c.path;
        EXPECT_EQ(why.kind(), c.kind) << c.path;
        EXPECT_EQ(why.message(), std::strerror(c.error)) << c.path;
    }
}

// What went wrong is told by the kind of the result, so no caller looks at errno.
TEST_F(DataFileDialog, ReadingAndSavingTellTheKindOfFailure) {
    WriteUniverse("good.crv", 3, "good");
    // 100 zero bytes are enough for the 83-byte header but wrong for any sector count. The count
    // of 0 is what gets reported, which shows that it is judged before the size.
    std::ofstream("short.crv", std::ios::binary) << std::string(100, '\0');
    std::filesystem::create_directory("folder.crv");
    struct Case {
        const char* name;
        Status::Kind kind;
        const char* message;
    } cases[] = {
        {"good.crv", Status::Kind::Ok, ""},
        {"missing.crv", Status::Kind::NotFound, "File missing.crv was not found."},
        {"short.crv", Status::Kind::Corrupt, "File short.crv is not a Corvane data file (its header gives 0 sectors)."},
        {"folder.crv", Status::Kind::IsDirectory, "File folder.crv could not be read: Is a directory."},
    };
    for (const Case& c : cases) {
        auto u = std::make_unique<Universe>();
        Status read = ReadDataFile(c.name, *u);
        EXPECT_EQ(read.kind(), c.kind) << c.name;
        EXPECT_EQ(read.message(), c.message) << c.name;
    }

    auto u = std::make_unique<Universe>();
    u->SectorCount = 3;
    u->FileName = "nodir/x.crv";
    EXPECT_TRUE(SaveDataFile(*u).IsNotFound());
    u->SectorCount = 0;
    // The path is still the impossible one, yet the result is Invalid and not NotFound: the sector
    // count is checked before the file system has its say.
    EXPECT_TRUE(SaveDataFile(*u).IsInvalid());
}

TEST_F(DataFileDialog, OpenReadsTheNamedFile) {
    WriteUniverse("game.crv", 50, "Game fifty");
    TestApp t("", 100);
    t->u.FileName = "game.crv";
    OpenDataFile(*t);
    EXPECT_EQ(t->u.SectorCount, 50);
    EXPECT_EQ(t->u.FileTitle, "Game fifty");
    // An empty transcript with an empty key script means that opening a good file asks nothing and
    // says nothing.
    EXPECT_EQ(t.console.Transcript(), "");
}

TEST_F(DataFileDialog, SavedFilesOpenWithEveryFieldAtTheEdgeSizes) {
    // The list takes in the smallest and largest universe and the steps around 5000 and 10000,
    // where a size limit or a change in the number of digits could matter.
    for (int n : {1, 2, 5000, 5001, 9999, 10000, 20000}) {
        TestApp saver("", n);
        // The size doubles as the seed, so each size gets its own data and can be repeated alone.
        FillEverything(saver->u, n, static_cast<uint32_t>(n));
        saver->u.FileName = "edge.crv";
        ASSERT_TRUE(SaveDataFile(saver->u));
        EXPECT_EQ(std::filesystem::file_size("edge.crv"), static_cast<std::uintmax_t>(DataFileSize(n)));

        TestApp reader("", 100);
        reader->u.FileName = "edge.crv";
        OpenDataFile(*reader);
        EXPECT_EQ(reader.console.Transcript(), "") << n;
        // The back doors are not saved, so they are copied across before the comparison, which
        // covers them too.
        reader->u.BackDoorList = saver->u.BackDoorList;
        ExpectSameDatabase(saver->u, reader->u);
    }
}

TEST_F(DataFileDialog, NotFoundAsksAgainWithDefaultExtension) {
    WriteUniverse("game.crv", 50, "crv");
    WriteUniverse("game.dat", 60, "dat");
    // Both files exist and have different sector counts, so the count tells which one was opened:
    // game takes the default extension, and game.dat is used as typed.
    const std::pair<const char*, int> cases[] = {{"game\r", 50}, {"game.dat\r", 60}};
    for (auto [typed, sectors] : cases) {
        TestApp t(typed, 100);
        t->u.FileName = "missing.crv";
        OpenDataFile(*t);
        EXPECT_EQ(t->u.SectorCount, sectors);
        EXPECT_EQ(t->u.FileName, sectors == 50 ? "game.crv" : "game.dat");
        // The transcript shows the answer without its carriage return and then a line end, hence
        // the removal of the last character from the typed keys.
        EXPECT_EQ(t.console.Transcript(), std::string("File missing.crv was not found.\n"
                                                       "Enter the name of the data file, blank for new:  ") +
                                               std::string(typed).substr(0, std::string(typed).size() - 1) + "\n");
    }
}

// A recovery file newer than the data file is offered first; taken, its work counts as unsaved
// and is filed under the data file's own name, and the recovery file goes once it is. Declined, it
// may be deleted; it is kept unless the answer is yes. Each question shows its answers and the key.
TEST_F(DataFileDialog, ANewerRecoveryFileIsOffered) {
    struct Case {
        const char* name;
        const char* keys;
        bool recoveryNewer;
        bool recoveryDamaged;
        const char* title;
        // The unsaved-changes flag after opening. It is 1 only when the recovery file was taken,
        // since that work is not yet in the data file.
        int dirty;
        bool kept;           // the recovery file is still there after the dialog
        bool keptAfterSave;  // and after the work is filed to the data file
        const char* transcript;
    };
    const Case cases[] = {
        {"Taken", "y", true, false, "kept", 1, true, false,
         "game.crv.save holds changes to game.crv that were not saved.\n"
         "Open game.crv.save instead? (Y/N)  y\n"},
        {"Refused and kept", "nn", true, false, "saved", 0, true, true,
         "game.crv.save holds changes to game.crv that were not saved.\n"
         "Open game.crv.save instead? (Y/N)  n\n"
         "Delete game.crv.save? (Y/N)  n\n"},
        {"Refused, kept at any other key", "N\r", true, false, "saved", 0, true, true,
         "game.crv.save holds changes to game.crv that were not saved.\n"
         "Open game.crv.save instead? (Y/N)  N\n"
         "Delete game.crv.save? (Y/N)  \n"},
        {"Refused and deleted", "nY", true, false, "saved", 0, false, false,
         "game.crv.save holds changes to game.crv that were not saved.\n"
         "Open game.crv.save instead? (Y/N)  n\n"
         "Delete game.crv.save? (Y/N)  Y\n"},
        {"Older", "", false, false, "saved", 0, true, true, ""},
        {"Damaged", "Y", true, true, "saved", 0, true, true,
         "game.crv.save holds changes to game.crv that were not saved.\n"
         "Open game.crv.save instead? (Y/N)  Y\n"
         "File game.crv.save is not a Corvane data file (4 bytes, shorter than a header).\n"},
    };
    for (const Case& c : cases) {
        WriteUniverse("game.crv", 20, "saved");
        if (c.recoveryDamaged) {
            std::ofstream("game.crv.save") << "junk";
        } else {
            auto kept = std::make_unique<Universe>();
            kept->SectorCount = 20;
            kept->FileTitle = "kept";
            kept->FileName = "game.crv";
            ASSERT_TRUE(WriteRecoveryFile(*kept));
        }
        const auto now = std::filesystem::last_write_time("game.crv");
        // The times are set five seconds apart because two files written one after the other may
        // carry the same time stamp, and which of them is newer decides whether the offer appears.
        std::filesystem::last_write_time("game.crv.save", now + (c.recoveryNewer ? 1 : -1) * std::chrono::seconds(5));
        TestApp t(c.keys, 100);
        t->u.FileName = "game.crv";
        OpenDataFile(*t);
        EXPECT_TRUE(t.console.ScriptDone()) << c.name;
        EXPECT_EQ(t->u.FileTitle, c.title) << c.name;
        EXPECT_EQ(t->u.DirtyFlag, c.dirty) << c.name;
        // The name stays that of the data file even when the recovery file was read, so the next
        // save goes to game.crv and not to game.crv.save.
        EXPECT_EQ(t->u.FileName, "game.crv") << c.name;
        EXPECT_EQ(t.console.Transcript(), c.transcript) << c.name;
        EXPECT_EQ(std::filesystem::exists("game.crv.save"), c.kept) << c.name;
        // Saving removes the recovery file only in the case where its contents were taken. One
        // that was refused, older or unreadable may hold work found nowhere else and stays on
        // disk.
        ASSERT_TRUE(t->ws.Save()) << c.name;
        EXPECT_EQ(std::filesystem::exists("game.crv.save"), c.keptAfterSave) << c.name;
        // Clears away what this case left, so that the next case starts with the one recovery file
        // it makes itself.
        std::filesystem::remove("game.crv.save");
    }
}

// Work kept in the middle of an import: the offer says so on a line of its own.
TEST_F(DataFileDialog, TheOfferTellsOfAnImportThatWasCutShort) {
    WriteUniverse("game.crv", 20, "saved");
    auto kept = std::make_unique<Universe>();
    kept->SectorCount = 20;
    kept->FileTitle = "kept";
    kept->FileName = "game.crv";
    // The third argument names the import that was under way. It reaches the offer by way of a
    // separate .note file, because the recovery file itself is a plain data file with no room for
    // it.
    ASSERT_TRUE(WriteRecoveryFile(*kept, SystemFiles(), "big.cap"));
    std::filesystem::last_write_time("game.crv.save", std::filesystem::last_write_time("game.crv") + std::chrono::seconds(5));
    TestApp t("y", 100);
    t->u.FileName = "game.crv";
    OpenDataFile(*t);
    EXPECT_EQ(t.console.Transcript(),
              "game.crv.save holds changes to game.crv that were not saved.\n"
              "The import of big.cap was cut short; what was read before is in it.\n"
              "Open game.crv.save instead? (Y/N)  y\n");
    EXPECT_EQ(t->u.FileTitle, "kept");
    // Filed, the work is in the data file, and the recovery file goes with its note.
    ASSERT_TRUE(t->ws.Save());
    EXPECT_FALSE(std::filesystem::exists("game.crv.save"));
    EXPECT_FALSE(std::filesystem::exists("game.crv.save.note"));
}

// The offer comes at most once more after a refusal: at the next opening, where it can be deleted.
TEST_F(DataFileDialog, ARecoveryFileDeletedAtTheSecondOfferIsGone) {
    WriteUniverse("game.crv", 20, "saved");
    auto kept = std::make_unique<Universe>();
    kept->SectorCount = 20;
    kept->FileName = "game.crv";
    ASSERT_TRUE(WriteRecoveryFile(*kept));
    std::filesystem::last_write_time("game.crv.save", std::filesystem::last_write_time("game.crv") + std::chrono::seconds(5));
    // Three openings in turn: refuse and keep, refuse and delete, then no keys at all. With the
    // file gone the third opening must ask nothing; a question there would find no key in the
    // script.
    for (const char* keys : {"nn", "ny", ""}) {
        TestApp t(keys, 100);
        t->u.FileName = "game.crv";
        OpenDataFile(*t);
        EXPECT_TRUE(t.console.ScriptDone()) << keys;
        EXPECT_EQ(t.console.Transcript().find("Open game.crv.save") != std::string::npos, *keys != '\0') << keys;
    }
    EXPECT_FALSE(std::filesystem::exists("game.crv.save"));
}

TEST_F(DataFileDialog, TheRecoveryFileLiesBesideTheDataFileWithItsPermissions) {
    std::filesystem::create_directory("games");
    WriteUniverse("games/one.crv", 12, "one");
    // Owner-only permissions on the data file have to carry over, or the recovery file would let
    // other users read work that the data file keeps from them.
    std::filesystem::permissions("games/one.crv", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto u = std::make_unique<Universe>();
    u->SectorCount = 12;
    u->FileTitle = "changed";
    u->FileName = "games/one.crv";
    ASSERT_TRUE(WriteRecoveryFile(*u));
    EXPECT_EQ(RecoveryFileName("games/one.crv"), "games/one.crv.save");
    EXPECT_EQ(Bytes("games/one.crv.save"), EncodeDataFile(*u));
    EXPECT_EQ(std::filesystem::status("games/one.crv.save").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(RecoveryFileIsNewer("games/one.crv"));

    // A read-only data file: its recovery file stays one that the next hang-up can replace.
    std::filesystem::permissions("games/one.crv", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    ASSERT_TRUE(WriteRecoveryFile(*u));
    u->FileTitle = "changed again";
    // The second write is the real check. A recovery file that had taken over the read-only mode
    // would block it, so the owner's write permission is added: 0440 on the data file gives 0640
    // here.
    ASSERT_TRUE(WriteRecoveryFile(*u));
    EXPECT_EQ(Bytes("games/one.crv.save"), EncodeDataFile(*u));
    EXPECT_EQ(std::filesystem::status("games/one.crv.save").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);

}

// A data file whose folder takes no file: the work goes to the user's state folder, made for the
// user alone, else to a folder of the user's own in the temporary folder, under the data file's
// name and a hash of its full path; the next opening finds it there. Where nothing takes it, the
// first place's failure is said in one line.
TEST_F(DataFileDialog, TheRecoveryFileFallsBackToTheStateFolderThenTheTemporaryFolder) {
    std::filesystem::create_directory("in");
    { std::ofstream("a file") << "not a folder"; }
    // A path below a regular file can never be made into a folder, not even by the superuser, so
    // this makes a place fail whoever runs the test.
    const std::string here = dir.string(), notAFolder = here + "/a file";
    const std::string user = std::to_string(::geteuid());
    auto u = std::make_unique<Universe>();
    u->SectorCount = 12;
    u->FileTitle = "kept";
    u->FileName = "missing/one.crv";
    struct Case {
        const char* name;
        // An optional without a value stands for a variable that is not set, which differs from
        // one set to a path that cannot be used.
        std::optional<std::string> state, home, temp;
        std::string folder;   // where it goes, empty for nowhere
    };
    const Case cases[] = {
        {"state folder", here + "/state", here + "/in", here + "/tmp", here + "/state/corvane"},
        {"the home's state folder", std::nullopt, here + "/in", here + "/tmp", here + "/in/.local/state/corvane"},
        {"a relative state folder is none", "state", here + "/in", here + "/tmp", here + "/in/.local/state/corvane"},
        {"temporary folder", notAFolder, here + "/in", here + "/tmp", here + "/tmp/corvane-" + user},
        {"no home", std::nullopt, std::nullopt, here + "/tmp", here + "/tmp/corvane-" + user},
        {"nowhere", notAFolder, here + "/in", notAFolder, ""},
    };
    for (const Case& c : cases) {
        // The variables are set for one pass of the loop, since the places are worked out from the
        // environment at the time of each call.
        testing::ScopedVariable state("XDG_STATE_HOME", c.state), home("HOME", c.home), temp("TMPDIR", c.temp);
        std::string keptIn;
        Status kept = WriteRecoveryFile(*u, SystemFiles(), "", &keptIn);
        if (c.folder.empty()) {
            // Three places were tried, but the message speaks of the one beside the data file, the
            // only one whose path the user would recognise.
            EXPECT_EQ(kept.message(), "Could not save missing/one.crv.save: No such file or directory.") << c.name;
            EXPECT_FALSE(RecoveryFileIsNewer("missing/one.crv")) << c.name;
            continue;
        }
        ASSERT_TRUE(kept) << c.name << ": " << kept.message();
        // The name has to be one.crv, a dash, eight characters and .save. The last 13 characters
        // are taken from the result itself, so this checks the length of the hash and not its
        // value.
        EXPECT_EQ(keptIn, c.folder + "/one.crv-" + keptIn.substr(keptIn.size() - 13)) << c.name;
        EXPECT_TRUE(keptIn.ends_with(".save")) << c.name;
        EXPECT_EQ(Bytes(keptIn), EncodeDataFile(*u)) << c.name;
        EXPECT_EQ(std::filesystem::status(c.folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << c.name;
        // The data file does not exist in these cases, and the recovery file must still be found,
        // through the same list of places as when it was written.
        EXPECT_EQ(NewerRecoveryFile("missing/one.crv"), keptIn) << c.name;
        // Deleted at once, so that a later case cannot find this file in a folder that several
        // cases share.
        ASSERT_TRUE(DeleteRecoveryFile(keptIn)) << c.name;
    }

    // Two games of one name get a recovery file each; one game named two ways, the same.
    testing::ScopedVariable state("XDG_STATE_HOME", here + "/state");
    // Place 0 lies beside the data file and place 1 is in the state folder. In the state folder
    // both games would be called one.crv, and only the hash of the full path keeps them apart.
    const std::string first = RecoveryPlaces("in/one.crv")[1].file, second = RecoveryPlaces("missing/one.crv")[1].file;
    EXPECT_NE(first, second);
    EXPECT_EQ(RecoveryPlaces("./in/../in/one.crv")[1].file, first);
    EXPECT_EQ(RecoveryPlaces(here + "/in/one.crv")[1].file, first);
    // Through a symbolic link, the file it names: beside it, and under its name.
    std::filesystem::create_symlink("in/one.crv", "link.crv");
    EXPECT_EQ(RecoveryPlaces("link.crv")[0].file, "./in/one.crv.save");
    EXPECT_EQ(RecoveryPlaces("link.crv")[1].file, first);
    // A read-only copy's places are its own, each of them.
    const std::string copy = ".copy-" + std::to_string(::getpid()) + ".save";
    const std::vector<RecoveryPlace> ofTheCopy = RecoveryPlaces("in/one.crv", true), ofTheHolder = RecoveryPlaces("in/one.crv");
    ASSERT_EQ(ofTheCopy.size(), ofTheHolder.size());
    EXPECT_EQ(ofTheCopy[0].file, "in/one.crv" + copy);
    for (std::size_t place = 1; place < ofTheCopy.size(); ++place) {
        EXPECT_EQ(ofTheCopy[place].folder, ofTheHolder[place].folder) << place;
        // The last five characters are .save. Without them the holder's name must match up to
        // there, hash included, and the copy's own ending follows.
        EXPECT_EQ(ofTheCopy[place].file, ofTheHolder[place].file.substr(0, ofTheHolder[place].file.size() - 5) + copy) << place;
    }
}

TEST_F(DataFileDialog, DamagedOrUnreadableFilesAreRefusedAndAskedAgain) {
    WriteUniverse("good.crv", 20, "good");
    { std::ofstream("bad.crv") << "not a data file"; }
    std::filesystem::create_directory("adir.crv");
    // Three bad answers and then a good one, typed without extension. Each failure leads back to
    // the same question, and the transcript shows a different reason for each kind.
    TestApp t("bad\radir\rtypo\rgood\r", 100);
    t->u.FileName = "bad.crv";
    OpenDataFile(*t);
    EXPECT_EQ(t->u.SectorCount, 20);
    EXPECT_EQ(t.console.Transcript(),
              "File bad.crv is not a Corvane data file (15 bytes, shorter than a header).\n"
              "Enter the name of the data file, blank for new:  bad\n"
              "File bad.crv is not a Corvane data file (15 bytes, shorter than a header).\n"
              "Enter the name of the data file, blank for new:  adir\n"
              "File adir.crv could not be read: Is a directory.\n"
              "Enter the name of the data file, blank for new:  typo\n"
              "File typo.crv was not found.\n"
              "Enter the name of the data file, blank for new:  good\n");
}

// A file with damage inside opens without it, says so on one line, and counts as unsaved.
TEST_F(DataFileDialog, ADamagedFileOpensWithTheDamageNamedAndRemoved) {
    WriteUniverse("hurt.crv", 20, "hurt");
    std::vector<uint8_t> bytes = Bytes("hurt.crv");
    // Skips the header, the 20 port records of 13 bytes and four warp records of 12 bytes, which
    // gives 391, the first warp of sector 5.
    const std::size_t warp = 83 + 13 * 20 + 12 * 4;   // sector 5, warp 1
    bytes[warp] = 0x30;
    bytes[warp + 1] = 0x75;   // 30000
    // Written as raw bytes and not through SaveDataFile, so that the bad warp reaches the disk
    // exactly as planted.
    ASSERT_TRUE(WriteFileAtomically("hurt.crv", bytes));
    TestApp t("", 100);
    t->u.FileName = "hurt.crv";
    OpenDataFile(*t);
    EXPECT_EQ(t.console.Transcript(),
              "hurt.crv was damaged: sector 5 has a warp to sector 30000; the damaged entry was removed.\n");
    EXPECT_EQ(t->u.SectorCount, 20);
    EXPECT_EQ(t->u.WarpTable[5].Warp[1], 0);
    // The repaired universe no longer matches the file, so it counts as changed and the user can
    // save the repair.
    EXPECT_EQ(t->u.DirtyFlag, 1);
}

TEST_F(DataFileDialog, BlankAnswerStartsANewUniverseAndOpensIt) {
    // The answers in order: blank for a new universe, its title, its sector count and its file
    // name. The blank answer is a lone carriage return.
    TestApp t("\rFresh\r250\rfresh\r", 100);
    t->u.FileName = "missing.crv";
    t->u.WarpTable[1].Warp[1] = 2;
    t->u.DirtyFlag = 1;
    OpenDataFile(*t);
    EXPECT_EQ(t->u.FileName, "fresh.crv");
    EXPECT_EQ(t->u.SectorCount, 250);
    EXPECT_EQ(t->u.FileTitle, "Fresh");
    // The warp set before the dialog must be gone, which shows that the tables are cleared and
    // that a new universe does not inherit the old one's map.
    EXPECT_EQ(t->u.WarpTable[1].Warp[1], 0);
    EXPECT_EQ(t->u.DirtyFlag, 1);
    EXPECT_EQ(std::filesystem::file_size("fresh.crv"), static_cast<std::uintmax_t>(DataFileSize(250)));
    EXPECT_TRUE(t.console.ScriptDone());
}

TEST_F(DataFileDialog, NewDataFileDialogTexts) {
    TestApp t("My universe\r1000\rmine\r", 100);
    NewDataFile(*t);
    // The whole transcript is compared, so blank lines and double spaces count. Title and file
    // name are echoed on a line of their own, the sector count on the line of its question.
    EXPECT_EQ(t.console.Transcript(),
              "\n"
              "Enter an identifing String for this data file:  \n"
              "My universe\n"
              "How many sectors in this bbs' universe?  1000\n"
              "\n"
              "The new data files have been initialized.  What file name\n"
              "do you want to use for this data?  (no extension)  \n"
              "mine\n"
              "\n"
              "Stand by, initializing data file...\n"
              "\n"
              "Finished.  Entering Main Program.\n"
              "\n");
    EXPECT_EQ(t->u.SectorCount, 1000);
    EXPECT_EQ(std::filesystem::file_size("mine.crv"), static_cast<std::uintmax_t>(DataFileSize(1000)));
}

TEST_F(DataFileDialog, NewDataFileNamesAndTitle) {
    // 85 characters, five more than the title field of the file holds. The dialog has to cut it to
    // the first 80 so that memory and file agree.
    const std::string title85 = std::string(80, 'a') + "bcdef";
    const std::pair<std::string, std::string> cases[] = {
        {"universe", "universe.crv"}, {"universe1", "universe1.crv"}, {"abc.x", "abc.x.crv"},
        {"tradewars-game1", "tradewars-game1.crv"}, {"longer than twelve", "longer than twelve.crv"}};
    for (const auto& [typed, name] : cases) {
        TestApp t(title85 + "\r10\r" + typed + "\r", 100);
        NewDataFile(*t);
        EXPECT_EQ(t->u.FileName, name);
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
        EXPECT_EQ(t->u.FileTitle, std::string(80, 'a'));
    }
}

TEST_F(DataFileDialog, NewDataFileAsksAgainForSectorsAndForAWritableName) {
    // 0, 20001 and -3 lie just outside or below the range of 1 to 20000. The first file name
    // points into a folder that does not exist, so the save fails and only the name is asked for
    // again, not the title or the count.
    TestApp t("t\r0\r20001\r-3\r40\rnodir/x\rok\r", 100);
    NewDataFile(*t);
    const std::string& out = t.console.Transcript();
    const std::string ask = "How many sectors in this bbs' universe?  ";
    const std::string refused = "A universe has 1 to 20000 sectors.\n";
    EXPECT_NE(out.find(ask + "0\n" + refused + ask + "20001\n" + refused + ask + "-3\n" + refused + ask + "40\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Stand by, initializing data file...\n"
                       "Could not save nodir/x.crv: No such file or directory.\n"
                       "\n"
                       "The new data files have been initialized.  What file name\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(t->u.FileName, "ok.crv");
    EXPECT_EQ(t->u.SectorCount, 40);
    EXPECT_TRUE(std::filesystem::exists("ok.crv"));
}

// Creating a universe under the name of a file that exists would empty that file: ask first.
TEST_F(DataFileDialog, NewDataFileAsksBeforeReplacingAFile) {
    auto existing = std::make_unique<Universe>();
    existing->SectorCount = 7;
    existing->FileName = "kept.crv";
    ASSERT_TRUE(SaveDataFile(*existing));
    // The script refuses the first replacement and agrees to the second. The answer is a single
    // key without a carriage return, which is why Y is followed directly by the spare keys.
    TestApp t("t\r40\rkept\rnkept\rYfresh\r", 100);
    NewDataFile(*t);
    const std::string& out = t.console.Transcript();
    const std::string ask = "do you want to use for this data?  (no extension)  \n";
    EXPECT_NE(out.find(ask + "kept\nFile kept.crv already exists.  Replace it?  \n\n"
                       "The new data files have been initialized.  What file name\n" +
                       ask + "kept\nFile kept.crv already exists.  Replace it?  \n\n"
                       "Stand by, initializing data file...\n"),
              std::string::npos)
        << out;
    // The old file had 7 sectors. The size for 40 proves that it was replaced after the second
    // answer.
    EXPECT_EQ(std::filesystem::file_size("kept.crv"), static_cast<std::uintmax_t>(DataFileSize(40)));
    EXPECT_FALSE(std::filesystem::exists("fresh.crv"));
    EXPECT_EQ(t.console.KeysLeft(), 6u);  // "fresh\r" was never needed
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Saving from the main menu (key F): what the user sees, and what is left on disk.
struct SaveRules : DataFileDialog {
    // Key F on a universe of 3 sectors saved as name; returns what was written on the screen.
    std::string SaveFromMenu(const std::string& name, bool fails) {
        // A good save leaves nothing unsaved, so Q quits at once. After a failure a further key is
        // taken before the menu goes on, and Q then needs y to confirm. A wrong guess about these
        // questions would leave keys over or run out of them.
        TestApp t(fails ? "F\rQy" : "FQ", 3);
        t->u.FileName = name;
        t->u.DirtyFlag = 1;
        // A change that the saved file lacks, so that a save which did nothing would leave
        // different bytes behind.
        t->u.WarpTable[1].Warp[1] = 2;
        MainMenu(*t);
        EXPECT_EQ(t->u.DirtyFlag, fails ? 1 : 0) << name;   // after a failure quitting still warns
        EXPECT_TRUE(t.console.ScriptDone()) << name;
        return t.console.Transcript();
    }
    static struct stat Stat(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
        return st;
    }
};

// A data file with a second name keeps its identity: both names see the save, and a save that
// fails part-way leaves the old contents under both.
TEST_F(SaveRules, AFileWithAnotherNameIsWrittenInPlace) {
    WriteUniverse("linked.crv", 3, "old");
    ASSERT_EQ(::link("linked.crv", "other.crv"), 0);
    const ino_t inode = Stat("linked.crv").st_ino;
    const std::vector<uint8_t> before = Bytes("other.crv");
    EXPECT_EQ(SaveFromMenu("linked.crv", false).find("Could not save"), std::string::npos);
    // The same inode shows that the file was written in place. A rename would give linked.crv a
    // new inode and leave other.crv with the old contents.
    EXPECT_EQ(Stat("linked.crv").st_ino, inode);
    EXPECT_EQ(Stat("other.crv").st_nlink, 2u);
    EXPECT_EQ(Bytes("other.crv"), Bytes("linked.crv"));
    EXPECT_NE(Bytes("other.crv"), before);
    // Writing in place has no old file to fall back on, so the old contents are set aside under
    // this name while the write runs. After a good save it must be gone.
    EXPECT_FALSE(std::filesystem::exists("linked.crv~"));

    // An older copy aside under NAME~ that is another file's name, by a link of either kind:
    // that file keeps its contents.
    for (const bool symbolic : {true, false}) {
        WriteUniverse("precious.crv", 3, "precious");
        const std::vector<uint8_t> precious = Bytes("precious.crv");
        if (symbolic) {
            std::filesystem::create_symlink("precious.crv", "linked.crv~");
        } else {
            ASSERT_EQ(::link("precious.crv", "linked.crv~"), 0);
        }
        EXPECT_EQ(SaveFromMenu("linked.crv", false).find("Could not save"), std::string::npos) << symbolic;
        EXPECT_EQ(Bytes("precious.crv"), precious) << symbolic;
        // symlink_status looks at the link itself. Following it would report on precious.crv,
        // which does exist, and the check could not tell whether the link was removed.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("linked.crv~"))) << symbolic;
        EXPECT_EQ(Stat("linked.crv").st_ino, inode);
    }

    // Larger than the limit: the write in place fails, and the old contents come back.
    WriteUniverse("small.crv", 3, "small");
    ASSERT_EQ(::link("small.crv", "alias.crv"), 0);
    const std::vector<uint8_t> small = Bytes("small.crv");
    auto big = std::make_unique<Universe>();
    // 200 sectors make 8179 bytes, about twice the limit, so the write fails after part of the
    // shared file has already been overwritten.
    big->SectorCount = 200;
    big->FileName = "small.crv";
    {
        testing::FileSizeLimit limit(4096);
        Status saved = SaveDataFile(*big);
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.message(), "Could not save small.crv: File too large.");
    }
    // Read through the other name, which shows that the restored bytes went back into the shared
    // file and not into a new one under small.crv.
    EXPECT_EQ(Bytes("alias.crv"), small);
    EXPECT_EQ(Stat("small.crv").st_nlink, 2u);
    EXPECT_FALSE(std::filesystem::exists("small.crv~"));
}

TEST_F(SaveRules, AReadOnlyFileIsNotReplaced) {
    WriteUniverse("ro.crv", 3, "old");
    const std::vector<uint8_t> before = Bytes("ro.crv");
    // The folder stays writable, so a rename over the file would succeed. The refusal has to come
    // from a look at the file's own permissions.
    ASSERT_EQ(::chmod("ro.crv", 0444), 0);
    EXPECT_NE(SaveFromMenu("ro.crv", true).find("Could not save ro.crv: Permission denied.\n"), std::string::npos);
    EXPECT_EQ(Bytes("ro.crv"), before);
    EXPECT_EQ(Stat("ro.crv").st_mode & 07777, 0444u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(SaveRules, AnotherUsersFileIsNotReplacedAndAReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to change users";
    constexpr uid_t nobody = 65534;
    // mkdtemp makes the directory accessible to its owner alone. The other user must be able to
    // enter it and create files, or the save would fail because of the folder and prove nothing
    // about the file.
    ASSERT_EQ(::chmod(".", 0777), 0);
    WriteUniverse("root.crv", 3, "root's");
    ASSERT_EQ(::chmod("root.crv", 0644), 0);
    WriteUniverse("theirs.crv", 3, "theirs");
    ASSERT_EQ(::chown("theirs.crv", nobody, nobody), 0);
    const std::vector<uint8_t> before = Bytes("root.crv");

    // As another user, root's file may be read but not written, though the folder would allow the rename.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. Exit code 3 keeps a failed switch apart from a failed check, which gives 1.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
        auto u = std::make_unique<Universe>();
        u->SectorCount = 3;
        u->FileName = "root.crv";
        Status s = SaveDataFile(*u);
        ::_exit(!s && s.message() == "Could not save root.crv: Permission denied." ? 0 : 1);
    }
    // The child reports by its exit status, since an expectation that failed there would be
    // recorded only in its own copy of the test state.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Bytes("root.crv"), before);

    // The superuser's save of another's file leaves it theirs.
    EXPECT_EQ(SaveFromMenu("theirs.crv", false).find("Could not save"), std::string::npos);
    // A save by rename creates a file owned by the superuser, so the owner and group have to be
    // handed back explicitly for the other user to keep access.
    EXPECT_EQ(Stat("theirs.crv").st_uid, nobody);
    EXPECT_EQ(Stat("theirs.crv").st_gid, nobody);
    EXPECT_EQ(Bytes("theirs.crv")[83 + 13 * 3], 2);   // Warp[1] of sector 1: the save went through
}

TEST_F(SaveRules, LeftoversOfKilledSavesAreRemoved) {
    WriteUniverse("game.crv", 3, "old");
    // A process that has ended, whose id is therefore free.
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    // _exit ends the child without running exit handlers or flushing buffers copied from the
    // parent, which would otherwise act twice.
    if (gone == 0) ::_exit(0);
    // Waiting is needed for more than order: until the parent collects it, an ended child still
    // occupies its process id and would look alive.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = "game.crv." + std::to_string(gone) + ".tmp";
    const std::string living = "game.crv.1.tmp";   // init never ends
    const std::string otherFile = "other.crv." + std::to_string(gone) + ".tmp";
    const std::string notOurs = "game.crv.x" + std::to_string(gone) + ".tmp";
    // Only the first name should be removed. The others differ in one point each: a living
    // process, another data file, and an id that is not purely a number.
    for (const std::string& name : {dead, living, otherFile, notOurs}) std::ofstream(name) << "partial";

    EXPECT_EQ(SaveFromMenu("game.crv", false).find("Could not save"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dead));
    for (const std::string& name : {living, otherFile, notOurs}) EXPECT_TRUE(std::filesystem::exists(name)) << name;
}

}  // namespace
}  // namespace corvane
