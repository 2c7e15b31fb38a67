// A universe of 10 000 sectors or more writes its sectors in five columns wherever a screen writes a
// sector in a fixed field, as the game's own reports grow; up to 9999 sectors every field keeps
// its four columns. Lines that were full at four columns keep their length.

#include <gtest/gtest.h>

#include <string>

#include "console_harness.h"
#include "home/locate_enemy_screen.h"
#include "home/main_menu.h"
#include "navigation/routes_screen.h"
#include "navigation/sector_menu.h"
#include "ports/paired_ports_menu.h"
#include "screen_rows.h"
#include "ui/panels.h"
#include "ui/sector_fields.h"
#include "ui/sector_lines.h"

namespace corvane {
namespace {

using testing::SetWarps;
using testing::TestApp;

// Four columns is a floor, so a count of 1 still gets four; the step to five falls exactly between
// 9999 and 10000.
TEST(SectorFields, TheWidthFollowsTheDigitsOfTheSectorCount) {
    const std::pair<int, int> widths[] = {{1, 4}, {100, 4}, {5000, 4}, {9999, 4}, {10000, 5}, {20000, 5}};
    for (auto [count, width] : widths) EXPECT_EQ(SectorColumns(count), width) << count;
    TestApp t("", 20000);
    EXPECT_EQ(SectorField(t->u, 7), "    7");
    EXPECT_EQ(SectorField(t->u, 19999), "19999");
    // A wide universe takes one trailing blank from the separator to pay for the fifth digit: " <
    // " with four columns and " <" with five both make seven.
    EXPECT_EQ(SeparatorBefore(t->u, " < "), " <");
    EXPECT_EQ(SeparatorBefore(t->u, "  >  "), "  > ");
    // Changing the count on the same universe shows that the width is worked out from the current
    // count at each call.
    t->u.SectorCount = 9999;
    EXPECT_EQ(SectorField(t->u, 7), "   7");
    EXPECT_EQ(SeparatorBefore(t->u, " < "), " < ");
}

// The width follows the universe's size, not the sector's own digits: 9999 gets a leading blank
// once there are 10000 sectors. Only the heading is padded; the warps after the colon are written
// at their natural length.
TEST(SectorFields, PortAndWarpLinesAtTheEdgeSizes) {
    struct Case {
        int sectorCount, sector;
        const char* port;
        const char* warps;
    } cases[] = {
        {9999, 9999, "Port 9999: F:  -820 ( 45%), O:  1200 (100%), E:  -300 ( 12%), D: 3 F\n",
         "Sector 9999 has outgoing warps to: 7 9998 \n"},
        {10000, 9999, "Port  9999: F:  -820 ( 45%), O:  1200 (100%), E:  -300 ( 12%), D: 3 F\n",
         "Sector  9999 has outgoing warps to: 7 9998 \n"},
        {20000, 19999, "Port 19999: F:  -820 ( 45%), O:  1200 (100%), E:  -300 ( 12%), D: 3 F\n",
         "Sector 19999 has outgoing warps to: 7 19998 \n"},
    };
    for (const Case& c : cases) {
        TestApp t("", c.sectorCount);
        t->u.PortTable[c.sector] = PortRecord{{{-820, 1200, -300}}, {{45, 100, 12}}, 2};
        // Fighters in the sector put the F at the end of the port line; port 7 in the fixture
        // below has none and its line ends at "D: 1".
        t->u.SectorStatusTable[c.sector].Fighters = 10;
        t->search.DistanceTable[c.sector] = 3;
        SetWarps(t->u, c.sector, {7, c.sector - 1});
        WritePortLine(*t, c.sector);
        WriteWarpLine(*t, c.sector);
        EXPECT_EQ(t.console.Transcript(), std::string(c.port) + c.warps) << c.sectorCount;
    }
}

// One universe of 20 000 sectors, with something for every listing in its high sectors.
struct WideFixture : ::testing::Test {
    WideFixture() : t("", 20000) {
        Universe& u = t->u;
        u.CurrentSector = 12345;
        // Deliberately unsorted, since the detail screen is expected to list warps in this stored
        // order.
        SetWarps(u, 12345, {19999, 7, 15000});
        SetWarps(u, 19999, {12345});
        SetWarps(u, 7, {12345});
        u.PortTable[12345] = PortRecord{{{-820, 1200, -300}}, {{45, 100, 12}}, 2};
        u.PortTable[7] = PortRecord{{{820, -1200, 300}}, {{50, 60, 70}}, 5};
        u.SectorStatusTable[12345] = SectorStatus{1, 10, 5, 0};
        u.BackDoorList[1] = {7, 12345};
        // A dead end three warps from its junction.
        SetWarps(u, 19990, {19991});
        SetWarps(u, 19991, {19990, 19992});
        SetWarps(u, 19992, {19991, 19993});
        // Three ways out make this sector the junction where the dead-end chain stops.
        SetWarps(u, 19993, {19992, 1, 2});
        // A route of six sectors, each with a port.
        for (int s = 15001; s <= 15006; ++s) {
            // The last sector warps back to 15005, so the route doesn't run on past 15006.
            SetWarps(u, s, {s == 15006 ? 15005 : s + 1});
            u.PortTable[s].PortClass = 3;
        }
        // Must stop short of 12345, whose distance is set next. Sector 7 gets its "D: 1" here,
        // while 19999 is left at 0.
        for (int s = 1; s <= 12000; ++s) t->search.DistanceTable[s] = 1;
        t->search.DistanceTable[12345] = 3;
        t->search.DistanceTable[19990] = 3;
        t.console.SetWindow(1, 1, 80, 21);
    }
    // Finds the text anywhere in the transcript, so the order of lines is not checked.
    bool Wrote(const std::string& line) { return t.console.Transcript().find(line) != std::string::npos; }
    void SectorMenu(const std::string& keys) {
        t.console.Type(keys);
        SectorFunctionsMenu(*t);
        // Keys left over mean the menu ended early. A failed ASSERT returns only from this helper,
        // so the calling test still runs its own checks.
        ASSERT_TRUE(t.console.ScriptDone());
    }
    // GoogleTest builds a new fixture for each test, so changes to this app don't carry over.
    TestApp t;
};

TEST_F(WideFixture, SectorDetailShowsFiveDigitSectors) {
    SectorMenu("C12345\r\rQ");
    EXPECT_TRUE(Wrote("Port 12345: F:  -820 ( 45%), O:  1200 (100%), E:  -300 ( 12%), D: 3 F\n"));
    EXPECT_TRUE(Wrote("Sector 12345 has outgoing warps to: 19999 7 15000 \n"));
    // Running text takes the bare number; the back door listing in the next test pads the same 7
    // to five columns.
    EXPECT_TRUE(Wrote("This sector has a back door from 7.\n"));
}

TEST_F(WideFixture, ListingsOfTheSectorMenu) {
    SectorMenu("B\rD0\r\rH\rQ");
    EXPECT_TRUE(Wrote("Sector 12345 has a backdoor coming from     7\n"));
    // The chain's sectors take the arrows' last blank: as long as a four-column entry.
    EXPECT_TRUE(Wrote("DE 19990     ( 3):  <19991 <19992 <19993\n"));
    // The bracketed number is the sector's distance, not the chain's length: this chain has one
    // warp and shows 0.
    EXPECT_TRUE(Wrote("DE 19999     ( 0):  <12345\n"));
    EXPECT_TRUE(Wrote("12000 sectors are at distance   1.       0 sectors are at distance   2.\n"));
}

TEST_F(WideFixture, FloatsamScans) {
    SectorMenu("FS\rL\rQQ");
    EXPECT_TRUE(Wrote("Sector 12345 has    10 fighters.\n"));
    EXPECT_TRUE(Wrote("Sector 12345 has    5 Armid mines.\n"));
}

TEST_F(WideFixture, PairListingsAndTheirPortLines) {
    t.console.Type("40\r\rq");
    PairedPortsMenu(*t);
    EXPECT_TRUE(Wrote("Ports 12345 and     7 have a cross trade factor of:  "));
    EXPECT_TRUE(Wrote("Ports     7 and 12345 have a cross trade factor of:  "));
    EXPECT_TRUE(Wrote("Port     7: F:   820 ( 50%), O: -1200 ( 60%), E:   300 ( 70%), D: 1\n"));
}

// Each entry takes 13 columns, such as "15001:sbb" and "  > ", so six need 78 of the 80. With the
// separator's last blank kept they would need 84 and wrap.
TEST_F(WideFixture, NearestPortsKeepsSixColumnsWithinTheLine) {
    t.console.Type("");
    // With no keys to read, the screen's first wait for input throws, which leaves the drawn rows
    // in place for the checks.
    EXPECT_THROW(NearestPortsAlongPath(*t, 15001, 15006, 0), ScriptExhausted);
    EXPECT_EQ(t.console.RowTextTrimmed(1),
              "15001:sbb  > 15002:sbb  > 15003:sbb  > 15004:sbb  > 15005:sbb  > 15006:sbb  >");
    EXPECT_EQ(t.console.RowTextTrimmed(3), "15001:sbb(0) 15002:sbb(0) 15003:sbb(0) 15004:sbb(0) 15005:sbb(0) 15006:sbb(0)");
}

TEST_F(WideFixture, EnemyScanMainScreenAndStatusPanel) {
    t.console.Type("\r");
    LocateEnemy(*t);
    EXPECT_TRUE(Wrote("Sector 12345 is a potential place for enemy fighters.\n"));

    t->u.BigPorts = BigPortSectors{19999, 1, 15000, 19993};
    t->search.DistanceTable[19999] = 4;
    // Unreachable is printed as 255, giving the panel a three-digit distance beside a five-digit
    // sector.
    t->search.DistanceTable[15000] = Unreachable;
    t->search.DistanceTable[19993] = 12;
    MainScreen(*t);
    EXPECT_TRUE(Wrote("(I)mport Data from Capture   (B)ase Sector (12345)"));
    StatusPanel(*t);
    // The panel's window ends at column 40.
    EXPECT_EQ(t.console.RowText(23).substr(0, 40), " 1(1) 15000(255) 19993(12)              ");
    // The untrimmed row is compared, so the blanks up to column 40 count too.
    EXPECT_EQ(t.console.RowText(24).substr(0, 40), "Stargate Alpha is in: 19999(4)          ");
}

}  // namespace
}  // namespace corvane
