/*
 * Checks how a sector is put into words and colours: the port line, the warp line and the full
 * display built around them. The display tests fill the tables of a TestApp's universe, set
 * distances by hand, call the writers and read text and colours back from the console. The two
 * line writers print at the cursor, while the full display starts on a cleared window. The last
 * test covers the packed date format that the bust records use.
 */
#include <gtest/gtest.h>

#include "console_harness.h"
#include "platform/clock.h"
#include "port_fixtures.h"
#include "screen_rows.h"
#include "ui/sector_lines.h"

namespace corvane {
namespace {

using testing::ColourOfText;
using testing::Rows;
using testing::SetWarps;
using testing::TestApp;
using testing::ports::SetPort;

uint32_t Date(int year, int month, int day) { return PackDosDateTime(DateTime{year, month, day, 14, 7, 36}); }

struct DetailFixture : ::testing::Test {
    // u and screen refer into t, and members are initialised in the order of declaration, so t
    // must stay first.
    TestApp t{"", 1000};
    Universe& u = t->u;
    Screen& screen = t.console;
};

TEST_F(DetailFixture, PortLineMatchesTheExampleInTextAndColour) {
    // The colours follow the sign of each amount and not the port class: class 3 is sbb, yet F
    // with -820 is drawn in 2 and O with 1200 in 3.
    SetPort(u, 12, {-820, 1200, -300}, {45, 100, 12}, 3);
    t->search.DistanceTable[12] = 3;
    u.SectorStatusTable[12].Fighters = 40;
    WritePortLine(*t, 12);
    EXPECT_EQ(screen.RowTextTrimmed(1), "Port   12: F:  -820 ( 45%), O:  1200 (100%), E:  -300 ( 12%), D: 3 F");
    EXPECT_EQ(ColourOfText(screen, 1, "Port   12: "), 7);
    EXPECT_EQ(ColourOfText(screen, 1, "F:  -820 ( 45%), "), 2);
    EXPECT_EQ(ColourOfText(screen, 1, "O:  1200 (100%), "), 3);
    EXPECT_EQ(ColourOfText(screen, 1, "E:  -300 ( 12%), "), 2);
    EXPECT_EQ(ColourOfText(screen, 1, "D: 3"), 12);
    EXPECT_EQ(ColourOfText(screen, 1, "3 F"), -2);  // the mark is yellow, the distance not
    EXPECT_EQ(screen.ColourAt(67, 1), 14);  // the blank before the mark too
    EXPECT_EQ(screen.ColourAt(68, 1), 14);
    EXPECT_EQ(screen.CursorRow(), 2);
    EXPECT_EQ(screen.Colour(), 7);
}

TEST_F(DetailFixture, PortLineEndings) {
    // The mark follows the sign of Fighters: F above zero, f below, none at zero.
    struct Case {
        int fighters;
        int distance;
        std::array<int, 3> amounts, percents;
        const char* line;
    } cases[] = {
        {-5, 2, {0, 0, 0}, {0, 0, 0}, "Port    7: F:     0 (  0%), O:     0 (  0%), E:     0 (  0%), D: 2 f"},
        {0, 255, {10, 20, 30}, {1, 2, 3}, "Port    7: F:    10 (  1%), O:    20 (  2%), E:    30 (  3%), D: 255"},
        // Wider numbers are written whole and push the rest along.
        {0, 1, {-12345, 100, 5}, {1000, 5, 5},
         "Port    7: F: -12345 (1000%), O:   100 (  5%), E:     5 (  5%), D: 1"},
    };
    for (const Case& c : cases) {
        SetPort(u, 7, c.amounts, c.percents, 1);
        u.SectorStatusTable[7].Fighters = static_cast<int16_t>(c.fighters);
        t->search.DistanceTable[7] = static_cast<int16_t>(c.distance);
        screen.ClearWindow();
        WritePortLine(*t, 7);
        EXPECT_EQ(screen.RowTextTrimmed(1), c.line);
    }
    // No amount counts as selling.
    EXPECT_EQ(ColourOfText(screen, 1, "E:     5"), 3);
}

TEST_F(DetailFixture, BustedPortHeaderIsWhite) {
    SetPort(u, 12, {1, 2, 3}, {4, 5, 6}, 3);
    // The slot number, 40, has nothing to do with the sector; a bust is found by the sector stored
    // in the record.
    u.BustTable[40] = BustRecord{12, Date(1994, 3, 5)};
    WritePortLine(*t, 12);
    EXPECT_EQ(ColourOfText(screen, 1, "Port   12: "), 15);
    EXPECT_EQ(ColourOfText(screen, 1, "F:"), 3);
}

TEST_F(DetailFixture, WarpLineMatchesTheExample) {
    SetWarps(u, 123, {45, 678, 901});
    // A target counts as explored when it has a warp of its own. 45 and 678 get one and are drawn
    // in 11; 901 has none and is drawn in 12.
    SetWarps(u, 45, {123});
    SetWarps(u, 678, {1});
    t.console.SetColour(10);  // the caller's colour is used for the header
    WriteWarpLine(*t, 123);
    EXPECT_EQ(screen.RowText(1).substr(0, 46), "Sector  123 has outgoing warps to: 45 678 901 ");
    EXPECT_EQ(ColourOfText(screen, 1, "Sector  123 has outgoing warps to:"), 10);
    EXPECT_EQ(ColourOfText(screen, 1, "45 678 "), 11);
    EXPECT_EQ(ColourOfText(screen, 1, "901"), 12);
    // Each number's blank is in the number's colour.
    for (int column : {38, 42}) EXPECT_EQ(screen.ColourAt(column, 1), 11) << column;
    EXPECT_EQ(screen.ColourAt(46, 1), 12);
    EXPECT_EQ(screen.CursorRow(), 2);
    EXPECT_EQ(screen.Colour(), 7);
}

TEST_F(DetailFixture, WarpLineListsSixWarpsAndShowsHolesUnexplored) {
    SetWarps(u, 5, {1, 2, 3, 4, 6, 7});
    // The hole does not end the list: it is printed as 0, and the 8 behind it still follows.
    SetWarps(u, 9, {4, 0, 8});
    WriteWarpLine(*t, 5);
    WriteWarpLine(*t, 9);
    EXPECT_EQ(Rows(screen), "Sector    5 has outgoing warps to: 1 2 3 4 6 7\n"
                            "Sector    9 has outgoing warps to: 4 0 8\n");
    EXPECT_EQ(ColourOfText(screen, 2, "0 "), 12);
}

TEST_F(DetailFixture, FullDisplayInOrderAndColour) {
    SetWarps(u, 17, {45});
    SetWarps(u, 45, {17, 3});
    SetPort(u, 17, {-820, 1200, -300}, {45, 100, 12}, 3);
    u.BustTable[2] = BustRecord{17, Date(1994, 3, 5)};
    u.BustTable[9] = BustRecord{17, Date(2001, 12, 31)};
    // A bust of another sector, in a slot between the two that count, which must not be listed.
    u.BustTable[3] = BustRecord{18, Date(1995, 1, 1)};
    u.SectorStatusTable[17] = SectorStatus{1, 250, 12, 3};
    u.BackDoorList[4] = BackDoorEntry{300, 17};
    u.BackDoorList[7] = BackDoorEntry{301, 17};
    // This door leads out of 17, so it must not be listed: the first field is where a door comes
    // from, the second where it arrives.
    u.BackDoorList[8] = BackDoorEntry{17, 45};
    u.SpaceLaneTable[6][50] = 17;
    u.PlanetTable[3] = PlanetRecord{"Terra Nova", 17, 10, 4, 'M'};
    t->search.DistanceTable[17] = 6;
    screen.WriteLine("old text");
    ShowSectorDetail(*t, 17);
    EXPECT_EQ(Rows(screen), R"(Detailed display for sector 17.

Warp Information
Sector   17 has outgoing warps to: 45

Port Information
Port in 17 is class 3 (sbb).
Port   17: F:  -820 ( 45%), O:  1200 (100%), E:  -300 ( 12%), D: 6 F
You were busted at this port on Mar 5, 1994.
You were busted at this port on Dec 31, 2001.

This sector is a likely place for enemy fighters.
This sector is a dead end.
This sector has a back door from 300.
This sector has a back door from 301.
This sector has 250 deployed fighters.
This sector has 12 deployed Armid mines.
This sector has 3 deployed Limpet mines.
This sector lies on a Major Space Lane.
This sector is 6 sectors from your current position.
The planet Terra Nova (L4 citadel) is in this sector.
)");
    // One colour per row, found at row - 1. The 7s for blank rows only hold the place, as blank
    // rows are not checked; row 4 is left to the check of its warp number below.
    const int colours[] = {7, 7, 11, 7, 7, 13, 7, 15, 15, 15, 7, 14, 11, 10, 10, 12, 12, 12, 9, 13, 10};
    for (int row = 1; row <= 21; ++row)
        if (screen.RowTextTrimmed(row) != "" && row != 4) {
            EXPECT_EQ(screen.ColourAt(1, row), colours[row - 1]) << "row " << row;
        }
    EXPECT_EQ(ColourOfText(screen, 4, "45"), 11);
    EXPECT_EQ(screen.Colour(), 7);
}

TEST_F(DetailFixture, UnexploredSectorShowsOnlyThatNotice) {
    // The port and the fighters are on record, but without a warp the sector counts as unexplored
    // and neither is shown.
    SetPort(u, 20, {1, 2, 3}, {4, 5, 6}, 3);
    u.SectorStatusTable[20].Fighters = 9;
    ShowSectorDetail(*t, 20);
    EXPECT_EQ(Rows(screen), "Detailed display for sector 20.\n\nSector 20 has not been explored.\n");
    EXPECT_EQ(ColourOfText(screen, 3, "Sector 20 has not been explored."), 12);
}

TEST_F(DetailFixture, SectorWithoutPortListsNoBusts) {
    // Two warps keep the dead end notice away. The bust record below names this sector, yet
    // without a port it is not printed.
    SetWarps(u, 30, {1, 2});
    u.BustTable[1] = BustRecord{30, Date(1994, 3, 5)};
    u.SectorStatusTable[30] = SectorStatus{0, -5, 0, -2};  // unconfirmed or no deployments: no lines
    t->search.DistanceTable[30] = 255;
    ShowSectorDetail(*t, 30);
    EXPECT_EQ(Rows(screen), R"(Detailed display for sector 30.

Warp Information
Sector   30 has outgoing warps to: 1 2

Port Information
Sector 30 does not have a port.

This sector is 255 sectors from your current position.
)");
    EXPECT_EQ(ColourOfText(screen, 7, "Sector 30 does not have a port."), 3);
}

// The two enemy notices split the sectors at 11; the big ports never get the first.
TEST_F(DetailFixture, EnemyNotices) {
    // Sector, port class and flag decide together. With the flag set, class 3 gets the fighter
    // notice in sector 11 and the other one in sector 10, while class 9 gets none in sector 20.
    // With the flag clear, class 3 gets neither in sector 20 or 5.
    struct Case {
        int sector, portClass, flag;
        const char* notice;
    } cases[] = {
        {11, 3, 1, "This sector is a likely place for enemy fighters."},
        {11, 8, 1, "This sector is a likely place for enemy fighters."},
        {10, 3, 1, "This sector has a port, but no CIM data found in last import"},
        {1, 9, 1, "This sector has a port, but no CIM data found in last import"},
        {20, 9, 1, ""},
        {20, 10, 1, ""},
        {20, 3, 0, ""},
        {5, 3, 0, ""},
    };
    for (const Case& c : cases) {
        SetWarps(u, c.sector, {1, 2});
        SetPort(u, c.sector, {1, 1, 1}, {1, 1, 1}, c.portClass);
        u.SectorStatusTable[c.sector].EnemyFlag = static_cast<uint8_t>(c.flag);
        ShowSectorDetail(*t, c.sector);
        std::string text = screen.Text();
        if (*c.notice) {
            // The warp and port parts end on row 8 and row 9 is blank, so the first notice is on
            // row 10.
            EXPECT_EQ(screen.RowTextTrimmed(10), c.notice) << c.sector << " class " << c.portClass;
            EXPECT_EQ(screen.ColourAt(1, 10), 14);
        } else {
            EXPECT_EQ(text.find("enemy"), std::string::npos) << c.sector << " class " << c.portClass;
            EXPECT_EQ(text.find("CIM"), std::string::npos) << c.sector << " class " << c.portClass;
        }
    }
}

TEST_F(DetailFixture, SectorOutsideTheUniverseIsNeverLookedUp) {
    // 1001 is one past the last sector. The two line writers still print their header with the
    // number they were given, and nothing after it.
    ShowSectorDetail(*t, 1001);
    WritePortLine(*t, 0);
    WriteWarpLine(*t, 32767);
    EXPECT_EQ(Rows(screen), "Detailed display for sector 1001.\n\nSectors are numbered 1 to 1000.\n"
                            "Port    0:\nSector 32767 has outgoing warps to:\n");
}

TEST(DosDateTime, PacksAndUnpacksEveryField) {
    DateTime t{1994, 3, 5, 23, 59, 58};
    uint32_t packed = PackDosDateTime(t);
    // The year is counted from 1980, so 1994 is stored as 14, and seconds are stored halved, 58 as
    // 29.
    EXPECT_EQ(packed, (14u << 25 | 3u << 21 | 5u << 16 | 23u << 11 | 59u << 5 | 29u));
    DateTime back = UnpackDosDateTime(packed);
    EXPECT_EQ((std::array{back.year, back.month, back.day, back.hour, back.minute, back.second}),
              (std::array{1994, 3, 5, 23, 59, 58}));
    // The seven year bits run from 0 to 127, hence 1980 to 2107.
    EXPECT_EQ(UnpackDosDateTime(0).year, 1980);
    EXPECT_EQ(UnpackDosDateTime(0xFFFFFFFFu).year, 2107);
}

}  // namespace
}  // namespace corvane
