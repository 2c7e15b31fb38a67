// What the import learns from ordinary play: sector displays, commerce reports, ether probes and
// course plots, from real sessions and from small captures that show one rule each.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console_harness.h"
#include "import/course_plot.h"
#include "import/commerce_report.h"
#include "import/import_capture_screen.h"
#include "import/play_text.h"
#include "import/read_capture.h"
#include "import/sector_display.h"
#include "recorded_import_events.h"
#include "test_data.h"

namespace corvane {
namespace {

using testing::FixturePath;
using testing::SetWarps;
using testing::TestApp;

using Warps = Table<int16_t, MaxWarps>;
using Products = Table<int16_t, ProductCount>;

// Fills slots from 1 up and leaves the remaining ones zero, so comparing a sector's warps with
// W({4, 5}) also demands that slots 3 to 6 are empty. The number of warps isn't checked here: pass
// at most MaxWarps.
Warps W(std::initializer_list<int> warps) {
    Warps table{};
    int k = 1;
    for (int w : warps) table[k++] = static_cast<int16_t>(w);
    return table;
}

// Serves for amounts and percents alike. In amounts the sign carries the trade: a port that buys a
// product has a negative amount, one that sells it a positive one.
Products P(int fuel, int organics, int equipment) {
    return Products{{static_cast<int16_t>(fuel), static_cast<int16_t>(organics), static_cast<int16_t>(equipment)}};
}

// Ends each line with CR LF, the last one too, so the final line of a capture is complete. An
// empty string in the list makes a blank line, which matters where a blank line ends a display.
std::string Capture(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The "P" after the colon is what the player typed. The sector is the number in the second pair of
// brackets.
const std::string Prompt286 = "Command [TL=00:00:00]:[286] (?=Help)? : P";
// The computer's prompt names the player's own sector, 12. A port report asked for here may be
// about a different sector, so the tests check that 12 doesn't receive it.
const std::string ComputerPrompt12 = "Computer command [TL=00:00:00]:[12] (?=Help)? R";

// The session captures come from a game of 20 000 sectors; the whole import runs, with the port
// classification after it.
struct SessionFixture : ::testing::Test {
    // The captures name sectors as high as 18964. In a smaller universe their displays would be
    // skipped as sectors outside it, and the expectations below would fail.
    SessionFixture() : t("", MaxSectors) {}
    Universe& u() { return t->u; }
    // Goes through the import with its screen, so besides filling the universe it writes to the
    // console. The port-buying test reads that output back from the transcript.
    void Import(const std::string& name) { ImportCapture(*t, FixturePath(name)); }
    TestApp t;
};

TEST_F(SessionFixture, MovingBetweenSectorsStoresEachDisplaysPortAndWarps) {
    Import("session-twist-multiple-sectors-ansi.txt");
    // "Ports   : Ranger Annex, Class 1 (BBS)", "Warps to Sector(s) :  (8247) - 18964"
    EXPECT_EQ(u().WarpTable[2142].Warp, W({8247, 18964}));
    // The class comes from the display alone. A display carries no amounts, so the port has a
    // class while its amounts are still zero.
    EXPECT_EQ(u().PortTable[2142].PortClass, 1);
    EXPECT_EQ(u().PortTable[2142].Amount, P(0, 0, 0));
    EXPECT_EQ(u().SectorStatusTable[2142].EnemyFlag, 0);
    // "Warps to Sector(s) :  2142 - (10424)", no port
    EXPECT_EQ(u().WarpTable[18964].Warp, W({2142, 10424}));
    // Class 0 in the table means that no port is known. A port shown as "Class 0 (Special)" is
    // stored as ClassZeroClass instead.
    EXPECT_EQ(u().PortTable[18964].PortClass, 0);
    // Sectors only named as warps are not explored by that.
    EXPECT_EQ(u().WarpTable[8247].Warp, W({}));
    EXPECT_EQ(u().WarpTable[10424].Warp, W({}));
}

TEST_F(SessionFixture, DockingStoresTheCommerceReportOfTheSectorShown) {
    Import("session-twist-sector_and_port-decoded-ansi.txt");
    EXPECT_EQ(u().WarpTable[2142].Warp, W({8247, 18964}));
    // "Fuel Ore   Buying    2780    100%", "Organics   Buying     790    100%",
    // "Equipment  Selling   1100    100%"
    EXPECT_EQ(u().PortTable[2142].Amount, P(-2780, -790, 1100));
    EXPECT_EQ(u().PortTable[2142].Percent, P(100, 100, 100));
    // The report's signs say the same as the display: buying, buying, selling is BBS, which is
    // class 1.
    EXPECT_EQ(u().PortTable[2142].PortClass, 1);   // bbs, as the display said
    EXPECT_EQ(u().SectorStatusTable[2142].EnemyFlag, 0);
    // The status display in the same session is read as before.
    EXPECT_EQ(u().GameStatus.DaysRunning, 35);
    EXPECT_EQ(u().GameStatus.PlanetCount, 27);
}

TEST_F(SessionFixture, BuyingAtAPortNamedByThePrompt) {
    Import("session-twist-port-buy-ansi.txt");
    // "Ports   : Grav, Class 7 (SSS)", "Warps to Sector(s) :  39 - 844"
    EXPECT_EQ(u().WarpTable[286].Warp, W({39, 844}));
    EXPECT_EQ(u().PortTable[286].PortClass, 7);
    // "Fuel Ore   Selling   2500    100%", "Organics   Selling   1180    100%",
    // "Equipment  Selling   1180    100%"
    EXPECT_EQ(u().PortTable[286].Amount, P(2500, 1180, 1180));
    EXPECT_EQ(u().PortTable[286].Percent, P(100, 100, 100));
    // The import's panel tells both: the port the display showed, then the port's report.
    std::istringstream written(t.console.Transcript());
    std::vector<std::string> told;
    bool reading = false;
    // Collects the panel lines strictly between the two headings. The flag is set after the push,
    // so the first heading isn't collected itself, and the test for the second heading comes
    // before the push, so neither is that one.
    for (std::string line; std::getline(written, line);) {
        if (line == "Determining Enemy Locations") break;
        if (reading) told.push_back(line);
        reading = reading || line == "Negating Limpet Status";
    }
    EXPECT_EQ(told, (std::vector<std::string>{"New information for Port 286", "New information for Port 286"}));
}

TEST_F(SessionFixture, AMoveShowsBothSectors) {
    Import("session-twist-sector-move-ansi.txt");
    // "Warps to Sector(s) :  279 - (903) - 927", then after the move "(578) - 705 - 810 - 844 - 877"
    EXPECT_EQ(u().WarpTable[705].Warp, W({279, 903, 927}));
    EXPECT_EQ(u().WarpTable[279].Warp, W({578, 705, 810, 844, 877}));
    EXPECT_EQ(u().PortTable[705].PortClass, 0);
    EXPECT_EQ(u().PortTable[279].PortClass, 0);
}

TEST_F(SessionFixture, TheStarDockIsTheStargate) {
    Import("session-twist-info-ansi.txt");
    // "Ports   : Stargate Alpha I, Class 9 (Special) (StarDock)"
    EXPECT_EQ(u().PortTable[190].PortClass, StargateClass);
    // The "(StarDock)" mark is what makes this sector the universe's Stargate. Its sector number
    // is kept in BigPorts besides the class in the port table.
    EXPECT_EQ(u().BigPorts.SgaSector, 190);
    EXPECT_EQ(u().WarpTable[190].Warp, W({39, 79, 199, 274, 776, 815}));
    // The info display's "Current Sector : 190" is not a sector display.
    EXPECT_EQ(u().CurrentSector, 1);
}

TEST_F(SessionFixture, AProbesPathJoinsItsSectorsAndItsDisplaysGiveThePorts) {
    Import("session-twist-probe-ansi.txt");
    // Launched at the prompt of 190: Probe entering sector : 274, 174, 66, 177, 946, 403, 328,
    // 510, 493 in that order.
    const int path[] = {190, 274, 174, 66, 177, 946, 403, 328, 510, 493};
    // Stops one short of the end, since the last sector has no successor. As the whole warp table
    // is compared, a warp stored backwards, such as 274 to 190, would fail here: a path proves
    // only the direction flown.
    for (std::size_t i = 0; i + 1 < std::size(path); ++i)
        EXPECT_EQ(u().WarpTable[path[i]].Warp, W({path[i + 1]})) << path[i];
    EXPECT_EQ(u().WarpTable[493].Warp, W({}));
    // "Class 7 (SSS)", "Class 6 (BSS)", "Class 1 (BBS)", "Class 2 (BSB)"
    EXPECT_EQ(u().PortTable[274].PortClass, 7);
    EXPECT_EQ(u().PortTable[174].PortClass, 6);
    EXPECT_EQ(u().PortTable[177].PortClass, 1);
    EXPECT_EQ(u().PortTable[510].PortClass, 2);
    // The probe passed through 66, but no port was shown there, so being on a path doesn't give a
    // sector a port.
    EXPECT_EQ(u().PortTable[66].PortClass, 0);
}

TEST_F(SessionFixture, TheComputersCoursePlotsJoinTheirSectors) {
    Import("cim-courseplot.txt");
    // FM > 47, TO > 12007: 47 > 16002 > (7315) > (902) > (13377) > (5120) > (18004) > (3523) >
    // (610) > (9044) > (12007), over two lines; the second plot repeats its first eight sectors.
    const int path[] = {47, 16002, 7315, 902, 13377, 5120, 18004, 3523, 610, 9044, 12007};
    // The second plot names the first seven of these warps again. A repeated warp must not take a
    // second slot, or the comparison with a single warp would fail.
    for (std::size_t i = 0; i + 1 < std::size(path); ++i)
        EXPECT_EQ(u().WarpTable[path[i]].Warp, W({path[i + 1]})) << path[i];
    EXPECT_EQ(u().WarpTable[12007].Warp, W({}));
}

// The captures pile up in one universe, because the fixture isn't rebuilt between names. Each one
// is therefore checked on top of what the earlier ones stored.
TEST_F(SessionFixture, ImportingASessionTwiceGivesWhatOnceGave) {
    for (const char* name : {"session-twist-multiple-sectors-ansi.txt", "session-twist-sector_and_port-decoded-ansi.txt",
                             "session-twist-port-buy-ansi.txt", "session-twist-probe-ansi.txt",
                             "session-twist-info-ansi.txt", "cim-courseplot.txt"}) {
        Import(name);
        // A copy by value, so the second import can't change what it is compared with.
        const auto once = std::make_unique<Universe>(u());
        Import(name);
        EXPECT_EQ(u().WarpTable, once->WarpTable) << name;
        EXPECT_EQ(u().PortTable, once->PortTable) << name;
        EXPECT_EQ(u().SectorStatusTable, once->SectorStatusTable) << name;
    }
}

// Small captures: one rule each, read through the capture reader as an import reads them.
struct PlayFixture : ::testing::Test {
    // Small enough that sectors beyond the universe are easy to name, yet above the sector numbers
    // most tests here use. Tests that need another size set it before importing.
    void SetUp() override { u->SectorCount = 1000; }
    // Reads the text without the screen or the port classification that follows a full import, so
    // what a test sees comes from the reading alone. Messages add up over several calls in one
    // test; clear them where a case must be judged by itself.
    ImportCounts Import(const std::string& text) {
        CaptureReader reader(text);
        return ReadCapture(*u, reader, [this](const ImportItem& item) { messages.push_back(testing::ProgressLine(item)); });
    }
    // Returns a reference into the current universe. Don't keep it across a test's replacement of
    // u.
    PortRecord& Port(int s) { return u->PortTable[s]; }
    std::unique_ptr<Universe> u = std::make_unique<Universe>();
    std::vector<std::string> messages;
};

// Failure looks different for the two kinds of number: a sector that can't be read is 0, a count
// that can't be read is -1, because 0 is a valid count. A count too large is held at 32767, while
// a sector too large is refused: "123456" gives sector 0 but count 32767. Commas are accepted in
// counts only between proper groups of three, so "2,780" is 2780 and "12,34" is refused.
TEST(ShownText, SectorsCountsAndPrompts) {
    struct {
        const char* text;
        int sector, unexploredToo, count;
    } cases[] = {
        {"705", 705, 705, 705},       {"(903)", 0, 903, -1},      {"18964", 18964, 18964, 18964},
        {"123456", 0, 0, 32767},      {"", 0, 0, -1},             {"7a", 0, 0, -1},
        {" 7", 0, 0, -1},             {"(7", 0, 0, -1},           {"2,780", 0, 0, 2780},
        {"1,234,567", 0, 0, 32767},   {"12,34", 0, 0, -1},        {",123", 0, 0, -1},
        {"1234,567", 0, 0, -1},       {"0", 0, 0, 0},             {"-5", 0, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownSector(c.text), c.sector) << c.text;
        EXPECT_EQ(ShownSectorMaybeUnexplored(c.text), c.unexploredToo) << c.text;
        EXPECT_EQ(ShownCount(c.text), c.count) << c.text;
    }

    // The number is taken from the brackets, not from what was typed after the prompt: the second
    // line gives 279, not 2142. A prompt must begin its line, so one quoted behind "R Bob" gives
    // 0.
    struct {
        const char* line;
        int sector;
    } prompts[] = {
        {"Command [TL=00:00:00]:[705] (?=Help)? : ", 705},
        {"Command [TL=00:00:00]:[279] (?=Help)? : 2142", 279},
        {"Computer command [TL=00:00:00]:[1] (?=Help)? ", 1},
        {"Command [TL=00:00:00]:[] (?=Help)? : ", 0},
        {"Command [TL=00:00:00] (?=Help)? : ", 0},
        {"R Bob Command [TL=00:00:00]:[5] (?=Help)? : ", 0},
        {"Planet command (?=help) [D] ", 0},
    };
    for (const auto& p : prompts) EXPECT_EQ(PromptSector(p.line), p.sector) << p.line;
}

// The match is strict because chat and messages can quote a display. The line must begin with
// "Sector", two blanks and the colon, and close with a dot; blanks after the dot are allowed.
// Anything else gives 0, which is no sector.
TEST(SectorDisplayText, TheFirstLineNamesTheSector) {
    struct {
        const char* line;
        int sector;
    } cases[] = {
        {"Sector  : 705 in uncharted space.", 705},
        {"Sector  : 274 in uncharted space (unexplored).", 274},
        {"Sector  : 190 in The Federation.  ", 190},
        {"Sector  : 66 in Orion System (unexplored).", 66},
        {"Sector  : 705 in uncharted space", 0},   // no closing dot
        {"Sector  : 705", 0},
        {"Sector : 705 in uncharted space.", 0},
        {" Sector  : 705 in uncharted space.", 0},
        {"'Sector  : 705 in uncharted space.", 0},
        {"Sector  : 7x5 in uncharted space.", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SectorDisplaySector(c.line), c.sector) << c.line;
}

// Class and pattern must agree, which guards against damaged or invented text: SSS belongs to
// class 7, so "Class 1 (SSS)" is refused whole. The name may contain commas, as "Odd, Name" does,
// but may not be empty.
TEST(SectorDisplayText, PortItems) {
    struct {
        const char* text;
        bool read;
        int portClass;
        // Separate from the class: a class 9 port without the "(StarDock)" mark is still read,
        // with this false.
        bool starDock;
    } cases[] = {
        {"Grav, Class 7 (SSS)", true, 7, false},
        {"Ranger Annex, Class 1 (BBS)", true, 1, false},
        {"Prinx, Class 6 (BSS)", true, 6, false},
        {"Aachen, Class 2 (BSB)", true, 2, false},
        {"Sol, Class 0 (Special)", true, ClassZeroClass, false},
        {"Stargate Alpha I, Class 9 (Special) (StarDock)", true, StargateClass, true},
        {"Some Dock, Class 9 (Special)", true, StargateClass, false},
        {"Odd, Name, Class 8 (BBB)  ", true, 8, false},
        {"Liar, Class 1 (SSS)", false, 0, false},          // the pattern is not class 1's
        {"Sol, Class 0 (Special) (StarDock)", false, 0, false},
        {"Grav, Class 7 (Special)", false, 0, false},
        {"Grav, Class 7 (SSS) destroyed", false, 0, false},
        {"Grav, Class 17 (SSS)", false, 0, false},
        {"Grav, Class 7 (SS)", false, 0, false},
        {", Class 7 (SSS)", false, 0, false},
        {"Grav Class 7 (SSS)", false, 0, false},
    };
    for (const auto& c : cases) {
        const std::optional<ShownPort> port = ParseShownPort(c.text);
        // Checked first with ASSERT, so a wrong result ends the test before the optional is
        // dereferenced below.
        ASSERT_EQ(port.has_value(), c.read) << c.text;
        if (!port) continue;
        EXPECT_EQ(port->portClass, c.portClass) << c.text;
        EXPECT_EQ(port->starDock, c.starDock) << c.text;
    }
}

// An item is read whole or not at all: one bad number, a dangling dash or a seventh warp discards
// the good ones too. The limit here is the largest sector a game can have, 20000; whether a warp
// lies in the universe at hand is decided later, when it is stored.
TEST(SectorDisplayText, WarpItems) {
    struct {
        const char* text;
        std::vector<int> warps;   // empty: not read
    } cases[] = {
        {"  279 - (903) - 927", {279, 903, 927}},
        {"  (8247) - 18964", {8247, 18964}},
        {"  39 - 79 - 199 - 274 - 776 - 815", {39, 79, 199, 274, 776, 815}},
        {" 5", {5}},
        {"  1 - 2 - 3 - 4 - 5 - 6 - 7", {}},   // a sector has at most six
        {"  1 - - 3", {}},
        {"  1 - 2 -", {}},
        {"", {}},
        {"  1 - 20001", {}},
        {"  1 - 0", {}},
        {"  1, 2", {}},
    };
    for (const auto& c : cases) {
        const std::optional<ShownWarps> warps = ParseShownWarps(c.text);
        // An empty list can stand for "not read" because an item that is read has at least one
        // warp.
        ASSERT_EQ(warps.has_value(), !c.warps.empty()) << c.text;
        if (!warps) continue;
        EXPECT_EQ(std::vector<int>(warps->warp, warps->warp + warps->count), c.warps) << c.text;
    }
}

// The product number is the row expected next, so an equipment line offered as row 2 is refused.
// Traced: "Fuel Ore   Buying    2780    100%      75" as product 1 gives -2780, negative because
// the port buys, and 100. The last column must be there and end the line, though it isn't among
// the values checked.
TEST(CommerceReportText, ProductLines) {
    struct {
        const char* line;
        int product;
        bool read;
        int amount, percent;
    } cases[] = {
        {"Fuel Ore   Buying    2780    100%      75", 1, true, -2780, 100},
        {"Organics   Selling   1180     43%       0", 2, true, 1180, 43},
        {"Equipment  Selling   1,100    100%       0", 3, true, 1100, 100},
        {"Equipment  Selling   1100    100%       0", 2, false, 0, 0},   // out of order
        {"Fuel Ore   Trading   2780    100%      75", 1, false, 0, 0},
        {"Fuel Ore   Buying    2780    100       75", 1, false, 0, 0},
        {"Fuel Ore   Buying    2780    100%", 1, false, 0, 0},
        {"Fuel Ore   Buying    2780    100%      75 more", 1, false, 0, 0},
        {"Fuel Ore   Buying    -2780   100%      75", 1, false, 0, 0},
        {"Fuel OreBuying 2780 100% 75", 1, false, 0, 0},
        // The largest percentage a port keeps (its CIM line has three digits for it), and one beyond.
        {"Organics   Selling   1180    999%       0", 2, true, 1180, 999},
        {"Organics   Selling   1180   1000%       0", 2, false, 0, 0},
    };
    for (const auto& c : cases) {
        ShownProduct shown;
        ASSERT_EQ(ParseProductLine(c.line, c.product, shown), c.read) << c.line;
        if (!c.read) continue;
        EXPECT_EQ(shown.amount, c.amount) << c.line;
        EXPECT_EQ(shown.percent, c.percent) << c.line;
    }
}

// The whole line has to match through the closing "is:", so a heading with a path on the same line
// is refused. Both "hop" and "hops" are accepted. The hop count is handed on because it tells how
// long the path must be.
TEST(CoursePlotText, Headings) {
    struct {
        const char* line;
        bool read;
        int from, to, hops;
    } cases[] = {
        {"The shortest path (9 hops, 18 turns) from sector 47 to sector 3523 is:", true, 47, 3523, 9},
        {"The shortest path (1 hop, 2 turns) from sector 5 to sector 6 is:", true, 5, 6, 1},
        {"The shortest path (9 hops, 18 turns) from sector 47 to sector 3523 is: 47", false, 0, 0, 0},
        {"The shortest path (9 hops, 18 turns) from sector 47 to sector 3523", false, 0, 0, 0},
        {"The shortest path (x hops, 18 turns) from sector 47 to sector 3523 is:", false, 0, 0, 0},
        {"The shortest path (9 hops, 18 turns) from sector 47 to sector 35x3 is:", false, 0, 0, 0},
        {" The shortest path (9 hops, 18 turns) from sector 47 to sector 3523 is:", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        PlotHeading heading;
        ASSERT_EQ(ParsePlotHeading(c.line, heading), c.read) << c.line;
        if (!c.read) continue;
        EXPECT_EQ(heading.from, c.from) << c.line;
        EXPECT_EQ(heading.to, c.to) << c.line;
        EXPECT_EQ(heading.hops, c.hops) << c.line;
    }
}

TEST_F(PlayFixture, AKnownPortKeepsItsAmountsAndTakesThePatternShown) {
    // The signs say buy, sell, buy, which is BSB, class 2. The display then shows SSB, so fuel
    // turns from -100 to 100 while the sizes and percents stay.
    Port(5) = PortRecord{P(-100, 200, -300), P(10, 20, 30), 2};
    // Set beforehand so that the check below proves the import cleared it.
    u->SectorStatusTable[5].EnemyFlag = 1;
    Import(Capture({"Sector  : 5 in uncharted space.", "Ports   : Sample, Class 4 (SSB)", "Warps to Sector(s) :  6"}));
    EXPECT_EQ(Port(5).PortClass, 4);
    EXPECT_EQ(Port(5).Amount, P(100, 200, -300));
    EXPECT_EQ(Port(5).Percent, P(10, 20, 30));
    EXPECT_EQ(u->SectorStatusTable[5].EnemyFlag, 0);   // the port was seen
    // One message for the port; the warps in the same display add none.
    EXPECT_EQ(messages, std::vector<std::string>{"New information for Port 5"});
}

TEST_F(PlayFixture, ANewPortGetsTheClassShownAsAClassSetByHand) {
    // The blank line ends the first display. The second is ended by the capture itself, with no
    // warp item or blank line after its port, and the port must be stored all the same.
    Import(Capture({"Sector  : 8 in uncharted space.", "Ports   : Sol, Class 0 (Special)", "", "Sector  : 9 in space.",
                    "Ports   : Grav, Class 5 (SBS)"}));
    EXPECT_EQ(Port(8).PortClass, ClassZeroClass);
    EXPECT_EQ(Port(9).PortClass, 5);
    EXPECT_EQ(Port(9).Amount, P(0, 0, 0));
    EXPECT_EQ(Port(9).Percent, P(0, 0, 0));
    // Neither port is a StarDock, so no Stargate is noted.
    EXPECT_EQ(u->BigPorts.SgaSector, 0);
}

TEST_F(PlayFixture, DisplayedWarpsAreStoredAsACimWarpLineStoresThem) {
    // All six slots are filled to show which ones the display touches. It names two warps, so
    // slots 1 and 2 are overwritten and 12 to 15 stay in slots 3 to 6.
    SetWarps(*u, 3, {10, 11, 12, 13, 14, 15});
    const ImportCounts counts = Import(Capture({"Sector  : 3 in uncharted space.", "Warps to Sector(s) :  (4) - 5"}));
    EXPECT_EQ(u->WarpTable[3].Warp, W({4, 5, 12, 13, 14, 15}));
    EXPECT_EQ(counts.sectors, 1);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(PlayFixture, WrappedItemsAreReadThrough) {
    // A line that starts with blanks continues the item above it. The port's class and the last
    // two warps stand on such lines, so a reader that took items line by line would miss them. The
    // second planet line belongs to the planets and must not disturb the items around it.
    Import(Capture({"Sector  : 3 in uncharted space.", "Ports   : A Port With A Very Long Name,",
                    "          Class 3 (SBB)", "Planets : (M) Home", "          (K) Away",
                    "Warps to Sector(s) :  (4) - 5 - 6 -", "                      7 - (8)", ""}));
    EXPECT_EQ(Port(3).PortClass, 3);
    EXPECT_EQ(u->WarpTable[3].Warp, W({4, 5, 6, 7, 8}));
}

TEST_F(PlayFixture, LinesThatOnlyLookLikeADisplayChangeNothing) {
    const std::string cases[] = {
        // A warp or port item with no display before it.
        Capture({"Warps to Sector(s) :  4 - 5"}),
        Capture({"Ports   : Grav, Class 7 (SSS)"}),
        // A chat line and a message quoting a display.
        Capture({"R Bob Sector  : 3 in uncharted space.", "Warps to Sector(s) :  4 - 5"}),
        Capture({"'Sector  : 3 in uncharted space.", "Ports   : Grav, Class 7 (SSS)"}),
        // A message whose line quotes a display, and another player's message in the middle of one.
        Capture({"Incoming transmission from Bob on channel 0:", "Sector  : 3 in uncharted space.",
                 "Warps to Sector(s) :  4 - 5"}),
        Capture({"Sector  : 3 in uncharted space.", "Incoming transmission from Bob on channel 0:", "",
                 "Warps to Sector(s) :  4 - 5"}),
        // A display broken off by another line before its items.
        Capture({"Sector  : 3 in uncharted space.", "Incoming transmission from Bob:", "Warps to Sector(s) :  4 - 5"}),
        Capture({"Sector  : 3 in uncharted space.", "", "Ports   : Grav, Class 7 (SSS)"}),
        // Items that are not what the game writes.
        Capture({"Sector  : 3 in uncharted space.", "Ports   : Grav, Class 1 (SSS)", "Warps to Sector(s) :  4 - x"}),
        Capture({"Sector  : 3 in uncharted space.", "Warps to Sector(s) :  4 - 5 - 6 - 7 - 8 - 9 - 10"}),
    };
    for (const std::string& text : cases) {
        // Taken anew for each text, so a text that does change something is reported once and
        // doesn't make the following ones fail as well.
        auto before = std::make_unique<Universe>(*u);
        Import(text);
        EXPECT_EQ(u->WarpTable, before->WarpTable) << text;
        EXPECT_EQ(u->PortTable, before->PortTable) << text;
        EXPECT_EQ(u->SectorStatusTable, before->SectorStatusTable) << text;
    }
}

TEST_F(PlayFixture, SectorsOutsideTheUniverseAreSkipped) {
    // With 6000 sectors, 7000 is a number the game can write but lies outside this universe. That
    // tests the check made when storing, not the refusal of unreadable numbers.
    u->SectorCount = 6000;
    Import(Capture({"Sector  : 7000 in uncharted space.", "Ports   : Grav, Class 7 (SSS)", "Warps to Sector(s) :  4 - 5",
                    "", "Sector  : 4 in uncharted space.", "Warps to Sector(s) :  7000 - 5", "",
                    "Command [TL=00:00:00]:[7000] (?=Help)? : P", "Commerce report for Grav: 10:02:07 PM Sun Aug 17, 2053",
                    " Items     Status  Trading % of max OnBoard", " -----     ------  ------- -------- -------",
                    "Fuel Ore   Selling   2500    100%       0", "Organics   Selling   1180    100%       0",
                    "Equipment  Selling   1180    100%       0", "Command [TL=00:00:00]:[7000] (?=Help)? : ",
                    "The shortest path (3 hops, 6 turns) from sector 1 to sector 3 is:", "1 > 7000 > 2 > 3"}));
    // Indexing 7000 is possible because the tables reach beyond SectorCount; the entry must have
    // stayed empty.
    EXPECT_EQ(u->WarpTable[7000].Warp, W({}));
    EXPECT_EQ(Port(7000), PortRecord{});
    EXPECT_EQ(u->WarpTable[4].Warp, W({0, 5}));   // a warp beyond the universe is none, in its slot
    EXPECT_EQ(u->WarpTable[1].Warp, W({}));
    // The plot is 1 > 7000 > 2 > 3. The two warps that touch 7000 are dropped, but 2 to 3 lies
    // inside and is stored: an outside sector doesn't spoil the rest of a path.
    EXPECT_EQ(u->WarpTable[2].Warp, W({3}));
    // The display and the commerce report both gave a port for 7000. A port that isn't stored must
    // not be announced either.
    EXPECT_EQ(messages, std::vector<std::string>{});

    // Each text of ordinary play tells alone how far the capture reaches.
    const struct {
        const char* what;
        std::string text;
        int largest;
    } reaches[] = {
        {"a display", Capture({"Sector  : 7001 in uncharted space.", "Warps to Sector(s) :  4"}), 7001},
        {"a display's warp", Capture({"Sector  : 4 in uncharted space.", "Warps to Sector(s) :  7002 - 5"}), 7002},
        {"the prompt", Capture({"Command [TL=00:00:00]:[7003] (?=Help)? : "}), 7003},
        {"a probe", Capture({"Probe entering sector : 7004"}), 7004},
        {"a probe's path", Capture({"Please enter a destination for this probe :  9", "Probe entering sector : 3",
                                    "Probe entering sector : 7005", "Probe entering sector : 9"}), 7005},
        {"the computer's port question", Capture({"What sector is the port in? 7006"}), 7006},
        {"a course plot", Capture({"The shortest path (2 hops, 4 turns) from sector 1 to sector 3 is:", "1 > 7007 > 3"}),
         7007},
        {"a CIM course plot", Capture({"FM > 7008", "  TO > 3", "7008 > 2 > 3"}), 7008},
        {"the last sector", Capture({"Sector  : 6000 in uncharted space.", "Warps to Sector(s) :  5999 - (6000)"}), 0},
    };
    // Each import returns counts of its own, so one text's largest sector doesn't carry over to
    // the next. Zero means that nothing lay outside: sector 6000 itself still belongs to the
    // universe.
    for (const auto& c : reaches) EXPECT_EQ(Import(c.text).largestOutsideSector, c.largest) << c.what;
}

// The report names the port but no sector, so the sector has to come from the lines around it. The
// docking log and blank lines before the table are part of a normal report and must not break it
// off. Its rows read as 2500, -1180 and 1180.
const std::vector<std::string> Report286 = {
    "Commerce report for Grav: 10:02:07 PM Sun Aug 17, 2053", "", "-=-=-        Docking Log        -=-=-",
    "No current ship docking log on file.", "", " Items     Status  Trading % of max OnBoard",
    " -----     ------  ------- -------- -------", "Fuel Ore   Selling   2500    100%       0",
    "Organics   Buying    1180     75%       0", "Equipment  Selling   1180    100%       0"};

// Puts lines before and after the report, so that a case consists of just the context that decides
// its sector.
std::string WithReport(std::vector<std::string> before, std::vector<std::string> after) {
    std::string text;
    for (const std::string& line : before) text += line + "\r\n";
    for (const std::string& line : Report286) text += line + "\r\n";
    for (const std::string& line : after) text += line + "\r\n";
    return text;
}

// The latest prompt or display before the report decides; if there is none, the report is held
// until a prompt after it names the sector. A display in between means the player may have moved,
// so the report is dropped. For the computer's report the answer to its question decides: an empty
// answer takes the number in brackets, and an unreadable one like "2x6" stores nothing and doesn't
// fall back to 12.
TEST_F(PlayFixture, ACommerceReportIsForTheSectorThePlayerIsIn) {
    struct {
        const char* what;
        std::string text;
        int sector;   // 0: stored nowhere
    } cases[] = {
        {"the prompt before", WithReport({Prompt286}, {}), 286},
        {"the display before", WithReport({"Sector  : 286 in uncharted space.", "", "<Port>"}, {}), 286},
        {"the later of the two", WithReport({"Sector  : 12 in space.", Prompt286}, {}), 286},
        {"the prompt after", WithReport({}, {"You have 20 empty cargo holds.", Prompt286}), 286},
        {"nothing names it", WithReport({}, {}), 0},
        {"a display comes between", WithReport({}, {"Sector  : 12 in space.", Prompt286}), 0},
        // The computer's port report, asked in sector 12, is for the sector answered.
        {"the computer's report", WithReport({ComputerPrompt12, "", "What sector is the port in? [12] 286", ""}, {ComputerPrompt12}), 286},
        {"the computer's report of its own sector", WithReport({Prompt286, "What sector is the port in? [286] "}, {}), 286},
        {"the computer's report of no sector", WithReport({ComputerPrompt12, "What sector is the port in? [12] 2x6"}, {ComputerPrompt12}), 0},
    };
    for (const auto& c : cases) {
        // A fresh universe and an empty message list for each case; otherwise a report stored by
        // an earlier case would hide that a later one stored nothing.
        u = std::make_unique<Universe>();
        u->SectorCount = 1000;
        messages.clear();
        u->SectorStatusTable[286].EnemyFlag = 1;
        Import(c.text);
        // Sector 12 appears in several cases as a place the report is not about, so it must stay
        // empty in all of them.
        EXPECT_EQ(Port(12), PortRecord{}) << c.what;
        if (c.sector == 0) {
            EXPECT_EQ(Port(286), PortRecord{}) << c.what;
            EXPECT_EQ(messages, std::vector<std::string>{}) << c.what;
            continue;
        }
        EXPECT_EQ(Port(c.sector).Amount, P(2500, -1180, 1180)) << c.what;
        EXPECT_EQ(Port(c.sector).Percent, P(100, 75, 100)) << c.what;
        EXPECT_EQ(u->SectorStatusTable[c.sector].EnemyFlag, 0) << c.what;
        // The message is written out for 286, so a new case that stores its report elsewhere needs
        // this line changed too.
        EXPECT_EQ(messages, std::vector<std::string>{"New information for Port 286"}) << c.what;
    }
}

TEST_F(PlayFixture, ABrokenCommerceReportStoresNothing) {
    const std::string cases[] = {
        // A prompt before the table: the report was left.
        Capture({Prompt286, "Commerce report for Grav: 10:02:07 PM", Prompt286, " Items     Status  Trading % of max OnBoard",
                 " -----     ------  ------- -------- -------", "Fuel Ore   Selling   2500    100%       0",
                 "Organics   Buying    1180     75%       0", "Equipment  Selling   1180    100%       0"}),
        // A product line missing, or one between the rows.
        Capture({Prompt286, "Commerce report for Grav: 10:02:07 PM", " Items     Status  Trading % of max OnBoard",
                 " -----     ------  ------- -------- -------", "Fuel Ore   Selling   2500    100%       0",
                 "Equipment  Selling   1180    100%       0"}),
        Capture({Prompt286, "Commerce report for Grav: 10:02:07 PM", " Items     Status  Trading % of max OnBoard",
                 " -----     ------  ------- -------- -------", "Fuel Ore   Selling   2500    100%       0",
                 "R Bob hello", "Organics   Buying    1180     75%       0", "Equipment  Selling   1180    100%       0"}),
        // The table without its report line, or without its rule.
        Capture({Prompt286, " Items     Status  Trading % of max OnBoard", " -----     ------  ------- -------- -------",
                 "Fuel Ore   Selling   2500    100%       0", "Organics   Buying    1180     75%       0",
                 "Equipment  Selling   1180    100%       0"}),
        Capture({Prompt286, "Commerce report for Grav: 10:02:07 PM", " Items     Status  Trading % of max OnBoard",
                 "Fuel Ore   Selling   2500    100%       0", "Organics   Buying    1180     75%       0",
                 "Equipment  Selling   1180    100%       0"}),
    };
    // The texts share one universe. A port stored by one of them would also fail those after it,
    // so look at the first failure.
    for (const std::string& text : cases) {
        Import(text);
        EXPECT_EQ(Port(286), PortRecord{}) << text;
    }
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(PlayFixture, AProbesPathEndsAtAnyOtherLine) {
    // Blank lines and the display of the sector just entered don't end a path, so 11 is joined to
    // 12, and 12 to 13. The transmission, the self-destruct and the quoted line each end it, and
    // the next entry starts a new path: nothing leads from 13 to 14, from 14 to 15 or from 15 to
    // 17.
    Import(Capture({"Probe entering sector : 11", "", "Sector  : 11 in uncharted space (unexplored).",
                    "Ports   : Grav, Class 7 (SSS)", "", "Probe entering sector : 12", "Probe entering sector : 13",
                    "Incoming transmission from Bob:", "Probe entering sector : 14", "Probe Self Destructs",
                    "Probe entering sector : 15", "R Bob Probe entering sector : 16", "Probe entering sector : 17"}));
    EXPECT_EQ(u->WarpTable[11].Warp, W({12}));
    EXPECT_EQ(u->WarpTable[12].Warp, W({13}));
    EXPECT_EQ(u->WarpTable[13].Warp, W({}));
    EXPECT_EQ(u->WarpTable[14].Warp, W({}));
    EXPECT_EQ(u->WarpTable[15].Warp, W({}));
    // The display in the middle of the path is still read for its port.
    EXPECT_EQ(Port(11).PortClass, 7);

    // The probe leaves from the sector of the prompt it was launched at, and only when its path
    // follows the launch.
    const std::string launch = "Please enter a destination for this probe :  25";
    // Three launches. The first, at the prompt of 20, gives 20 > 21 > 25. The second is answered
    // by a refusal, which cuts the link to 30 but leaves the later entries joined, 31 > 32. The
    // third has a display of 40 as the latest word on where the player is, so 40 is joined to 41.
    // The last two paths never reach the destination 25, and their warps are stored nevertheless.
    Import(Capture({"Command [TL=00:00:00]:[20] (?=Help)? : E", launch, "", "Probe entering sector : 21",
                    "Probe entering sector : 25", "Probe Self Destructs", "Command [TL=00:00:00]:[30] (?=Help)? : E",
                    launch, "That is not a sector.", "Probe entering sector : 31", "Probe entering sector : 32",
                    "Sector  : 40 in space.", "", launch, "Probe entering sector : 41"}));
    EXPECT_EQ(u->WarpTable[20].Warp, W({21}));
    EXPECT_EQ(u->WarpTable[21].Warp, W({25}));
    EXPECT_EQ(u->WarpTable[30].Warp, W({}));
    EXPECT_EQ(u->WarpTable[31].Warp, W({32}));
    EXPECT_EQ(u->WarpTable[40].Warp, W({41}));
}

// A plot is stored after its path has been checked against its heading, so a bad one leaves
// nothing, not even its sound links. The path must start and end at the sectors named, and where
// hops are given their number must fit: four sectors make 3 hops, so a heading of 4 hops is
// refused. A path that ends in ">" goes on with the next line, but a blank line there cuts it off.
TEST_F(PlayFixture, OnlyWholeCoursePlotsAreJoined) {
    struct {
        const char* what;
        std::string text;
        bool joined;   // 20 > 21 > 22 > 23
    } cases[] = {
        {"the game's form", Capture({"The shortest path (3 hops, 6 turns) from sector 20 to sector 23 is:", "20 > (21) > 22 > (23)"}), true},
        {"after a blank line", Capture({"The shortest path (3 hops, 6 turns) from sector 20 to sector 23 is:", "", "20 > 21 > 22 > 23"}), true},
        {"wrapped", Capture({"The shortest path (3 hops, 6 turns) from sector 20 to sector 23 is:", "20 > 21 >", " 22 > 23"}), true},
        {"the computer's form", Capture({": ", "FM > 20", "  TO > 23", "20 > 21 > (22) >", " (23)", "", ": ENDINTERROG"}), true},
        {"a hop short", Capture({"The shortest path (4 hops, 8 turns) from sector 20 to sector 23 is:", "20 > 21 > 22 > 23"}), false},
        {"another start", Capture({"The shortest path (3 hops, 6 turns) from sector 19 to sector 23 is:", "20 > 21 > 22 > 23"}), false},
        {"cut off", Capture({"FM > 20", "  TO > 24", "20 > 21 > 22 > 23 >", "", "24"}), false},
        {"no destination", Capture({"FM > 20", "20 > 21 > 22 > 23"}), false},
        {"a line between", Capture({"FM > 20", "  TO > 23", "Incoming transmission", "20 > 21 > 22 > 23"}), false},
        {"no heading", Capture({"20 > 21 > 22 > 23"}), false},
        {"a quoted heading", Capture({"R Bob The shortest path (3 hops, 6 turns) from sector 20 to sector 23 is:", "20 > 21 > 22 > 23"}), false},
        {"a word in the path", Capture({"FM > 20", "  TO > 23", "20 > 21 > here > 23"}), false},
    };
    for (const auto& c : cases) {
        // Renewed for each case, since the warps of a joined plot would otherwise still be there
        // when a later one must leave none.
        u = std::make_unique<Universe>();
        u->SectorCount = 1000;
        Import(c.text);
        EXPECT_EQ(u->WarpTable[20].Warp, c.joined ? W({21}) : W({})) << c.what;
        EXPECT_EQ(u->WarpTable[21].Warp, c.joined ? W({22}) : W({})) << c.what;
        EXPECT_EQ(u->WarpTable[22].Warp, c.joined ? W({23}) : W({})) << c.what;
        // Holds in both outcomes: the destination is an end, so a plot gives it no warp.
        EXPECT_EQ(u->WarpTable[23].Warp, W({})) << c.what;
    }
}

TEST_F(PlayFixture, APathsWarpsAreAddedToWhatTheSectorHas) {
    // The gap in slot 2 shows that a path's warp fills the first empty slot and isn't put behind
    // the last one in use.
    SetWarps(*u, 30, {31, 0, 35});
    SetWarps(*u, 40, {1, 2, 3, 4, 5, 6});
    const ImportCounts counts =
        Import(Capture({"FM > 30", "  TO > 41", "30 > 32 > 40 > 41", "", "FM > 30", "  TO > 31", "30 > 31"}));
    // Sectors are counted, not plots or stored warps: 30 starts both plots but counts once, and 40
    // counts although its table is full.
    EXPECT_EQ(counts.sectors, 3);   // 30, 32 and 40 were named with a warp
    EXPECT_EQ(u->WarpTable[30].Warp, W({31, 32, 35}));   // the empty slot takes it; 31 is there already
    EXPECT_EQ(u->WarpTable[32].Warp, W({40}));
    EXPECT_EQ(u->WarpTable[40].Warp, W({1, 2, 3, 4, 5, 6}));   // six warps: no room for 41

    // A display read after a plot in the same capture keeps the plot's warp after its own, and
    // importing it again changes nothing.
    Import(Capture({"FM > 50", "  TO > 52", "50 > 52", "", "Sector  : 50 in space.", "Warps to Sector(s) :  51 - 53"}));
    EXPECT_EQ(u->WarpTable[50].Warp, W({51, 53, 52}));
    // Now the display rewrites slots 1 and 2 with the values they have, and 52 is found in slot 3
    // and not added again.
    Import(Capture({"FM > 50", "  TO > 52", "50 > 52", "", "Sector  : 50 in space.", "Warps to Sector(s) :  51 - 53"}));
    EXPECT_EQ(u->WarpTable[50].Warp, W({51, 53, 52}));
}

TEST_F(PlayFixture, CimLinesBreakOffWhatIsUnderWay) {
    // Each CIM warp line is stored for itself and also ends what came before it. The probe's
    // entries at 60 and 63 are no longer neighbours, and "64 > 65" stands without a heading, so
    // neither gives a warp.
    Import(Capture({"Probe entering sector : 60", "  61   62", "Probe entering sector : 63", "FM > 64", "  TO > 65",
                    "  66   67", "64 > 65"}));
    EXPECT_EQ(u->WarpTable[60].Warp, W({}));
    EXPECT_EQ(u->WarpTable[61].Warp, W({62}));
    EXPECT_EQ(u->WarpTable[64].Warp, W({}));
    EXPECT_EQ(u->WarpTable[66].Warp, W({67}));
}

}  // namespace
}  // namespace corvane
