// ESC at the sector prompts that a menu opens goes back to that menu with nothing changed; the
// start-up question still insists on an answer.

#include <gtest/gtest.h>

#include <string>

#include "console_harness.h"
#include "home/main_menu.h"
#include "home/startup_screen.h"
#include "scratch_directory.h"
#include "store/data_file_store.h"

namespace corvane {
namespace {

using testing::TestApp;

TEST(EscapeAtSectorPrompts, GoesBackToTheMenuWithNothingChanged) {
    struct Case {
        const char* where;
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
        for (int s = 1; s < 10; ++s) testing::SetWarps(t->u, s, {s + 1});
        t->u.CurrentSector = 3;
        RefreshDistances(t->u, t->search);
        const auto distances = t->search.DistanceTable;
        MainMenu(*t);
        EXPECT_TRUE(t.console.ScriptDone()) << c.where;   // every key went where it should
        const std::string& shown = t.console.Transcript();
        EXPECT_NE(shown.find(c.prompt), std::string::npos) << c.where;
        // Nothing ran: no detail, no route, no wait for Enter, no new current sector.
        EXPECT_EQ(shown.find("Press [ENTER]"), std::string::npos) << c.where << shown;
        EXPECT_EQ(shown.find("Sector: 7"), std::string::npos) << c.where;
        EXPECT_EQ(t->u.CurrentSector, 3) << c.where;
        EXPECT_TRUE(t->search.DistanceTable == distances) << c.where;
        EXPECT_EQ(t->u.DirtyFlag, 0) << c.where;
    }
}

TEST(EscapeAtSectorPrompts, TheStartUpQuestionStillInsists) {
    testing::ScratchDirectory scratch;
    auto u = std::make_unique<Universe>();
    u->SectorCount = 10;
    u->FileName = "game.crv";
    ASSERT_TRUE(SaveDataFile(*u));
    TestApp t("\x1b" "4\x1b\r" "Q", 10);   // ESC is no answer there
    EXPECT_EQ(RunCorvane(*t, {"game"}), 0);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(t->u.CurrentSector, 4);
}

}  // namespace
}  // namespace corvane
