// ESC at the sector prompts that a menu opens goes back to that menu with nothing changed; the
// start-up question still insists on an answer. ESC or Ctrl-C at any prompt of the dialogs that
// the menus open leaves the dialog with nothing changed, and Ctrl-C there is no request to quit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console_harness.h"
#include "core/data_file.h"
#include "home/main_menu.h"
#include "home/startup_screen.h"
#include "scratch_directory.h"
#include "store/data_file_store.h"

namespace corvane {
namespace {

using testing::TestApp;

// Every row runs in a fresh TestApp, and its script is the row's keys plus one closing Q for the
// main menu. A row that passes through a submenu brings its own Q for that level: "SC7\x1bQ" opens
// the prompt through S and C, types 7, escapes, then leaves the submenu.
TEST(EscapeAtSectorPrompts, GoesBackToTheMenuWithNothingChanged) {
    struct Case {
        const char* where;
        // The 7 before ESC is typed without Enter, so these rows also check that a half-typed
        // answer is dropped. In the retry row, x is entered and rejected first, and ESC is then
        // pressed at the second prompt.
        std::string keys;     // from the main menu to the prompt, then what is typed there
        std::string prompt;   // must have been shown
    } cases[] = {
        {"main menu B", "B7\x1b", "Enter the new current sector:  "},
        {"main menu B, at the retry", "Bx\r7\x1b", "Invalid Numerical Entry.  Please try again.  "},
        {"main menu C", "C7\x1b", "What sector would you like detailed info about?  "},
        {"Sector Functions C", "SC7\x1bQ", "What sector would you like detailed info about?  "},
        {"Port Functions C", "PC7\x1bQ", "What sector would you like detailed info about?  "},
        {"distance calculator", "SL2\r7\x1bQ", "Enter the destination sector:  "},
        {"nearest ports", "SN2\r7\x1bQ", "Enter the destination sector:  "},
        {"path map", "SP2\r7\x1bQ", "Enter the destination sector:  "},
    };
    for (const Case& c : cases) {
        TestApp t(c.keys + "Q", 10);
        // A one-way chain from 1 to 10, so sector 7 can be reached from 2 and from 3. A prompt
        // that took the typed 7 as its answer would therefore have a route to show.
        for (int s = 1; s < 10; ++s) testing::SetWarps(t->u, s, {s + 1});
        t->u.CurrentSector = 3;
        RefreshDistances(t->u, t->search);
        // Kept after RefreshDistances and before the menu runs, as the state that the table is
        // compared with at the end.
        const auto distances = t->search.DistanceTable;
        MainMenu(*t);
        // This also catches an ESC that goes back too far. If it skipped a submenu, the row's own
        // Q would end the main menu and the appended Q would be left unread.
        EXPECT_TRUE(t.console.ScriptDone()) << c.where;   // every key went where it should
        const std::string& shown = t.console.Transcript();
        // Without this check, the ones below for missing text would also pass for a script that
        // never reached its prompt.
        EXPECT_NE(shown.find(c.prompt), std::string::npos) << c.where;
        // Nothing ran: no detail, no route, no wait for Enter, no new current sector.
        EXPECT_EQ(shown.find("Press [ENTER]"), std::string::npos) << c.where << shown;
        EXPECT_EQ(shown.find("Sector: 7"), std::string::npos) << c.where;
        EXPECT_EQ(t->u.CurrentSector, 3) << c.where;
        EXPECT_TRUE(t->search.DistanceTable == distances) << c.where;
        EXPECT_EQ(t->u.DirtyFlag, 0) << c.where;
    }
}

// A universe with something of every kind that the dialogs edit.
void FillForDialogs(Universe& u) {
    // Neighbours are linked both ways, and sector 1 also has a warp to 10. From sector 3, sector 5
    // is two steps away, and 10 is three steps away through 2 and 1.
    for (int s = 1; s < 10; ++s) testing::SetWarps(u, s, {s + 1, s > 1 ? s - 1 : 10});
    // The only warp out of 10 goes to 9, so the link from 1 to 10 is one-way.
    testing::SetWarps(u, 10, {9});
    u.CurrentSector = 3;
    PortRecord& port = u.PortTable[5];
    port.PortClass = 1;
    port.Amount[1] = -800;
    port.Amount[2] = -600;
    port.Amount[3] = 900;
    port.Percent[1] = port.Percent[2] = port.Percent[3] = 70;
    // Sector 6 gets the same port as 5, which gives the pair listings two ports in adjacent
    // sectors.
    u.PortTable[6] = port;
    u.SectorStatusTable[5].Fighters = 40;
    u.SectorStatusTable[5].ArmidMines = 3;
    // The planet's name and sector are tied to the scripts: the remove and edit rows type Home,
    // and several others type 5. Changing either here means changing those keys too.
    u.PlanetTable[1] = {"Home", 5, 2, 1, 'M'};
}

// A script is built from four parts: the row's keys, the leaving key, the way back, and Q for the
// main menu. For "SFA5" that gives SFA5, ESC, QQ, Q, because the fighters dialog is opened two
// menus deep.
TEST(EscapeAtDialogPrompts, LeavesTheDialogWithNothingChanged) {
    struct Case {
        const char* where;
        std::string keys;    // from the main menu to the prompt, then what is typed there
        std::string prompt;  // must have been shown
        std::string back;    // from the menu the dialog came from to the main menu
    } cases[] = {
        {"add a planet: its sector", "GA7", "What sector is this planet it?  ", "Q"},
        {"add a planet: at the retry", "GAx\r7", "Invalid Numerical Entry.  Please try again.  ", "Q"},
        {"add a planet: its name", "GA7\rNew", "What is the name of the planet?  ", "Q"},
        {"add a planet: its class", "GA7\rNew\rM", "What class of planet is this?  ", "Q"},
        {"add a planet: its colonists", "GA7\rNew\rM\r12", "How many colonists are on this planet?  ", "Q"},
        {"add a planet: its citadel", "GA7\rNew\rM\r12\r3", "What level is the citadel?  ", "Q"},
        {"display a planet", "GD5", "What sector is the planet in?  ", "Q"},
        {"remove a planet", "GRHome", "Which planet do you want to remove?  ", "Q"},
        {"add fighters: the sector", "SFA5", "What sector do you want to add fighters to?  ", "QQ"},
        {"add fighters: how many", "SFA5\r10", "How many fighters do you want to add?  ", "QQ"},
        {"pick up fighters", "SFP5", "What sector do you want to remove fighters from?  ", "QQ"},
        {"drop mines: the kind", "SFD5\r1", "Place  (1) Armid or (2) Limpet mines?  ", "QQ"},
        {"drop mines: how many", "SFD5\r1\r4", "How many mines do you want to add?  ", "QQ"},
        {"clear mines: the kind", "SFC5\r1", "Do you want to clear (1) Armid or (2) Limpet mines?  ", "QQ"},
        {"dead ends: the depth", "SD2", "What is the minimun depth to display? ", "Q"},
        {"path length: the beginning", "SL2", "Enter the beginning sector (explored):  ", "Q"},
        {"nearest ports: the cover", "SN2\r7\r1", "Enter the distance from the path to cover:  ", "Q"},
        {"pair listing: the lowest quantity", "PX1100", "Enter the lowest product quantity to consider:  ", "QQ"},
        {"pair listing 5: the distance", "PX5\r3", "Maximum distance between ports?  ", "QQ"},
        {"pair listing 5: the start", "PX5\r3\r1", "From what sector to you want to begin the scan at?  ", "QQ"},
        {"pair listing 8: the distance", "PX83", "Maximum distance between ports?  ", "QQ"},
        {"pair listing 9: the factor", "PX950", "What is the maximum Robbing factor (1-100)?", "QQ"},
        {"busts: clear", "PBC5", "What port do you want to clear the busted date for?  ", "QQ"},
        {"busts: enter", "PBE5", "What port do you want to mark as busted?  ", "QQ"},
        {"big ports: a class 0 port", "PD5\r6", "Enter a class 0 (hfs) port, 0 to end: ", "Q"},
        {"big ports: the Stargate", "PD5\r0\r6", "Enter the Location of SGA, 0 if unknown: ", "Q"},
        {"low percentages", "PF80", "Enter the maximum product percentage to display:  ", "Q"},
        {"ports of a class", "PL1", "What class port are you looking for?  ", "Q"},
        {"ports of a class: at the retry", "PL12\r", "What class port are you looking for?  ", "Q"},
        {"nearest ports: how far", "PN4", "How far from your current sector to look?  ", "Q"},
        {"edit warps: the sector", "M15", "Enter the sector to change the warps of:  ", "Q"},
        {"edit warps: the third warp", "M15\r4\r6\r", "Enter the new warp:  ", "Q"},
        {"edit warps: at the range retry", "M15\r40\r", "Warps lead to sectors 1 to 10, or 0 for none.", "Q"},
        {"edit a planet: its name", "M3Ho", "Enter the name of the planet to change:  ", "Q"},
        {"edit a planet: its citadel", "M3Home\r6\r3\r", "What level is the citadel?  ", "Q"},
        {"edit a port class: the sector", "M65", "Enter the sector of the port to change the class of:  ", "Q"},
        {"edit a port class: the class", "M65\r2", "Enter the new class:  ", "Q"},
        {"edit quantities: the last", "M75\r1\r2\r", "Enter the new amount:  ", "Q"},
        {"edit percentages: the second", "M85\r10\r", "Enter the new percentage:  ", "Q"},
        {"export: the CIM file name", "ECout", "What is the name of the export file? (.cim)  ", "Q"},
        {"export: the report file name", "EEout", "What is the name of the export file? (.rpt)  ", "Q"},
        {"export: the new name of a file that exists", "ECtaken\rRnew",
         "Enter new file name:  ", "Q"},
    };
    // The whole table is run once for each key, and both must give the same result. Each is a
    // one-character string so that it can be joined into the script.
    for (const char* leave : {"\x1b", "\x03"}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.where) + (leave[0] == '\x03' ? " (Ctrl-C)" : " (ESC)");
            SCOPED_TRACE(what);
            // It must come before the file is written, since taken.cim and the listing of "."
            // below both use relative paths. A new one for each run keeps files from one row out
            // of the next.
            testing::ScratchDirectory scratch;
            // The stream is a temporary, so the file is closed and complete before the menu
            // starts. The last row needs it to exist in order to reach the prompt for a new name.
            std::ofstream("taken.cim") << "kept\n";
            TestApp t(c.keys + leave + c.back + "Q", 10);
            FillForDialogs(t->u);
            RefreshDistances(t->u, t->search);
            // Taken once the set-up is finished, so any difference found later comes from the
            // dialog.
            const std::vector<uint8_t> before = EncodeDataFile(t->u);
            MainMenu(*t);
            EXPECT_TRUE(t.console.ScriptDone()) << what;   // every key went where it should
            const std::string& shown = t.console.Transcript();
            // The last showing counts, because some prompts appear more than once. "M15\r4\r6\r"
            // asks for a warp three times, and only the text from the third onwards is examined.
            const std::size_t at = shown.rfind(c.prompt);
            // An assertion, not an expectation, because substr would throw if given npos. A
            // failure here ends the test, and the remaining rows are not run.
            ASSERT_NE(at, std::string::npos) << what;
            // Nothing ran after the prompt: no listing, no wait, no question about quitting.
            const std::string after = shown.substr(at);
            EXPECT_EQ(after.find("Press"), std::string::npos) << what << after;
            EXPECT_EQ(after.find("Changed have been made"), std::string::npos) << what;
            // Comparing the encoded bytes covers everything that the data file holds, not just the
            // field being edited. It matters most for rows that leave late: after warps 4 and 6
            // have been entered for sector 5, leaving at the third must discard both.
            EXPECT_TRUE(EncodeDataFile(t->u) == before) << what;
            EXPECT_EQ(t->u.DirtyFlag, 0) << what;
            // Chiefly for the Ctrl-C runs, where the key has to end the dialog and go no further.
            EXPECT_FALSE(t.console.QuitRequested()) << what;
            // No file was written: the one there is as it was.
            std::vector<std::string> files;
            // The order of a directory listing is unspecified, which doesn't matter here because
            // exactly one name is expected.
            for (const auto& entry : std::filesystem::directory_iterator(".")) files.push_back(entry.path().filename());
            EXPECT_EQ(files, std::vector<std::string>{"taken.cim"}) << what;
            std::ifstream taken("taken.cim");
            // The list of names can't show that taken.cim was overwritten, so its content is
            // compared as well. The empty braces stand for the end-of-stream iterator.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taken), {}), "kept\n") << what;
        }
    }
}

// Unlike the tests above, this one goes in through RunCorvane with a saved file, so that the
// start-up question is asked before the main menu.
TEST(EscapeAtSectorPrompts, TheStartUpQuestionStillInsists) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    u->SectorCount = 10;
    // The name has to match the argument given to RunCorvane below, which is "game" without the
    // extension.
    u->FileName = "game.crv";
    ASSERT_TRUE(SaveDataFile(*u));
    // The literal is split after the first \x1b because 4 is a hex digit and would otherwise be
    // read as part of the escape. The first ESC comes before anything is typed and the second
    // after the 4; Enter then gives the answer, and Q leaves the main menu.
    TestApp t("\x1b" "4\x1b\r" "Q", 10);   // ESC is no answer there
    EXPECT_EQ(RunCorvane(*t, {"game"}), 0);
    EXPECT_TRUE(t.console.ScriptDone());
    // The 4 typed between the two ESC keys is still accepted, so the second one neither erased it
    // nor closed the question.
    EXPECT_EQ(t->u.CurrentSector, 4);
}

}  // namespace
}  // namespace corvane
