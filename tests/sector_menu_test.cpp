/*
 * Drives the sector functions menu with scripted keys and checks the results in two places: the
 * transcript, which gathers all output since it was last cleared, and the screen, which shows what
 * stands in the window at the end. A test first fills the universe or search tables through t,
 * then starts the menu with Run when the keys lead back out of it, or with RunUntilWaiting when it
 * should stop at a prompt. Cases looped within one test share one application, so each resets
 * whatever an earlier case could have left behind. One test runs without the menu and compares
 * EtherProbeTargets with a plain reference scan over random universes.
 */
#include <gtest/gtest.h>

#include <random>

#include "console_harness.h"
#include "navigation/sector_analysis.h"
#include "navigation/sector_menu.h"
#include "random_universe.h"
#include "screen_rows.h"
#include "sector_reference.h"

namespace corvane {
namespace {

using testing::ColourOfText;
using testing::CountOf;
using testing::Rows;
using testing::SetWarps;
using testing::TestApp;

// GoogleTest builds a new fixture for each test, so nothing carries over between tests, though it
// does between the cases looped inside one.
struct MenuFixture : ::testing::Test {
    // The status panel leaves the main window at rows 1-21.
    MenuFixture() { t.console.SetWindow(1, 1, 80, 21); }
    // Runs the menu until its keys run out, so the screen shows the wait that used the last one.
    void RunUntilWaiting(const std::string& keys) {
        t.console.Type(keys);
        // The exception leaves the menu at the moment it asks for a key too many, so nothing is
        // drawn after that wait. A menu that returns by itself fails here.
        EXPECT_THROW(SectorFunctionsMenu(*t), ScriptExhausted);
    }
    // Runs the menu to its end; the keys must end in Q.
    void Run(const std::string& keys) {
        t.console.Type(keys);
        // If a prompt swallows the closing Q, the menu asks for another key and the
        // ScriptExhausted it throws fails the test.
        SectorFunctionsMenu(*t);
        // Keys left over would mean that the menu ended earlier than the case expects.
        EXPECT_TRUE(t.console.ScriptDone());
        EXPECT_EQ(t->MenuKey, 0);
    }
    const std::string& Transcript() { return t.console.Transcript(); }

    TestApp t;
    // Bound to the console inside t, so t has to be declared first: members are initialised in the
    // order of their declaration.
    Screen& screen = t.console;
};

TEST_F(MenuFixture, MenuScreenWithAndWithoutGraphics) {
    struct Case {
        bool graphics;
        // Rows 6 and 7 of the screen, the only ones that change with the graphics setting: without
        // graphics the two map entries are missing from the right column.
        const char* firstItems;
    } cases[] = {
        {true, "                 (B)ack Door Analysis       (P)ath Map\n"
               "                 (D)ead End Search          (S)ector Map\n"},
        {false, "                 (B)ack Door Analysis\n"
                "                 (D)ead End Search\n"},
    };
    for (const Case& c : cases) {
        t->GraphicsEnabled = c.graphics;
        Run("Q");
        // The menu is still on the screen after Q, so a finished run can be compared row by row.
        EXPECT_EQ(Rows(screen, 1, 21), std::string("                             Sector Functions Menu\n"
                                                   "\n"
                                                   "\n"
                                                   "                 Sector Data                Sector Maps\n"
                                                   "\n") +
                                           c.firstItems +
                                           "                 (E)ther Probe Targets      (M)ajor Space Lanes\n"
                                           "                 (F)loatsam Search          (N)earest Ports\n"
                                           "                 (L)ength of Path           (C)omplete Sector\n"
                                           "                 (H)istogram                (R)emote Sectors\n"
                                           "\n"
                                           "                 (Q)uit to Main Menu\n");
        EXPECT_EQ(ColourOfText(screen, 1, "Sector Functions Menu"), 12);
        EXPECT_EQ(ColourOfText(screen, 4, "Sector Data"), 9);
        EXPECT_EQ(ColourOfText(screen, 4, "Sector Maps"), 9);
        // Row 12 is left out because it is blank and has no text whose colour could be looked up.
        for (int row : {6, 7, 8, 9, 10, 11, 13}) EXPECT_EQ(ColourOfText(screen, row, screen.RowTextTrimmed(row)), 7) << row;
        EXPECT_EQ(screen.CursorRow(), 15);
    }
}

TEST_F(MenuFixture, MapKeysWithoutGraphicsAndUnknownKeysOnlyRedraw) {
    t->GraphicsEnabled = false;
    Run("PSx?Q");
    // The menu is drawn once before each key it reads. Four keys that do nothing and the Q make
    // five drawings.
    EXPECT_EQ(CountOf(Transcript(), "Sector Functions Menu"), 5);
    // "Enter" and "What" begin the first questions of the path map and the sector map, so their
    // absence shows that P and S asked nothing.
    EXPECT_EQ(Transcript().find("Enter"), std::string::npos);
    EXPECT_EQ(Transcript().find("What"), std::string::npos);
}

TEST_F(MenuFixture, MapKeysAskTheirQuestionsWhileGraphicsAreOn) {
    // Sector 4 needs a warp to count as explored, or the sector map's prompt would refuse it.
    SetWarps(t->u, 4, {5});
    t.console.SetGraphicsAdapter(GraphicsAdapter::Vga);
    t.console.RegisterBuiltInGraphicsDriver();
    // The 0 cancels the path map at its first question. The sector map then takes centre 4 and
    // distance 3, the lone Enter leaves the picture, and q ends the menu; lower-case keys work
    // like capitals.
    Run("p0\rs4\r3\r\rq");
    // One picture, from the sector map: the cancelled path map never got as far as drawing.
    EXPECT_EQ(t.console.PicturesShown(), 1);
    EXPECT_NE(Transcript().find("\nEnter the beginning sector (explored):  0\n"), std::string::npos);
    EXPECT_NE(Transcript().find("\nWhat sector should be used to center the map?  4\n"
                                "What distance should be displayed?  3\n"),
              std::string::npos);
    EXPECT_EQ(CountOf(Transcript(), "Sector Functions Menu"), 3);
}

// The explored-sector prompt asks again for an unexplored or unknown sector; 0 cancels quietly.
TEST_F(MenuFixture, ExploredSectorPromptCancelsOnZero) {
    struct Case {
        char key;
        const char* prompt;
    } cases[] = {
        {'L', "Enter the beginning sector (explored):  "},
        {'N', "Enter the beginning sector (explored):  "},
        {'P', "Enter the beginning sector (explored):  "},
        {'S', "What sector should be used to center the map?  "},
    };
    // Sector 4 is the only explored one. That makes 7 unexplored, while 9999 and -3 lie outside
    // the 100 sectors.
    SetWarps(t->u, 4, {5});
    for (const Case& c : cases) {
        // Counts and searches cover the whole transcript, so the previous key's prompts have to go
        // first.
        t.console.ClearTranscript();
        Run(std::string(1, c.key) + "7\r9999\r-3\r0\rQ");
        // One prompt for each answer: 7, 9999 and -3 are refused and asked again, and 0 is the
        // fourth and last.
        EXPECT_EQ(CountOf(Transcript(), c.prompt), 4) << c.key;
        // These words come from the questions that follow the first one, which a cancelled entry
        // must not reach.
        EXPECT_EQ(Transcript().find("destination"), std::string::npos) << c.key;
        EXPECT_EQ(Transcript().find("distance"), std::string::npos) << c.key;
        // This prompt repeats without an explanation. The range message belongs to the prompts
        // that take any sector, such as the destination in LengthOfPathAsksAndAnswers.
        EXPECT_EQ(Transcript().find("Sectors are numbered"), std::string::npos) << c.key;
    }
}

// The keys that lead to the other sector screens reach them with what they ask for.
TEST_F(MenuFixture, KeysReachTheOtherSectorScreens) {
    struct Case {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"D3\r", "What is the minimun depth to display? 3\n"},
        {"d3\r", "Dead End Analysis"},
        {"R", "Remote Cluster Locator"},
        {"f", "Space Floatsam Functions Menu"},
    };
    for (const Case& c : cases) {
        // Without this, text printed by an earlier case could satisfy the search for a later one.
        t.console.ClearTranscript();
        RunUntilWaiting(c.keys);
        EXPECT_NE(Transcript().find(c.shown), std::string::npos) << c.keys;
    }
}

TEST_F(MenuFixture, LengthOfPathAsksAndAnswers) {
    // A one-way chain 1>2>3>4>5, which puts sector 3 two warps from sector 1.
    for (int s = 1; s < 5; ++s) SetWarps(t->u, s, {s + 1});
    // At the destination prompt 0 is an invalid sector and is asked again, whereas at the
    // beginning sector it would cancel. The last Enter answers the closing wait.
    Run("L1\r0\r3\r\rQ");
    EXPECT_NE(Transcript().find("Distance Calclulator\n\n\n"
                                "Enter the beginning sector (explored):  1\n"
                                "Enter the destination sector:  0\n"
                                "Sectors are numbered 1 to 100.\n"
                                "Enter the destination sector:  3\n"
                                "\nThe distance from 1 to 3 is: 2.\n"
                                "No deployed fighters shorten this route.\n\n"
                                "Press [ENTER] to continue.\n"),
              std::string::npos);
}

TEST_F(MenuFixture, NearestPortsAsksThreeQuestions) {
    for (int s = 1; s < 5; ++s) SetWarps(t->u, s, {s + 1});
    // The only port in the universe; class 4 is printed as ssb.
    t->u.PortTable[2].PortClass = 4;
    RunUntilWaiting("N1\r3\r1\r");
    EXPECT_NE(Transcript().find("Enter the beginning sector (explored):  1\n"
                                "Enter the destination sector:  3\n"
                                "Enter the distance from the path to cover:  1\n"),
              std::string::npos);
    // The first row is the path with its ports, the second lists the ports near each path sector
    // with their distance. Sector 1 finds port 2 one warp away and sector 2 finds itself at 0. The
    // warps run one way, so sector 3 reaches only 4, which has no port, and its place stays empty.
    EXPECT_EQ(Rows(screen, 1, 3), "   1:     >     2:ssb  >     3:     >\n\n"
                                  "   2:ssb (1)    2:ssb (0)\n");
}

TEST_F(MenuFixture, CompleteSectorDisplay) {
    SetWarps(t->u, 5, {6});
    // Here too 0 is refused with the range message instead of cancelling.
    RunUntilWaiting("C0\r5\r");
    EXPECT_NE(Transcript().find("\nWhat sector would you like detailed info about?  0\n"
                                "Sectors are numbered 1 to 100.\n"
                                "What sector would you like detailed info about?  5\n"),
              std::string::npos);
    EXPECT_EQ(screen.RowTextTrimmed(1), "Detailed display for sector 5.");
    // Sector 5 has the single warp to 6, which makes it a dead end.
    EXPECT_EQ(Rows(screen, 9, 21), "This sector is a dead end.\n"
                                   "This sector is 0 sectors from your current position.\n"
                                   "\n"
                                   "Press [ENTER] to continue.\n");
}

// Entry i says that sector i has a back door coming from 1000 + i. The entries are spread over the
// list with every fifth slot left free, so 17 entries end in slot 21, with slots 5, 10, 15 and 20
// empty.
void AddBackDoors(Universe& u, int count) {
    for (int i = 1, slot = 1; i <= count; ++slot) {
        // The continue still advances slot but not i, so a skipped slot does not use up an entry.
        if (slot % 5 == 0) continue;  // free slots in between are passed over
        u.BackDoorList[slot] = BackDoorEntry{static_cast<int16_t>(1000 + i), static_cast<int16_t>(i)};
        ++i;
    }
}

// The heading's empty line and the one before the closing prompt.
TEST_F(MenuFixture, BackDoorAnalysisEmpty) {
    RunUntilWaiting("B");
    EXPECT_EQ(Rows(screen, 1, 21), "Back Door Analysis\n\n\nPress [ENTER] to continue.\n");
}

// Leaves sectors 1..count as the only ones nothing is known about.
void AddProbeTargets(Universe& u, int count) {
    // Wipes the warps of an earlier call first. After a call with 16, sectors 17 and up are
    // explored, and a following call with 40 would otherwise leave 17 to 40 that way.
    for (int s = 1; s <= u.SectorCount; ++s) SetWarps(u, s, {});
    // All the remaining sectors warp to count + 1, itself included. They are explored, and none of
    // them leads to sectors 1..count, which would stop those from being targets. At least one
    // sector must remain above count for this.
    for (int s = count + 1; s <= u.SectorCount; ++s) SetWarps(u, s, {count + 1});
}

// Page breaks and their endings, in both paged listings: a page that ends the listing leaves no
// final wait; ESC ends it.
TEST_F(MenuFixture, PagedListings) {
    struct Case {
        char listing;
        int items;
        // In "\x1bQ" the escape ends before Q because Q is no hex digit; a digit or a letter from
        // A to F there would be read as part of it.
        std::string keys;
        int pagePrompts;
        bool finalWait;
        int lastListed;
    } cases[] = {
        {'B', 16, " Q", 1, false, 16},
        {'B', 17, " \rQ", 1, true, 17},
        {'B', 34, "  Q", 2, false, 34},
        {'B', 60, "\x1bQ", 1, false, 16},
        {'B', 60, " \x1bQ", 2, false, 34},
        {'E', 15, "\rQ", 0, true, 15},
        {'E', 16, " Q", 1, false, 16},
        {'E', 40, "  \rQ", 2, true, 40},
        {'E', 99, "\x1bQ", 1, false, 16},
        {'E', 99, " \x1bQ", 2, false, 34},
    };
    for (const Case& c : cases) {
        // AddBackDoors only writes slots and never frees one, so entries of a longer earlier case
        // would still be listed.
        t->u.BackDoorList.Fill(BackDoorEntry{});
        if (c.listing == 'B') AddBackDoors(t->u, c.items);
        if (c.listing == 'E') AddProbeTargets(t->u, c.items);
        t.console.ClearTranscript();
        // A char plus a std::string joins the two. With keys as a plain char pointer, the same
        // expression would move the pointer instead.
        Run(c.listing + c.keys);
        const std::string& text = Transcript();
        const char* listed = c.listing == 'B' ? " has a backdoor coming from " : " is a good Ether Probe target.";
        EXPECT_EQ(CountOf(text, "Press ESC to abort, or any other key to continue..."), c.pagePrompts) << c.listing << c.items;
        // Compared without the full stop, since the back door listing ends its prompt with one and
        // the probe listing does not.
        EXPECT_EQ(CountOf(text, "Press [ENTER] to continue"), c.finalWait ? 1 : 0) << c.listing << c.items;
        EXPECT_EQ(CountOf(text, listed), c.lastListed) << c.listing << c.items;
    }
    EXPECT_NE(Transcript().find("Ether Probe Targeting\n\nSector 1 is a good Ether Probe target.\n"), std::string::npos);
}

TEST_F(MenuFixture, BackDoorAnalysisFirstLine) {
    AddBackDoors(t->u, 3);
    Run("B\rQ");
    EXPECT_NE(Transcript().find("Back Door Analysis\n\nSector    1 has a backdoor coming from 1001\n"), std::string::npos);
}

TEST_F(MenuFixture, BackDoorAnalysisSecondPage) {
    AddBackDoors(t->u, 17);
    RunUntilWaiting("B ");
    // The second page begins at the top of the window and does not repeat the heading.
    EXPECT_EQ(Rows(screen, 1, 21), "Sector   17 has a backdoor coming from 1017\n\nPress [ENTER] to continue.\n");
}

TEST_F(MenuFixture, EtherProbeTargets) {
    t->u.SectorCount = 10;
    SetWarps(t->u, 1, {3});
    // Sector 5 stands behind a 0 in this list and still counts as reached, so a 0 does not end the
    // warps. Sectors 1 and 2 are explored, 3 and 5 are known from warps, and 4 and 6 to 10 remain.
    SetWarps(t->u, 2, {1, 0, 5});
    RunUntilWaiting("E");
    EXPECT_EQ(Rows(screen, 1, 21), "Ether Probe Targeting\n\n"
                                   "Sector 4 is a good Ether Probe target.\n"
                                   "Sector 6 is a good Ether Probe target.\n"
                                   "Sector 7 is a good Ether Probe target.\n"
                                   "Sector 8 is a good Ether Probe target.\n"
                                   "Sector 9 is a good Ether Probe target.\n"
                                   "Sector 10 is a good Ether Probe target.\n"
                                   "Press [ENTER] to continue\n");
}

TEST_F(MenuFixture, EtherProbeTargetsInAFreshUniverseListEverySector) {
    Run("E     \rQ");
    EXPECT_EQ(CountOf(Transcript(), " is a good Ether Probe target."), 100);
    EXPECT_EQ(CountOf(Transcript(), "Press ESC to abort"), 5);
    EXPECT_EQ(CountOf(Transcript(), "Press [ENTER] to continue\n"), 1);
}

TEST(EtherProbeEquivalence, MatchesTheScanPerSector) {
    auto u = std::make_unique<Universe>();
    // The fixed seed repeats the same run each time. The generator runs on from round to round, so
    // a failing round depends on those before it.
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        testing::RandomUniverseOptions options;
        // Rounds 0 and 1 have one and two sectors; after that the size grows from 44 in round 2 to
        // 488 in round 39.
        options.sectorCount = round < 2 ? round + 1 : 20 + round * 12;  // the smallest universes too
        options.averageWarps = 1 + round % 3;
        testing::FillRandomUniverse(*u, static_cast<uint32_t>(100 + round), options);
        // Forget a share of the sectors, and damage a few warps, as an old file may have them.
        int share = round % 4 == 0 ? 1 : 2 + round % 3;
        // A share of 1 clears every sector, as any number modulo 1 is 0; this happens each fourth
        // round. Otherwise about one sector in two, three or four is cleared.
        for (int s = 1; s <= options.sectorCount; ++s)
            if (random() % static_cast<uint32_t>(share) == 0) u->WarpTable[s] = WarpList{};
        // The first damaged warp is between -9 and -1, the other two lie 1 to 100 past the last
        // sector. None names a real sector, so a faster form that marks warp targets in a table
        // must check the range before it indexes.
        for (int k = 0; k < 3; ++k)
            u->WarpTable[1 + static_cast<int>(random() % static_cast<uint32_t>(options.sectorCount))].Warp[6] =
                static_cast<int16_t>(k == 0 ? -1 - static_cast<int>(random() % 9)
                                            : options.sectorCount + 1 + static_cast<int>(random() % 100));
        ASSERT_EQ(EtherProbeTargets(*u), testing::ReferenceEtherProbeTargets(*u)) << "round " << round;
    }
}

TEST_F(MenuFixture, HistogramCountsDistancesOneToThirty) {
    // The table is filled directly, with no search, so the counts are known: sectors 2 to 5 give 4
    // at distance 1, and 6 to 100 without 50, 51 and 52 give 92 at distance 2.
    for (int s = 1; s <= 100; ++s) t->search.DistanceTable[s] = static_cast<int16_t>(s <= 5 ? 1 : 2);
    // The values 0, 31 and 255 fall outside the range and must appear in no line, while 30 is the
    // last distance that still counts.
    t->search.DistanceTable[1] = 0;
    t->search.DistanceTable[50] = 255;
    t->search.DistanceTable[51] = 31;
    t->search.DistanceTable[52] = 30;
    RunUntilWaiting("H");
    std::string expected = "Histogram of Distances\n\n";
    auto line = [](int n, int d) {
        char text[64];
        std::snprintf(text, sizeof text, "%4d sectors are at distance %3d.", n, d);
        return std::string(text);
    };
    // Each screen row pairs an odd distance with the next even one, which puts the 30 distances on
    // 15 rows.
    for (int d = 1; d <= 30; d += 2) {
        int odd = d == 1 ? 4 : 0, even = d + 1 == 2 ? 92 : d + 1 == 30 ? 1 : 0;
        expected += line(odd, d) + "   " + line(even, d + 1) + "\n";
    }
    expected += "\nPress [ENTER] to continue.\n";
    EXPECT_EQ(Rows(screen, 1, 21), expected);
    // Written out in full, so that the spacing is not checked only against the format string
    // above.
    EXPECT_EQ(screen.RowTextTrimmed(3), "   4 sectors are at distance   1.     92 sectors are at distance   2.");
    EXPECT_EQ(ColourOfText(screen, 1, "Histogram of Distances"), 12);
    EXPECT_EQ(ColourOfText(screen, 3, "sectors are at distance"), 7);
}

TEST_F(MenuFixture, MajorSpaceLanes) {
    // Both the rows and the places within a row count from 1, hence the + 1 on the vector's index.
    auto setRow = [&](int row, std::vector<int> sectors) {
        for (std::size_t k = 0; k < sectors.size(); ++k)
            t->u.SpaceLaneTable[row][static_cast<int>(k) + 1] = static_cast<int16_t>(sectors[k]);
    };
    setRow(1, {234, 12, 7, 1});
    setRow(2, {1, 7, 12, 234});
    setRow(4, {5, 0, 9});  // the row stops at its first 0
    std::vector<int> full;
    for (int k = 1; k <= 50; ++k) full.push_back(k);
    setRow(7, full);
    RunUntilWaiting("M");
    std::string fullText;
    for (int k = 1; k <= 50; ++k) fullText += ">" + std::to_string(k);
    // Each heading is followed by two table rows, one for each direction. Rows 3, 5, 6 and 8 were
    // never set and print as empty lines. The 50-sector row is wider than the 80 columns, so it is
    // looked for in the transcript, where it is unbroken.
    EXPECT_NE(Transcript().find("Major Space Lanes\n\n"
                                "Major Space Lane from SGA to Sol and back:\n"
                                ">234>12>7>1\n"
                                ">1>7>12>234\n"
                                "Major Space Lane from SGA to Class 0 #1 and back:\n"
                                "\n"
                                ">5\n"
                                "Major Space Lane from SGA to Class 0 #2 and back:\n"
                                "\n"
                                "\n"
                                "Major Space Lane from Class 0 #1 to Class 0 #2 and back:\n" +
                                fullText + "\n\n\nPress [ENTER] to continue.\n"),
              std::string::npos);
    EXPECT_EQ(screen.RowTextTrimmed(4), ">234>12>7>1");
    // The ">" signs have a colour of their own, different from that of the sector numbers between
    // them.
    EXPECT_EQ(screen.ColourAt(1, 4), 11);
    EXPECT_EQ(ColourOfText(screen, 4, "234"), 9);
    EXPECT_EQ(ColourOfText(screen, 3, "Major Space Lane from SGA to Sol and back:"), 7);
}

}  // namespace
}  // namespace corvane
