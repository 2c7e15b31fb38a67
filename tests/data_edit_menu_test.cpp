// The Direct Data Edit Functions Menu through the scripted console: its screens, what each key
// writes into the database, and the entries it refuses.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console_harness.h"
#include "exchange/data_edit_menu.h"
#include "port_fixtures.h"
#include "screen_rows.h"

namespace corvane {
namespace {

using testing::ports::Centered;
using testing::CountOf;
using testing::ports::SetPort;

// Each test scripts its keystrokes with Start, plants ports, warps or planets through u(), and
// lets the menu consume the keys. It then compares the screen, the transcript or the stored
// records with what is expected. Start has to come first, because the other members reach the
// console and the universe through the harness it creates. A script that closes the menu is played
// with Run, and one that stops at an open prompt with RunUntilKeysRunOut, which leaves that prompt
// on the screen to be examined.
class DataEditMenu : public ::testing::Test {
protected:
    // The menu runs in the main window, as the main menu leaves it.
    testing::TestApp& Start(const std::string& keys) {
        // A second Start in the same test replaces the harness, and with it the whole universe.
        // Records must therefore be planted after each Start, and references taken from u() or the
        // transcript before it no longer hold.
        t = std::make_unique<testing::TestApp>(keys);
        t->console.SetWindow(1, 1, 80, 21);
        return *t;
    }
    // For scripts that end by leaving the menu. The ScriptDone check catches a prompt that was
    // skipped, since its keys would be left over.
    void Run() {
        DirectDataEditMenu(**t);
        EXPECT_TRUE(t->console.ScriptDone());
    }
    // For scripts that end while the menu still waits. The exception leaves the menu at its
    // prompt, so the screen, the cursor and the still unwritten records can be checked as they
    // stand halfway through an entry.
    void RunUntilKeysRunOut() { EXPECT_THROW(DirectDataEditMenu(**t), ScriptExhausted); }
    Universe& u() { return t->app->u; }
    // Slots are counted from 1 in the record, in the order the menu asks for Fuel Ore, Oganics and
    // Equipment. The array returned starts at 0, so slot 1 becomes element 0.
    std::array<int, 3> Amounts(int s) {
        const PortRecord& p = u().PortTable[s];
        return {p.Amount[1], p.Amount[2], p.Amount[3]};
    }
    std::array<int, 3> Percents(int s) {
        const PortRecord& p = u().PortTable[s];
        return {p.Percent[1], p.Percent[2], p.Percent[3]};
    }
    // Gives all MaxWarps slots, zeros included, so a comparison also sees gaps and the position of
    // each warp.
    std::vector<int> Warps(int s) {
        std::vector<int> w;
        for (int k = 1; k <= MaxWarps; ++k) w.push_back(u().WarpTable[s].Warp[k]);
        return w;
    }

    // Null until the test calls Start.
    std::unique_ptr<testing::TestApp> t;
};

TEST_F(DataEditMenu, MenuScreen) {
    Start("");
    RunUntilKeysRunOut();
    // Blanks at the end of a row do not appear in the expected text, so prompts still waiting for
    // an answer are written without the two blanks that follow them.
    EXPECT_EQ(testing::Rows(t->console),
              Centered("Direct Data Edit Functions Menu") + "\n\n\n" +
                  Centered("Sector Data                  Port Editing             ") + "\n\n" +
                  Centered("(1) Change Sector Warps    (6) Change Port Class      ") + "\n" +
                  Centered("                           (7) Change Port Quantities ") + "\n" +
                  Centered("                           (8) Change Port Percentages") + "\n\n" +
                  Centered("Planet Data                                           ") + "\n\n" +
                  Centered("(3) Change Population / Citadel Level                 ") + "\n\n" +
                  Centered("(Q)uit to Main Menu                                   ") + "\n");
    // 54-character lines: 13 leading blanks each.
    for (int row : {4, 6, 7, 10, 12, 14}) EXPECT_EQ(t->console.RowText(row).find_first_not_of(' '), row == 7 ? 40u : 13u) << row;
    // Each entry is row, column, colour, while ColourAt takes the column first. Columns count from
    // 1: the 31-character title has 24 blanks before it in 80 columns and starts at 25, and the
    // 54-character lines start at 14, which puts their right-hand entries at 14 + 27 = 41.
    const int colours[][3] = {{1, 25, 12}, {4, 14, 9}, {4, 43, 9}, {6, 14, 7}, {8, 41, 7}, {10, 14, 9}, {12, 14, 7}, {14, 14, 7}};
    for (auto [row, column, colour] : colours) EXPECT_EQ(t->console.ColourAt(column, row), colour) << row;
    EXPECT_EQ(t->console.CursorRow(), 16);
    // Showing the menu is not a change; the mark comes only once a key is pressed.
    EXPECT_EQ(u().DirtyFlag, 0);
}

// Every key but Q and q marks the data as changed, also one that selects nothing.
TEST_F(DataEditMenu, EveryKeyButQMarksTheDataAsChanged) {
    struct Case {
        const char* keys;
        int dirty;
    } cases[] = {{"Q", 0}, {"q", 0}, {"xQ", 1}, {" q", 1}, {"\rQ", 1}, {"8" "5\r" "Q", 1}, {"3" "\r" "Q", 1}};
    // The last two cases edit nothing, as sector 5 has no port and the planet name is empty, yet
    // choosing the entry is enough to set the flag.
    for (const Case& c : cases) {
        Start(c.keys);
        Run();
        EXPECT_EQ(u().DirtyFlag, c.dirty) << c.keys;
        EXPECT_EQ(t->app->MenuKey, 0) << c.keys;
    }
    // A key that selects nothing clears the window in colour 12 and shows the menu again.
    Start("x");
    RunUntilKeysRunOut();
    // The transcript keeps what a cleared window no longer shows, so the title counts once for
    // each time the menu was drawn.
    EXPECT_EQ(CountOf(t->console.Transcript(), "Direct Data Edit Functions Menu"), 2);
}

TEST_F(DataEditMenu, SectorWarpsScreen) {
    // 0 and 500 lie on either side of the 1 to 100 range of the harness's default universe. 5 is
    // accepted, and the keys end at the question for its first warp.
    Start("1" "0\r" "500\r" "5\r");
    testing::SetWarps(u(), 5, {4, 6, 9});
    // Sector 4 gets a warp of its own while 6 and 9 have none. That is the only difference behind
    // the two colours checked below.
    testing::SetWarps(u(), 4, {5});
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "Sector Editing\n"
              "\n"
              "Enter the sector to change the warps of:  0\n"
              "Sectors are numbered 1 to 100.\n"
              "Enter the sector to change the warps of:  500\n"
              "Sectors are numbered 1 to 100.\n"
              "Enter the sector to change the warps of:  5\n"
              "\n"
              "Enter a sector number of 0 for no warp.\n"
              "\n"
              "Sector    5 has outgoing warps to: 4 6 9\n"
              "\n"
              "Warp    1 from sector 5 goes to:     4\n"
              "Enter the new warp:\n");
    EXPECT_EQ(t->console.ColourAt(1, 1), 12);
    EXPECT_EQ(t->console.ColourAt(1, 3), 7);
    EXPECT_EQ(testing::ColourOfText(t->console, 11, "4 "), 11);   // explored
    EXPECT_EQ(testing::ColourOfText(t->console, 11, "6 "), 12);   // not explored
    // The prompt takes 19 columns and two blanks follow it, so typing starts in column 22.
    EXPECT_EQ(t->console.CursorColumn(), 22);
}

// Every slot is asked in turn; an empty entry removes the warp, and a warp outside 0..SectorCount
// is refused with its reason and asked again.
TEST_F(DataEditMenu, SectorWarpsAreWrittenSlotBySlot) {
    // Traced by slot: 4 goes to slot 1; 101, -3 and x are refused before slot 2 takes 100; an
    // empty entry clears slot 3; 7 goes to slot 4; two empty entries clear slots 5 and 6.
    Start("1" "5\r" "4\r" "101\r" "-3\r" "x\r" "100\r" "\r" "7\r" "\r" "\r" "Q");
    testing::SetWarps(u(), 5, {4, 6, 9, 11, 12, 13});
    Run();
    // The zero in slot 3 stays between the warps: later ones are not moved down to close the gap.
    EXPECT_EQ(Warps(5), (std::vector<int>{4, 100, 0, 7, 0, 0}));
    const std::string& out = t->console.Transcript();
    // The two refusals look different. A number out of range gives its reason and then the whole
    // prompt again, while an entry that is no number is asked again on the line of the message
    // itself.
    EXPECT_NE(out.find("Enter the new warp:  101\nWarps lead to sectors 1 to 100, or 0 for none.\n"
                       "Enter the new warp:  -3\nWarps lead to sectors 1 to 100, or 0 for none.\n"
                       "Enter the new warp:  x\nInvalid Numerical Entry.  Please try again.  100\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Warp    6 from sector 5 goes to:    13\n"), std::string::npos);
}

TEST_F(DataEditMenu, PortClassScreen) {
    // 11 and -1 are the nearest values outside the range 0 to 10. No valid class follows them, so
    // the port must still be class 4 at the end.
    Start("6" "5\r" "11\r" "-1\r");
    SetPort(u(), 5, {820, -1200, 300}, {45, 100, 12}, 4);
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "Port Editing\n"
              "\n"
              "Enter the sector of the port to change the class of:  5\n"
              "\n"
              "Port is currently class:  4\n"
              "Enter the new class:  11\n"
              "Port classes are 0 to 10.\n"
              "Enter the new class:  -1\n"
              "Port classes are 0 to 10.\n"
              "Enter the new class:\n");
    EXPECT_EQ(t->console.ColourAt(1, 1), 12);
    EXPECT_EQ(t->console.ColourAt(1, 5), 7);
    EXPECT_EQ(u().PortTable[5].PortClass, 4);
}

// The new class gives the quantities its signs, with their sizes kept.
TEST_F(DataEditMenu, PortClassGivesTheSigns) {
    struct Case {
        int from;
        std::array<int, 3> amounts;
        const char* typed;
        int to;
        std::array<int, 3> expected;
    } cases[] = {
        {4, {820, -1200, 300}, "8", 8, {-820, -1200, -300}},
        {4, {820, -1200, 300}, "0", 0, {-820, -1200, -300}},   // no port any more
        {0, {0, 0, 0}, "2", 2, {0, 0, 0}},                     // a port with zero quantities
        {8, {-5, -6, -7}, "7", 7, {5, 6, 7}},
        {1, {-5, -6, -7}, "$A", 10, {-5, -6, 7}},              // hfs: only its "s" sells
        {1, {-5, -6, -7}, "9", 9, {5, -6, -7}},                // sga
    };
    // The signs come from the class typed, whatever signs the port had before: class 8 turns 820,
    // -1200, 300 into -820, -1200, -300. A leading $ makes the entry hexadecimal, so "$A" is class
    // 10.
    for (const Case& c : cases) {
        Start(std::string("6") + "9\r" + c.typed + "\rQ");
        SetPort(u(), 9, c.amounts, {10, 20, 30}, c.from);
        Run();
        EXPECT_EQ(u().PortTable[9].PortClass, c.to) << c.typed;
        EXPECT_EQ(Amounts(9), c.expected) << c.typed;
        // A change of class leaves the percentages alone.
        EXPECT_EQ(Percents(9), (std::array<int, 3>{10, 20, 30}));
    }
}

TEST_F(DataEditMenu, PortQuantitiesScreenAndTheClassOfTheNewSigns) {
    // The script stops at the third question, after one typed amount and one empty answer. Each
    // question shows the amount the port held before the edit.
    Start("7" "12\r" "-100\r" "\r");
    SetPort(u(), 12, {-820, 1200, -300}, {45, 100, 12}, 9);
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "Port Editing\n"
              "\n"
              "Enter the sector of the port to change the quantities of:  12\n"
              "Enter negative if buying, positive if selling.\n"
              "\n"
              "Port is currently has:  -820 of Fuel Ore\n"
              "Enter the new amount:  -100\n"
              "\n"
              "Port is currently has:  1200 of Oganics\n"
              "Enter the new amount:\n"
              "\n"
              "Port is currently has:  -300 of Equipment\n"
              "Enter the new amount:\n");

    // The Stargate and a class 0 port become the trade class of their new signs; 0 sells.
    struct Case {
        int from;
        const char* typed;
        std::array<int, 3> amounts;
        // Worked out from the new signs alone, whatever class the port had. In the first case the
        // empty answer stores 0, which counts as selling, so -100, 0, 300 reads as buy, sell,
        // sell: class 6. In the last, x is refused and asked again, and 5, -5, 0 reads as sell,
        // buy, sell: class 5.
        int to;
    } cases[] = {
        {9, "-100\r\r300\r", {-100, 0, 300}, 6},
        {10, "1\r2\r3\r", {1, 2, 3}, 7},
        {7, "-1\r-2\r-3\r", {-1, -2, -3}, 8},
        {1, "5\rx\r-5\r0\r", {5, -5, 0}, 5},
    };
    for (const Case& c : cases) {
        Start(std::string("7") + "12\r" + c.typed + "Q");
        SetPort(u(), 12, {-820, 1200, -300}, {45, 100, 12}, c.from);
        Run();
        EXPECT_EQ(Amounts(12), c.amounts) << c.typed;
        EXPECT_EQ(u().PortTable[12].PortClass, c.to) << c.typed;
    }
}

// The sector is accepted, but without a port no amount is asked for. The explanation stays until
// ENTER is pressed.
TEST_F(DataEditMenu, PortQuantitiesOfASectorWithoutAPort) {
    Start("7" "12\r");
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "Port Editing\n"
              "\n"
              "Enter the sector of the port to change the quantities of:  12\n"
              "There is no port in that sector.  To add one, change\n"
              "the class to a non-zero number\n"
              "\n"
              "Press [ENTER] to continue.\n");
    EXPECT_EQ(t->console.CursorColumn(), 27);
    // The second return answers the ENTER prompt; without it, Q would not reach the menu as its
    // own key.
    Start("7" "12\r" "\r" "Q");
    Run();
    EXPECT_EQ(Amounts(12), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(u().PortTable[12].PortClass, 0);
}

TEST_F(DataEditMenu, PortPercentages) {
    // 50 is accepted for the first percentage; x, -5 and 1000 are refused before 100 is accepted
    // for the second. The keys end at the third question, so the record can be checked with the
    // entry unfinished.
    Start("8" "12\r" "50\r" "x\r" "-5\r" "1000\r" "100\r");
    SetPort(u(), 12, {-820, 1200, -300}, {45, 100, 12}, 2);
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "Port Editing\n"
              "\n"
              "Enter the sector of the port to change the percentages of:  12\n"
              "\n"
              "Port is currently has:  45% of Fuel Ore\n"
              "Enter the new percentage:  50\n"
              "\n"
              "Port is currently has:  100% of Oganics\n"
              "Enter the new percentage:  x\n"
              "Invalid Numerical Entry.  Please try again.  -5\n"
              "Percentages are 0 to 100.\n"
              "Enter the new percentage:  1000\n"
              "Percentages are 0 to 100.\n"
              "Enter the new percentage:  100\n"
              "\n"
              "Port is currently has:  12% of Equipment\n"
              "Enter the new percentage:\n");
    // Nothing is stored before the last answer. A percentage the game cannot show is asked again:
    // the CIM export has three columns for it.
    EXPECT_EQ(Percents(12), (std::array<int, 3>{45, 100, 12}));
    // The same answers with one more: the empty entry stores 0 as the third percentage and
    // completes the edit.
    Start("8" "12\r" "50\r" "x\r" "-5\r" "1000\r" "100\r" "\r" "Q");
    SetPort(u(), 12, {-820, 1200, -300}, {45, 100, 12}, 2);
    Run();
    EXPECT_EQ(Percents(12), (std::array<int, 3>{50, 100, 0}));
    EXPECT_EQ(Amounts(12), (std::array<int, 3>{-820, 1200, -300}));

    // Without a port: back to the menu at once, nothing asked.
    Start("8" "13\r" "Q");
    // Unlike the quantities entry, this one does not wait for ENTER. If it did, it would take the
    // Q and the menu would not close.
    Run();
    EXPECT_EQ(CountOf(t->console.Transcript(), "Port is currently"), 0);
    EXPECT_EQ(CountOf(t->console.Transcript(), "Direct Data Edit Functions Menu"), 2);
}

// A name is compared by its first 20 characters, exactly; every planet of that name is edited in
// slot order; no match and an empty name ask nothing.
TEST_F(DataEditMenu, PlanetPopulationAndCitadel) {
    // The name typed has 23 characters, and its first 20 are "Terra Nova Prime Col". The script
    // ends with 6 typed but not entered, so the last answer is still open; the second run below
    // adds the return.
    const std::string keys = "3" "Terra Nova Prime Colony\r" "44\r" "12\r" "3\r" "x\r" "45\r" "$10\r" "6";
    // Planted again after each Start, since each one begins with a new universe. Slot 5 differs
    // from the others only in its letter case and must be passed over.
    auto planets = [this] {
        u().PlanetTable[2] = {"Terra Nova Prime Col", 7, 1, 0, 'M'};
        u().PlanetTable[5] = {"terra nova prime col", 8, 1, 0, 'K'};
        u().PlanetTable[9] = {"Terra Nova Prime Col", 9, 2, 1, 'O'};
    };
    Start(keys);
    planets();
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "Planet Editing\n"
              "\n"
              "Enter the name of the planet to change:  Terra Nova Prime Colony\n"
              "\n"
              "What sector is this planet it?  44\n"
              "How many thousands of colonists are there?  12\n"
              "What level is the citadel?  3\n"
              "\n"
              "What sector is this planet it?  x\n"
              "Invalid Numerical Entry.  Please try again.  45\n"
              "How many thousands of colonists are there?  $10\n"
              "What level is the citadel?  6\n");
    // Nothing is stored before the last answer.
    EXPECT_EQ(u().PlanetTable[2], (PlanetRecord{"Terra Nova Prime Col", 7, 1, 0, 'M'}));
    // Slot 2 had all three of its answers by now and still holds its old values as well: the
    // answers for all matching planets are held back until the last one is complete.
    EXPECT_EQ(u().PlanetTable[9], (PlanetRecord{"Terra Nova Prime Col", 9, 2, 1, 'O'}));
    Start(keys + "\rQ");
    planets();
    Run();
    EXPECT_EQ(u().PlanetTable[2], (PlanetRecord{"Terra Nova Prime Col", 44, 12, 3, 'M'}));
    EXPECT_EQ(u().PlanetTable[5], (PlanetRecord{"terra nova prime col", 8, 1, 0, 'K'}));
    // "$10" is hexadecimal, so 16 is stored. The name and the letter at the end of the record are
    // kept.
    EXPECT_EQ(u().PlanetTable[9], (PlanetRecord{"Terra Nova Prime Col", 45, 16, 6, 'O'}));

    // Removed slots have empty names: an empty answer matches none of them.
    for (const char* removal : {"3" "Earth\r" "Q", "3" "\r" "Q"}) {
        Start(removal);
        u().PlanetTable[1] = {"Terra", 7, 1, 0, 'M'};
        Run();
        EXPECT_EQ(CountOf(t->console.Transcript(), "What sector"), 0) << removal;
        EXPECT_EQ(u().PlanetTable[1], (PlanetRecord{"Terra", 7, 1, 0, 'M'}));
        // Slot 3 was never filled, so it stands for the empty slots that an empty answer must not
        // touch.
        EXPECT_EQ(u().PlanetTable[3], PlanetRecord{});
    }
}

}  // namespace
}  // namespace corvane
