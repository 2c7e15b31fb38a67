/*
 * Runs PortFunctionsMenu on scripted keys and checks its listings, its questions and what defining
 * special ports does to the universe. Ports are placed with SetPort, and distances are written by
 * hand into search.DistanceTable, which the listings print after D:. A script that runs out throws
 * ScriptExhausted and leaves the current screen for Rows, while one that ends in Q returns and is
 * judged by its transcript. The listings share a page prompt but start their line counters at
 * different values, so the number of ports on a first page differs from one to another.
 */
#include <gtest/gtest.h>

#include "console_harness.h"
#include "port_fixtures.h"
#include "screen_rows.h"
#include "ports/port_menu.h"

namespace corvane {
namespace {

using testing::ports::Centered;
using testing::CountOf;
using testing::ports::SetPort;
using testing::TestApp;

constexpr char Esc = static_cast<char>(KeyEscape);

TEST(PortFunctionsMenu, MenuScreen) {
    TestApp t("");
    EXPECT_THROW(PortFunctionsMenu(*t), ScriptExhausted);
    // The menu lines are padded to 68 characters so that the two columns line up; (80 - 68) / 2 =
    // 6 blanks stand before them.
    const std::string expected =
        Centered("Port Functions Menu") + "\n\n\n" +
        Centered("Product Specifications              Trading Specifications          ") + "\n\n" +
        Centered("(B)usted Dates                      (F)ind good Ports to rob credits") + "\n" +
        Centered("(D)efine SGA and Class 0 ports      (X)trading pairs                ") + "\n" +
        Centered("(L)ook for Specific Class           (C)omplete Display of Sector    ") + "\n" +
        Centered("(N)earest Ports                                                     ") + "\n\n" +
        Centered("(Q)uit to Main Menu                                                 ") + "\n";
    EXPECT_EQ(testing::Rows(t.console, 1, 12), expected);
    EXPECT_EQ(t.console.RowText(6).substr(0, 7), "      (");  // 68-character lines
    const int colours[][2] = {{1, 12}, {4, 9}, {6, 7}, {9, 7}, {11, 7}};
    // Column 7 is where the 68-character lines begin. In row 1 it falls on a blank to the left of
    // the shorter heading, and that blank carries the heading's colour too.
    for (auto [row, colour] : colours) EXPECT_EQ(t.console.ColourAt(7, row), colour) << row;
    EXPECT_EQ(t.console.CursorRow(), 13);
    EXPECT_EQ(t.console.WindowBottom(), 21);
}

TEST(PortFunctionsMenu, QuitClearsTheMenuKeyAndSubMenusDoNotEndIt) {
    // The keys in turn: ? redraws, X lists the pairs and q ends that display, B opens the sub-menu
    // and Q leaves it, and the last Q quits. The menu is thus drawn at the start and after ?, X
    // and B, four times in all.
    TestApp t("?XqBQQ");
    PortFunctionsMenu(*t);
    EXPECT_EQ(t->MenuKey, 0);
    EXPECT_TRUE(t.console.ScriptDone());
    const std::string& out = t.console.Transcript();
    EXPECT_EQ(CountOf(out, "Paired ports for cross trading"), 1);
    EXPECT_EQ(CountOf(out, "Busted Port Functions Menu"), 1);
    // The sub-menu's heading contains this menu's heading, so its appearances have to be taken off
    // the count.
    EXPECT_EQ(CountOf(out, "Port Functions Menu") - CountOf(out, "Busted Port Functions Menu"), 4);
}

// Class 0 ports are stored as class 10, so the answer 0 is turned into 10 before the search. The
// answers 12 and -1 come first to show that they are refused.
TEST(PortFunctionsMenu, LookForClassZeroSearchesClassTen) {
    TestApp t("L12\r-1\r0\r");
    SetPort(t->u, 4, {1, 1, 1}, {100, 100, 100}, 10);
    EXPECT_THROW(PortFunctionsMenu(*t), ScriptExhausted);
    // Numbers outside 0..9 are read again without the prompt.
    EXPECT_NE(t.console.Transcript().find("What class port are you looking for?  12\n-1\n0\n"), std::string::npos);
    EXPECT_EQ(t.console.RowTextTrimmed(1), "Searching for all class 10 (hfs) ports.");
    EXPECT_EQ(t.console.RowTextTrimmed(2), "");
    // With the heading counted, an empty listing still pauses.
    EXPECT_NE(t.console.Transcript().find("\nPress [ENTER] to continue."), std::string::npos);

    // 9 is the upper end of the accepted range and is searched for as it is, unlike 0.
    TestApp sga("L9\r");
    EXPECT_THROW(PortFunctionsMenu(*sga), ScriptExhausted);
    EXPECT_EQ(sga.console.RowTextTrimmed(1), "Searching for all class 9 (sga) ports.");
}

TEST(PortFunctionsMenu, LookForClassListsItsPortsInSectorOrder) {
    TestApp t("L3\r");
    // The ports are set out of order, and port 8 has class 4, so the listing has to sort by sector
    // and leave that one out.
    SetPort(t->u, 40, {100, -200, -300}, {10, 20, 30}, 3);
    SetPort(t->u, 7, {1, -2, -3}, {100, 100, 100}, 3);
    SetPort(t->u, 8, {1, 2, -3}, {100, 100, 100}, 4);
    // This distance shows only in the D: column. Port 7 keeps distance 0 and is listed all the
    // same, unlike in the nearest ports display.
    t->search.DistanceTable[40] = 12;
    EXPECT_THROW(PortFunctionsMenu(*t), ScriptExhausted);
    EXPECT_EQ(testing::Rows(t.console, 1, 21),
              "Searching for all class 3 (sbb) ports.\n"
              "\n"
              "Port    7: F:     1 (100%), O:    -2 (100%), E:    -3 (100%), D: 0\n"
              "Port   40: F:   100 ( 10%), O:  -200 ( 20%), E:  -300 ( 30%), D: 12\n"
              "\n"
              "Press [ENTER] to continue.\n");
}

// Ports at the given distances from the current sector, one per sector from 2 upward.
void PortsAtDistances(Universe& u, SectorTable& distances, const std::vector<int>& at) {
    // The list starts at sector 2 because sector 1 is the current one: {2, 1, 4, 2} puts sectors
    // 2, 3, 4 and 5 at those distances. The ports get SetPort's defaults, class 1 and 100 percent.
    for (std::size_t i = 0; i < at.size(); ++i) {
        const int s = static_cast<int>(i) + 2;
        SetPort(u, s, {1, 1, 1});
        distances[s] = static_cast<int16_t>(at[i]);
    }
}

TEST(PortFunctionsMenu, NearestPortsByDistanceThenSector) {
    // The 3 is the greatest distance to show, not a number of ports: four ports appear, and sector
    // 4 at distance 4 does not. Distance 3 has no port but still gives its blank line, so three
    // blank lines stand before the prompt, after distance 2, after distance 3 and ahead of the
    // pause.
    TestApp t("N3\r");
    PortsAtDistances(t->u, t->search.DistanceTable, {2, 1, 4, 2});
    SetPort(t->u, 1, {1, 1, 1});  // the current sector, distance 0, is never listed
    SetPort(t->u, 9, {0, 0, 0}, {0, 0, 0}, 10);  // a class 0 port counts
    t->search.DistanceTable[9] = 1;
    EXPECT_THROW(PortFunctionsMenu(*t), ScriptExhausted);
    EXPECT_EQ(testing::Rows(t.console, 1, 21),
              "Nearest Port Display\n"
              "\n"
              "Port    3: F:     1 (100%), O:     1 (100%), E:     1 (100%), D: 1\n"
              "Port    9: F:     0 (  0%), O:     0 (  0%), E:     0 (  0%), D: 1\n"
              "\n"
              "Port    2: F:     1 (100%), O:     1 (100%), E:     1 (100%), D: 2\n"
              "Port    5: F:     1 (100%), O:     1 (100%), E:     1 (100%), D: 2\n"
              "\n"
              "\n"
              "\n"
              "Press [ENTER] to continue.\n");
}

TEST(PortFunctionsMenu, EscapeAtThePagePrompt) {
    // Nearest ports: the heading counts 3, so the fifteenth port brings the prompt; ESC lets the
    // rest of that distance print, then no further distance is taken.
    std::vector<int> at(17, 1);
    // Sectors 2 to 18 are now at distance 1 and sector 19 is at distance 2.
    at.push_back(2);
    TestApp near(std::string("N5\r") + Esc);
    PortsAtDistances(near->u, near->search.DistanceTable, at);
    EXPECT_THROW(PortFunctionsMenu(*near), ScriptExhausted);
    // The first page ended with port 16, the fifteenth. Ports 17 and 18 finish distance 1 after
    // the ESC, and port 19 is missing because distance 2 is not begun.
    EXPECT_EQ(testing::Rows(near.console, 1, 21),
              "Port   17: F:     1 (100%), O:     1 (100%), E:     1 (100%), D: 1\n"
              "Port   18: F:     1 (100%), O:     1 (100%), E:     1 (100%), D: 1\n"
              "\n"
              "\n"
              "Press [ENTER] to continue.\n");

    // Ctrl-C there stops at once, however many ports of that distance are left, and the menu
    // leaves for the quit question after the closing pause.
    std::vector<int> many(40, 1);
    // Ctrl-C answers the page prompt, and the Enter after it answers the closing pause. No Q is
    // needed to leave the menu.
    TestApp interrupted("N5\r\x03\r");
    PortsAtDistances(interrupted->u, interrupted->search.DistanceTable, many);
    PortFunctionsMenu(*interrupted);
    // Of the 40 ports 15 were printed before the prompt and none after it, where ESC would have
    // let the other 25 follow.
    EXPECT_EQ(CountOf(interrupted.console.Transcript(), "Port   "), 15);
    EXPECT_TRUE(interrupted.console.ScriptDone());
    EXPECT_TRUE(interrupted.console.QuitRequested());

    // Ports by class: ESC ends the listing at once, with no pause.
    TestApp byClass(std::string("L1\r") + Esc + "Q");
    PortsAtDistances(byClass->u, byClass->search.DistanceTable, at);
    PortFunctionsMenu(*byClass);
    const std::string& out = byClass.console.Transcript();
    // The heading and its blank line count 2 here, so the prompt comes after 16 ports, again at a
    // count of 18.
    EXPECT_EQ(CountOf(out, "Port   "), 16);
    EXPECT_EQ(CountOf(out, "Press [ENTER]"), 0);

    // Low percentages: the counter starts at 0, so the eighteenth port brings the prompt.
    TestApp low(std::string("F101\r") + Esc + "Q");
    // These ports stand at 100 percent, and a port is listed when it lies below the maximum, so
    // 101 is the smallest answer that shows them.
    PortsAtDistances(low->u, low->search.DistanceTable, at);
    PortFunctionsMenu(*low);
    EXPECT_EQ(CountOf(low.console.Transcript(), "Port   "), 18);
    EXPECT_EQ(CountOf(low.console.Transcript(), "Press ESC"), 1);
}

TEST(PortFunctionsMenu, LowPercentagePortsPauseOnlyWhenOneIsListed) {
    struct Case {
        // The lowest of the three percentages decides, and it has to be below the 50 entered: 49
        // in one product is enough, while exactly 50 is not.
        std::array<int, 3> percents;
        int portClass;
        bool listed;
    } cases[] = {
        {{50, 60, 70}, 1, false},  // lowest equal to the maximum
        {{70, 49, 90}, 1, true},
        {{100, 100, 49}, 8, true},
        {{10, 10, 10}, 9, false},  // sga and hfs ports are never listed
        {{10, 10, 10}, 10, false},
        {{10, 10, 10}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portClass);
        // The second Enter is for the pause after a listing.
        TestApp t("F50\r\rQ");
        SetPort(t->u, 3, {1, 1, 1}, c.percents, c.portClass);
        PortFunctionsMenu(*t);  // without a pause the empty line goes to the menu, which ignores it
        EXPECT_EQ(CountOf(t.console.Transcript(), "Press [ENTER] to continue."), c.listed ? 1 : 0);
        EXPECT_NE(t.console.Transcript().find("Enter the maximum product percentage to display:  50\n"),
                  std::string::npos);
    }
}

TEST(PortFunctionsMenu, NearestPortsHeading) {
    TestApp t("N0\r");
    // At distance 1 this port lies beyond the 0 entered, so the display has no port line: heading,
    // blank line, the blank line of the pause, and the prompt in row 4.
    SetPort(t->u, 2, {1, 1, 1});
    t->search.DistanceTable[2] = 1;
    EXPECT_THROW(PortFunctionsMenu(*t), ScriptExhausted);
    EXPECT_EQ(t.console.RowTextTrimmed(1), "Nearest Port Display");
    EXPECT_EQ(t.console.ColourAt(1, 1), 12);
    EXPECT_EQ(t.console.RowTextTrimmed(4), "Press [ENTER] to continue.");
    EXPECT_EQ(t.console.ColourAt(1, 4), 7);
}

TEST(PortFunctionsMenu, CompleteDisplayAsksForASectorOfTheUniverse) {
    // 0 and 101 lie just outside the 100 sectors. Each is refused with the range and the question
    // is put again; after 5 comes the display, whose pause takes the bare Enter.
    TestApp t("C0\r101\r5\r\rQ");
    PortFunctionsMenu(*t);
    const std::string& out = t.console.Transcript();
    EXPECT_NE(out.find("What sector would you like detailed info about?  0\nSectors are numbered 1 to 100.\n"
                       "What sector would you like detailed info about?  101\nSectors are numbered 1 to 100.\n"),
              std::string::npos);
    EXPECT_NE(out.find("Detailed display for sector 5."), std::string::npos);
    EXPECT_EQ(CountOf(out, "Press [ENTER] to continue."), 1);
}

TEST(PortFunctionsMenu, DefineClassZeroPortsAndTheStargate) {
    // 5 and 6 become class 0 ports, 700 is refused, 0 ends the entry, and the bare Enter leaves
    // the Stargate unknown.
    TestApp t("D5\r6\r700\r0\r\r");
    // Set beforehand so that the check below shows the flag being cleared when sector 5 is entered
    // as a class 0 port.
    t->u.SectorStatusTable[5].EnemyFlag = 1;
    t->u.PortTable[8].PortClass = 9;
    EXPECT_THROW(PortFunctionsMenu(*t), ScriptExhausted);
    EXPECT_EQ(t->u.PortTable[5].PortClass, 10);
    EXPECT_EQ(t->u.PortTable[6].PortClass, 10);
    EXPECT_EQ(t->u.SectorStatusTable[5].EnemyFlag, 0);
    EXPECT_EQ(t->u.PortTable[8].PortClass, 9);  // no Stargate entered: the old one stays
    EXPECT_EQ(t->u.DirtyFlag, 0);
    const std::string& out = t.console.Transcript();
    EXPECT_NE(out.find("Non-Trading Port Entry\n\nEnter a class 0 (hfs) port, 0 to end: 5\n"), std::string::npos);
    EXPECT_NE(out.find("700\nSectors are numbered 1 to 100.\nEnter a class 0 (hfs) port, 0 to end: 0\n\n"
                       "Enter the Location of SGA, 0 if unknown: \n\n"),
              std::string::npos);
    EXPECT_NE(out.find("Recording Big Ports...\nFinding Major Space Lanes...\n"), std::string::npos);
    EXPECT_EQ(t.console.WindowBottom(), 21);

    // The 0 ends the first question without a class 0 port, and the Stargate can still be given.
    TestApp sga("D0\r7\rQ");
    PortFunctionsMenu(*sga);
    EXPECT_EQ(sga->u.PortTable[7].PortClass, 9);
}

TEST(PortFunctionsMenu, DefineRecomputesTheBigPortsAndLanes) {
    // The Stargate and two class 0 ports entered: all three lanes from the Stargate are traced.
    TestApp t("D20\r30\r0\r40\rQ");
    // A value that no lane from the Stargate at 40 can start with, so finding 40 there later
    // proves that the table was written again.
    t->u.SpaceLaneTable[1][1] = 99;
    PortFunctionsMenu(*t);
    EXPECT_EQ((std::array{t->u.BigPorts.SgaSector, t->u.BigPorts.SolSector, t->u.BigPorts.ClassZero1Sector,
                          t->u.BigPorts.ClassZero2Sector}),
              (std::array<int16_t, 4>{40, 1, 20, 30}));
    EXPECT_EQ(t->u.SpaceLaneTable[1][1], 40);  // the lane from the Stargate to Sol starts at 40
    EXPECT_NE(t.console.Transcript().find("Recording Big Ports...\nFinding Major Space Lanes...\nMSL :  SGA <> Sol\n"),
              std::string::npos);

    // Only 0 entered: no class changes, but the big ports are found again all the same.
    TestApp none("D0\r\rQ");
    // The class is set in the table and not typed in, so sector 50 can reach BigPorts only by a
    // search through the ports.
    none->u.PortTable[50].PortClass = 10;
    PortFunctionsMenu(*none);
    EXPECT_EQ(none->u.BigPorts.ClassZero1Sector, 50);
    EXPECT_EQ(none->u.PortTable[50].PortClass, 10);
    EXPECT_EQ(none->u.DirtyFlag, 0);
}

}  // namespace
}  // namespace corvane
