/*
 * Runs the main menu, the start-up and the screens reached from them on scripted keys, and checks
 * the screen, the transcript and the state left in the Universe. MenuApp joins a RecordingConsole
 * to an App; the console keeps the screen at each key read, so screens[0] belongs to the first key
 * and screens[1] to what its handling left for the second. Most scripts have to be used up
 * exactly, which ScriptDone confirms: a prompt too many or too few shifts the later keys.
 * ShellTest and StartupTest restore the environment and the working directory they change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "console_harness.h"
#include "core/data_file.h"
#include "home/locate_enemy_screen.h"
#include "home/main_menu.h"
#include "home/overall_information_screen.h"
#include "home/startup_screen.h"
#include "platform/shell.h"
#include "scratch_directory.h"
#include "screen_rows.h"
#include "store/data_file_store.h"
#include "ui/panels.h"

namespace corvane {
namespace {

using testing::CountOf;
using testing::SetWarps;

// A scripted console that keeps the screen as it was at each key read, and counts hand-overs.
class RecordingConsole : public ScriptedConsole {
public:
    using ScriptedConsole::ScriptedConsole;
    int ReadKey() override {
        // Recorded before the base call, so the screen is kept even when the script has run out
        // and the read throws.
        screens.push_back(Text());
        presented = Text();  // a terminal shows the screen before it waits for a key
        return ScriptedConsole::ReadKey();
    }
    void Present() override { presented = Text(); }
    void Suspend() override {
        ++suspends;
        // Takes the last presented screen, not the present text, so a clearing that was not handed
        // over before Suspend would show up as the old menu.
        shownAtSuspend = presented;
    }
    void Resume() override { ++resumes; }

    std::vector<std::string> screens;
    std::string presented, shownAtSuspend;
    int suspends = 0;
    int resumes = 0;
};

struct MenuApp {
    explicit MenuApp(std::string keys, int sectorCount = 100) : console(std::move(keys)), app(MakeApp(console)) {
        app->u.SectorCount = static_cast<int16_t>(sectorCount);
        app->u.CurrentSector = 1;
        app->u.FileTitle = "Test Universe";
        AssignFileName(app->u, "test.crv");
    }
    App& operator*() { return *app; }
    App* operator->() { return app.get(); }
    const std::string& Out() const { return console.Transcript(); }
    bool Shows(const std::string& text) const { return Out().find(text) != std::string::npos; }

    // Declared before app, because app is built on it and is destroyed first.
    RecordingConsole console;
    std::unique_ptr<App> app;
};

// Rows count from 1: row 3 starts after the second newline. The row has to exist in the text; a
// recorded screen has 25.
std::string Row(const std::string& screen, int row) {
    std::size_t start = 0;
    for (int r = 1; r < row; ++r) start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
}

// All 21 rows of the main window, with rows 19 to 21 empty, so stray text below the quit line
// fails the comparison too.
constexpr const char* MainScreenRows = R"(                              Corvane Version 0.95
                                 Test Universe


               File Functions               Statistical Functions

               (I)mport Data from Capture   (B)ase Sector (  42)
               (E)xport Data to text file   (O)verall Information
               (F)ile Data to disk          (T)W Libraries
               (N)ew Corvane File

               Displays                     Sub Menus

               (C)omplete Sector Display    (G)enesis Menu
               (M)odify Data                (P)ort Menu
               (L)ocate Enemy               (S)ector Menu

               (Q)uit



)";

TEST(MainScreen, RowsColumnsAndColours) {
    MenuApp t("");
    t->u.CurrentSector = 42;
    MainScreen(*t);
    Screen& s = t.console;

    std::string rows;
    for (int row = 1; row <= 21; ++row) rows += s.RowTextTrimmed(row) + "\n";
    EXPECT_EQ(rows, MainScreenRows);

    // Columns count from 1: the 30 blanks before the title put its first letter in column 31, and
    // the 15 before the left-hand entries put them in column 16.
    EXPECT_EQ(s.ColourAt(31, 1), 12);
    EXPECT_EQ(s.ColourAt(34, 2), 12);
    EXPECT_EQ(s.ColourAt(16, 5), 9);
    EXPECT_EQ(s.ColourAt(45, 5), 9);
    for (int row : {7, 8, 9, 10, 14, 15, 16, 18}) EXPECT_EQ(s.ColourAt(16, row), 7) << row;
    EXPECT_EQ(s.ColourAt(61, 7), 7);
    EXPECT_EQ(s.ColourAt(16, 12), 9);

    // The title panel.
    EXPECT_EQ(s.RowText(22).substr(40), std::string(40, ' '));
    // substr(40) leaves columns 41 to 80, the panel's half of the row. 13 blanks there put the
    // name in column 54.
    EXPECT_EQ(s.RowTextTrimmed(23).substr(40), "             Corvane");
    EXPECT_EQ(s.ColourAt(54, 23), 6);
    EXPECT_EQ(s.RowTextTrimmed(24).substr(40), "Written by the Corvane authors");
    EXPECT_EQ(s.ColourAt(41, 24), 5);

    // The key is read below the last line, in the main window, in colour 7.
    EXPECT_EQ(s.CursorRow(), 19);
    EXPECT_EQ(s.CursorColumn(), 1);
    EXPECT_EQ(s.WindowLeft(), 1);
    EXPECT_EQ(s.WindowTop(), 1);
    EXPECT_EQ(s.WindowRight(), 80);
    EXPECT_EQ(s.WindowBottom(), 21);
    EXPECT_EQ(s.Colour(), 7);
}

TEST(MainMenu, QuitsCleanlyOnEitherCase) {
    for (const char* keys : {"q", "Q", "xAKz\x1bq"}) {
        MenuApp t(keys);
        MainMenu(*t);
        EXPECT_TRUE(t.console.ScriptDone()) << keys;
        // Leaving clears all 25 rows and gives back the full window. The third script shows that
        // unhandled keys, ESC among them, do not leave.
        EXPECT_EQ(t.console.Text(), std::string(25, '\n')) << keys;
        EXPECT_EQ(t.console.WindowTop(), 1);
        EXPECT_EQ(t.console.WindowBottom(), 25);
        EXPECT_EQ(t.console.Colour(), 7);
        EXPECT_EQ(t->u.DirtyFlag, 0);
    }
}

TEST(MainMenu, TheQThatLeavesASubMenuDoesNotEndTheMainMenu) {
    // Each pair opens a sub-menu and leaves it with q; the title is drawn once at the start and
    // once after each of the six, which makes 7. The last q is the main menu's own.
    MenuApp t("SqPqEqMqGqTqq");
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(CountOf(t.Out(), "Corvane Version 0.95"), 7);
    EXPECT_EQ(CountOf(t.Out(), "Export Data File"), 1);
    EXPECT_EQ(CountOf(t.Out(), "Direct Data Edit Functions Menu"), 1);
    EXPECT_EQ(CountOf(t.Out(), "Planetary Functions Menu"), 1);
    EXPECT_EQ(CountOf(t.Out(), "Trade Wars Library Menu"), 1);
    EXPECT_EQ(t->u.DirtyFlag, 0);
}

TEST(MainMenu, QuitWithUnsavedChangesAsks) {
    struct Case {
        const char* keys;
        int prompts;
    };
    // ENTER and ESC count as no: in the last script each of them returns to the menu, so the
    // question comes three times before Y ends it.
    const Case cases[] = {{"qy", 1}, {"QY", 1}, {"qnQy", 2}, {"Q\rq\x1bqY", 3}};
    for (const Case& c : cases) {
        MenuApp t(c.keys);
        t->u.DirtyFlag = 1;
        MainMenu(*t);
        EXPECT_TRUE(t.console.ScriptDone()) << c.keys;
        EXPECT_EQ(CountOf(t.Out(), "Changed have been made, are you sure?  "), c.prompts) << c.keys;
        EXPECT_EQ(t->u.DirtyFlag, 1) << c.keys;
    }
}

// Declared here because the Ctrl-C test needs it before its definition further down.
std::string SectorLine(int s);

// Ctrl-C ("\x03", as the terminal gives it at the menus) is the main menu's Q from wherever it is
// typed: sub-menus on the way leave, a listing stops first, a typed line is given up, and the
// question about unsaved changes is asked (Ctrl-C at the question itself answers no).
TEST(MainMenu, CtrlCIsTheMainMenusQuitFromAnywhere) {
    struct Case {
        const char* keys;
        int dirty;
        int prompts;
        int mainScreens;
    };
    const Case cases[] = {
        {"\x03", 0, 0, 1},          {"\x03y", 1, 1, 1},        {"\x03n\x03Y", 1, 2, 2},
        {"\x03\x03Qy", 1, 2, 2},     {"SF\x03y", 1, 1, 2},      {"S\x03y", 1, 1, 2},
        {"P\x03y", 1, 1, 2},         {"PX\x03y", 1, 1, 2},      {"PB\x03y", 1, 1, 2},
        {"I\x03y", 0, 1, 2},         {"L\x03y", 1, 1, 2},
    };
    for (const Case& c : cases) {
        MenuApp t(c.keys);
        t->u.DirtyFlag = static_cast<uint8_t>(c.dirty);
        // Forty flagged sectors make the L listing longer than its first page of 9, so it is
        // waiting at the page prompt when Ctrl-C comes.
        for (int s = 1; s <= 40; ++s) t->u.SectorStatusTable[s].EnemyFlag = 1;
        MainMenu(*t);
        EXPECT_TRUE(t.console.ScriptDone()) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(CountOf(t.Out(), "Changed have been made, are you sure?  "), c.prompts) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(CountOf(t.Out(), "Corvane Version 0.95"), c.mainScreens) << ::testing::PrintToString(c.keys);
        EXPECT_FALSE(t.console.QuitRequested());
        // The listing stopped at its first page prompt, as ESC stops it.
        EXPECT_FALSE(t.Shows(SectorLine(10)));
        EXPECT_FALSE(t.Shows("Reading Data..."));
    }
}

TEST(MainMenu, NewFileAsksAboutUnsavedChanges) {
    struct Case {
        const char* keys;
        int dirty;
        bool asksName;
    };
    // A clean universe goes straight to the name; a changed one asks first and takes ENTER as no.
    // A blank name returns to the menu with the old file name still in place, so the scripts end
    // with a Q, and a y where changes remain.
    const Case cases[] = {{"NY\rQy", 1, true}, {"Ny\rQy", 1, true},
                          {"NnQy", 1, false}, {"N\rQy", 1, false}, {"N\rq", 0, true}};
    for (const Case& c : cases) {
        MenuApp t(c.keys);
        t->u.DirtyFlag = static_cast<uint8_t>(c.dirty);
        MainMenu(*t);
        EXPECT_TRUE(t.console.ScriptDone()) << c.keys;
        EXPECT_EQ(t.Shows("Enter the name of the data file, blank for none:  "), c.asksName) << c.keys;
        EXPECT_FALSE(t.Shows("Reading Data...")) << c.keys;
        EXPECT_EQ(t->u.FileName, "test.crv");
    }
}

TEST(MainMenu, ImportWithAnEmptyNameStillCountsAsAChange) {
    // Q is followed by y although no change was made beforehand: the question comes up because the
    // import alone raised the flag.
    MenuApp t("I\rQy");
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(t->u.DirtyFlag, 1);
    // The prompt follows an empty line below the menu.
    EXPECT_EQ(Row(t.console.screens[1], 19), "");
    EXPECT_EQ(Row(t.console.screens[1], 20), "What is the name of the files to be imported?");
}

// A capture without game text changed nothing, so it leaves the changes flag as it found it; one
// with game text, or one that cannot be opened, counts as a change.
TEST(MainMenu, ImportOfACaptureWithoutGameTextLeavesTheChangesFlag) {
    testing::ScratchDirectory scratch;
    testing::WriteBytes("noise.cap", "Hello there\r\nJust chatting\r\n");
    testing::WriteBytes("warps.cap", "   1    2\r\n");
    struct Case {
        // The second \r ends a pause that the noise and missing files cause; the import of
        // warps.cap goes back to the menu without one.
        std::string keys;
        int before, after;
    } cases[] = {
        {"Inoise.cap\r\rQ", 0, 0},
        {"Inoise.cap\r\rQy", 1, 1},
        {"Iwarps.cap\rQy", 0, 1},
        {"Imissing.cap\r\rQy", 0, 1},
    };
    for (const Case& c : cases) {
        MenuApp t(c.keys);
        t->u.DirtyFlag = static_cast<uint8_t>(c.before);
        MainMenu(*t);
        EXPECT_TRUE(t.console.ScriptDone()) << c.keys;
        EXPECT_EQ(t->u.DirtyFlag, c.after) << c.keys;
        // A script ends in y only when the flag ends at 1, as only then is the question asked.
        EXPECT_EQ(t.Shows("Changed have been made, are you sure?"), c.after == 1) << c.keys;
    }
}

TEST(MainMenu, BaseSectorAsksAgainOutsideTheUniverse) {
    // 0 and 101 lie just outside 1 to 100, so the prompt comes three times and the refusal twice
    // before 7 is taken.
    MenuApp t("B0\r101\r7\rq");
    SetWarps(t->u, 7, {8});
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(t->u.CurrentSector, 7);
    // The distances are counted anew from sector 7: 0 to itself and 1 over its warp to 8.
    EXPECT_EQ(t->search.DistanceTable[7], 0);
    EXPECT_EQ(t->search.DistanceTable[8], 1);
    EXPECT_EQ(CountOf(t.Out(), "Enter the new current sector:  "), 3);
    EXPECT_EQ(CountOf(t.Out(), "Sectors are numbered 1 to 100.\n"), 2);
    EXPECT_NE(t.console.screens.back().find("(B)ase Sector (   7)"), std::string::npos);
}

TEST(MainMenu, CompleteSectorDisplayAsksAgainAndWaits) {
    MenuApp t("C500\r5\r\rq");
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(CountOf(t.Out(), "What sector would you like detailed info about?  "), 2);
    EXPECT_TRUE(t.Shows("Sectors are numbered 1 to 100.\n"));
    EXPECT_TRUE(t.Shows("\n\nPress [ENTER] to continue..."));
}

TEST(MainMenu, FailedSaveKeepsTheChangesFlagAndShowsWhy) {
    MenuApp t("F\rQy");
    // The directory does not exist, so the file cannot be created and the save fails.
    AssignFileName(t->u, "nodir/x.crv");
    t->u.DirtyFlag = 1;
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(t->u.DirtyFlag, 1);
    const std::string& atEnter = t.console.screens[1];
    EXPECT_EQ(Row(atEnter, 19).rfind("Could not save nodir/x.crv: ", 0), 0u) << Row(atEnter, 19);
    // The way out is another name; a blank answer goes back to the menu.
    EXPECT_EQ(Row(atEnter, 20), "Enter another name to save it under, blank for none:");
    EXPECT_FALSE(std::filesystem::exists("nodir"));
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"COMSPEC", "SHELL"}) {
            const char* value = std::getenv(name);
            // The value is copied, since a later setenv or unsetenv may change what getenv pointed
            // to. nullopt marks a variable that was not set, which TearDown removes instead of
            // setting it to an empty string.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        // The process number keeps test processes that run at the same time apart.
        dir_ = std::filesystem::temp_directory_path() / ("corvane-shell-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
        std::filesystem::remove_all(dir_);
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
    std::filesystem::path dir_;
};

TEST_F(ShellTest, InterpreterComesFromComspecThenShell) {
    setenv("COMSPEC", "/opt/command.com", 1);
    setenv("SHELL", "/bin/bash", 1);
    EXPECT_EQ(CommandInterpreterPath(), "/opt/command.com");
    // An empty COMSPEC counts as unset, so SHELL is next; /bin/sh is the last resort when neither
    // is there.
    setenv("COMSPEC", "", 1);
    EXPECT_EQ(CommandInterpreterPath(), "/bin/bash");
    unsetenv("COMSPEC");
    EXPECT_EQ(CommandInterpreterPath(), "/bin/bash");
    unsetenv("SHELL");
    EXPECT_EQ(CommandInterpreterPath(), "/bin/sh");
}

TEST_F(ShellTest, KeyDRunsTheInterpreterWithAnEmptyCommandLine) {
    std::filesystem::path script = dir_ / "shell";
    std::filesystem::path marker = dir_ / "ran";
    {
        // The inner block closes the file before the menu runs it; a script still held open for
        // writing may be refused or be incomplete.
        std::ofstream out(script);
        // $# is the number of arguments, so the marker holds 0 only when the interpreter got none.
        out << "#!/bin/sh\necho \"$#\" > '" << marker.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("COMSPEC", script.c_str(), 1);

    MenuApp t("dq");
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    std::ifstream in(marker);
    std::string arguments;
    std::getline(in, arguments);
    EXPECT_EQ(arguments, "0");
    EXPECT_EQ(t.console.suspends, 1);
    EXPECT_EQ(t.console.resumes, 1);
    // The interpreter gets a cleared screen, not the menu.
    EXPECT_EQ(t.console.shownAtSuspend.find_first_not_of(" \n"), std::string::npos) << t.console.shownAtSuspend;
    // The menu is drawn again afterwards.
    EXPECT_EQ(Row(t.console.screens[1], 1), "                              Corvane Version 0.95");
}

TEST_F(ShellTest, AnInterpreterThatCannotStartIsNotReported) {
    setenv("COMSPEC", (dir_ / "missing").c_str(), 1);
    MenuApp t("Dq");
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    // Resume is still called although nothing ran, so the console is back for the next menu.
    EXPECT_EQ(t.console.resumes, 1);
    EXPECT_EQ(Row(t.console.screens[1], 1), "                              Corvane Version 0.95");
}

constexpr const char* CautionRows = R"(     Caution!   This function  uses the most  recently imported port  data
     to determine  if an  enemy fighter  is blocking  your cim  info  from
     interrogation mode.  If  the last cim  file imported was  NOT complete
     then this data is useless.  The solution is to combine all CIM reports
     into one file, and THEN import it.

Enemy Fighter Scan.

)";

// Gives rows first to last, both included, in the form of CautionRows, with a newline after each.
std::string Rows(const std::string& screen, int first, int last) {
    std::string rows;
    for (int row = first; row <= last; ++row) rows += Row(screen, row) + "\n";
    return rows;
}

std::string SectorLine(int s) {
    // The line has 52 characters when the number fits its width of 4, so 64 leaves room for the
    // end mark too; snprintf cuts anything longer.
    char line[64];
    std::snprintf(line, sizeof line, "Sector %4d is a potential place for enemy fighters.", s);
    return line;
}

TEST(LocateEnemy, NoFlaggedSectorShowsTheHeadingAndWaits) {
    MenuApp t("\r");
    t.console.SetWindow(1, 1, 80, 21);
    LocateEnemy(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    const std::string& atEnter = t.console.screens[0];
    // The heading takes 8 rows, which is what leaves the first page fewer sectors than the later
    // ones.
    EXPECT_EQ(Rows(atEnter, 1, 8), CautionRows);
    EXPECT_EQ(Row(atEnter, 9), "");
    EXPECT_EQ(Row(atEnter, 10), "Press [ENTER] to continue...");
}

TEST(LocateEnemy, PagesNineSectorsThenEighteen) {
    MenuApp t("  \r", 5000);
    t.console.SetWindow(1, 1, 80, 21);
    for (int s = 1000; s < 1030; ++s) t->u.SectorStatusTable[s].EnemyFlag = 1;
    // Only a flag of 1 counts: this sector carries 2 and is absent from the last page.
    t->u.SectorStatusTable[4999].EnemyFlag = 2;
    LocateEnemy(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    ASSERT_EQ(t.console.screens.size(), 3u);

    // 8 heading rows, 9 sectors and the prompt fill 18 rows; the next page has 18 sectors and the
    // prompt on row 19. 9 + 18 leave 3 of the 30 for the last.
    std::string first = Rows(t.console.screens[0], 1, 8);
    for (int s = 1000; s < 1009; ++s) first += SectorLine(s) + "\n";
    first += "Press ESC to abort, or any other key to continue...\n";
    EXPECT_EQ(Rows(t.console.screens[0], 1, 18), first);
    EXPECT_EQ(first.substr(0, std::string(CautionRows).size()), CautionRows);

    std::string second;
    for (int s = 1009; s < 1027; ++s) second += SectorLine(s) + "\n";
    second += "Press ESC to abort, or any other key to continue...\n";
    EXPECT_EQ(Rows(t.console.screens[1], 1, 19), second);

    std::string last;
    for (int s = 1027; s < 1030; ++s) last += SectorLine(s) + "\n";
    // The end of the listing has the ENTER prompt after an empty row instead of the page prompt.
    last += "\nPress [ENTER] to continue...\n";
    EXPECT_EQ(Rows(t.console.screens[2], 1, 5), last);
}

TEST(LocateEnemy, EscapeEndsTheListingWithoutTheEnterPrompt) {
    MenuApp t("\x1b");
    t.console.SetWindow(1, 1, 80, 21);
    for (int s = 1; s <= 40; ++s) t->u.SectorStatusTable[s].EnemyFlag = 1;
    LocateEnemy(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(t->LineCount, 0);
    EXPECT_FALSE(t.Shows("Press [ENTER]"));
    // Sector 10 would be the first of the second page.
    EXPECT_FALSE(t.Shows(SectorLine(10)));
}

// The two ratios are passed as text, so the rounding and the padding are compared as well.
std::string Figures(int sectors, int explored, const char* percent, int ports, const char* average) {
    return "Total number of sectors: " + std::to_string(sectors) + "\n\nNumber of explored sectors in Database:  " +
           std::to_string(explored) + "\n" + percent + "% of universe explored\nNumber of Ports visited :  " +
           std::to_string(ports) + "\nAverage number of warps per sector : " + average +
           "\n\nPress [ENTER] to continue...";
}

TEST(OverallInformation, Figures) {
    MenuApp t("\r", 7);
    t.console.SetWindow(1, 1, 80, 21);
    t->u.CurrentSector = 3;
    SetWarps(t->u, 1, {2, 3});
    SetWarps(t->u, 2, {1});
    // The slot with 0 counts as a warp: 2 + 1 + 4 = 7 warps over 3 explored sectors give 2.33,
    // where leaving it out would give 2.00. Explored are 3 of 7, or 42.86%.
    SetWarps(t->u, 3, {1, 0, 4, 5});
    t->u.PortTable[2].PortClass = 1;
    t->u.PortTable[6].PortClass = 9;
    OverallInformation(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_TRUE(t.Shows(Figures(7, 3, "42.86", 2, "2.33"))) << t.Out();
    const std::string& atEnter = t.console.screens[0];
    EXPECT_EQ(Row(atEnter, 1), "");
    EXPECT_EQ(Row(atEnter, 2), "You are currently in sector 3");
    EXPECT_EQ(t.console.ColourAt(1, 2), 15);
    EXPECT_EQ(t.console.WindowTop(), 1);
    EXPECT_EQ(t.console.WindowBottom(), 25);
}

TEST(OverallInformation, NothingExploredShowsZeros) {
    MenuApp t("\r", 100);
    t.console.SetWindow(1, 1, 80, 21);
    OverallInformation(*t);
    // No sector has warps, so the average has nothing to divide by and is shown as 0.00. The
    // percentage is padded to 5 characters, hence the blank before it.
    EXPECT_TRUE(t.Shows(Figures(100, 0, " 0.00", 0, "0.00"))) << t.Out();
}

TEST(OverallInformation, EverythingExplored) {
    MenuApp t("\r", 4);
    t.console.SetWindow(1, 1, 80, 21);
    // Makes a ring: 1 to 2, 2 to 3, 3 to 4 and, as 4 % 4 + 1 is 1, 4 back to 1. Each has one warp,
    // so the average is 1.00.
    for (int s = 1; s <= 4; ++s) SetWarps(t->u, s, {s % 4 + 1});
    OverallInformation(*t);
    EXPECT_TRUE(t.Shows(Figures(4, 4, "100.00", 0, "1.00"))) << t.Out();
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Start-up runs in a scratch directory of its own, since data-file names are relative.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() / ("corvane-startup-" + std::to_string(getpid()));
        // Clears what an earlier run with the same process number may have left.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Steps out first, so that the directory being removed is not the current one.
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
    }
    bool DirectoryEmpty() const { return std::filesystem::is_empty(dir_); }
    static void WriteUniverse(const std::string& name, int sectors, const std::string& title) {
        auto u = std::make_unique<Universe>();
        u->SectorCount = static_cast<int16_t>(sectors);
        u->FileTitle = title;
        u->FileName = name;
        // The one warp lets a test recognise a fresh distance table: sector 5 is 1 away from 4.
        SetWarps(*u, 4, {5});
        ASSERT_TRUE(SaveDataFile(*u));
    }

    std::filesystem::path home_, dir_;
};

TEST_F(StartupTest, QuestionMarkPrintsTheUsageAndTouchesNoFile) {
    // A question mark asks for the usage whether it stands alone, inside a file name or after a
    // slash.
    for (const char* arg : {"?", "game?.crv", "/?"}) {
        MenuApp t("");
        EXPECT_EQ(RunCorvane(*t, {arg}), 0) << arg;
        EXPECT_TRUE(t.console.ScriptDone());
        EXPECT_TRUE(DirectoryEmpty());
        Screen& s = t.console;
        const char* expected[] = {"",
                                  "",
                                  "Written by the Corvane authors",
                                  "",
                                  "Corvane takes either no command line paramters, or one.",
                                  "If the command line parameter is there, then Corvane will",
                                  "try to open that file as a Corvane data file.  No extension",
                                  "is expected, one of '.crv' will be presumed.",
                                  ""};
        for (int row = 1; row <= 9; ++row) EXPECT_EQ(s.RowTextTrimmed(row), expected[row - 1]) << row;
        EXPECT_EQ(s.ColourAt(1, 3), 12);
        EXPECT_EQ(s.ColourAt(1, 5), 7);
    }
}

const char* const LastSectorPrompt = "What was the last sector that you were in?  ";

TEST_F(StartupTest, OneParameterOpensTheFileAndAsksForTheSector) {
    struct Case {
        const char* arg;
        const char* file;
    };
    // A name without an extension gets .crv, one with an extension is kept, and a directory or a
    // long name passes through whole.
    const Case cases[] = {{"game", "game.crv"}, {"game.dat", "game.dat"},
                         {"longgamename1234", "longgamename1234.crv"}, {"saves/game", "saves/game.crv"}};
    std::filesystem::create_directories("saves");
    for (const Case& c : cases) {
        WriteUniverse(c.file, 10, "Saved Universe");
        // The sector question refuses 0 and 11 for a file of 10 sectors and takes 4; q then leaves
        // the main menu.
        MenuApp t("0\r11\r4\rq");
        // Leftovers of an earlier session: the checks below expect opening a file to reset each of
        // them.
        t->u.GameStatus.DaysRunning = 12;
        t->u.BackDoorList[1] = BackDoorEntry{3, 9};
        t->u.DirtyFlag = 1;
        EXPECT_EQ(RunCorvane(*t, {c.arg}), 0);
        EXPECT_TRUE(t.console.ScriptDone()) << c.arg;
        EXPECT_EQ(t->u.FileName, c.file);
        EXPECT_EQ(t->u.FileTitle, "Saved Universe");
        EXPECT_EQ(t->u.SectorCount, 10);
        EXPECT_EQ(t->u.CurrentSector, 4);
        EXPECT_EQ(t->search.DistanceTable[4], 0);
        EXPECT_EQ(t->search.DistanceTable[5], 1);
        EXPECT_EQ(t->u.GameStatus.DaysRunning, 0);
        EXPECT_EQ(t->u.BackDoorList[1], BackDoorEntry{});
        EXPECT_EQ(t->u.DirtyFlag, 0);
        EXPECT_TRUE(t->GraphicsEnabled);
        EXPECT_EQ(t->GraphicsDriver, 0);
        // The built-in driver is registered: a display that can show the maps is usable.
        t.console.SetGraphicsAdapter(GraphicsAdapter::Vga);
        EXPECT_EQ(t.console.StartGraphics(), GraphicsAdapter::Vga);
        const std::string expected = std::string("\nReading Data...\nVerifying Back Doors...\nFinding Big Ports...\n") +
                                     LastSectorPrompt + "0\nSectors are numbered 1 to 10.\n" + LastSectorPrompt +
                                     "11\nSectors are numbered 1 to 10.\n" + LastSectorPrompt + "4\n";
        EXPECT_EQ(t.Out().substr(0, expected.size()), expected) << c.arg;
        EXPECT_EQ(Row(t.console.screens[0], 1), "");
        EXPECT_EQ(Row(t.console.screens[0], 2), "Reading Data...");
        std::filesystem::remove(c.file);
    }
}

TEST_F(StartupTest, NoParameterAsksForTheFileName) {
    WriteUniverse("game.crv", 10, "Saved Universe");
    MenuApp t("game\r4\rq");
    EXPECT_EQ(RunCorvane(*t, {}), 0);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(t->u.FileTitle, "Saved Universe");
    EXPECT_EQ(Row(t.console.screens[0], 2), "Enter the name of the data file, blank for new:");
    EXPECT_TRUE(t.Shows("Enter the name of the data file, blank for new:  game\nReading Data...\n"));
}

TEST_F(StartupTest, BlankNameOrTwoParametersStartANewUniverse) {
    struct Case {
        std::vector<std::string> args;
        const char* keys;
        bool asksName;
    };
    // A single parameter would be opened as a file. With none the name is asked, and a blank leads
    // to the same questions as two or three parameters: title, number of sectors, file name and
    // then the current sector.
    const Case cases[] = {{{}, "\rNew Title\r20\rfresh\r5\rq", true},
                          {{"one", "two"}, "New Title\r20\rfresh\r5\rq", false},
                          {{"one", "two", "three"}, "New Title\r20\rfresh\r5\rq", false}};
    for (const Case& c : cases) {
        MenuApp t(c.keys);
        EXPECT_EQ(RunCorvane(*t, c.args), 0);
        EXPECT_TRUE(t.console.ScriptDone()) << c.keys;
        EXPECT_EQ(t.Shows("Enter the name of the data file, blank for new:  "), c.asksName);
        EXPECT_TRUE(t.Shows("\nEnter an identifing String for this data file:  \n"));
        EXPECT_TRUE(t.Shows("\nFinished.  Entering Main Program.\n\nReading Data...\n"));
        EXPECT_EQ(t->u.FileName, "fresh.crv");
        EXPECT_EQ(t->u.FileTitle, "New Title");
        EXPECT_EQ(t->u.SectorCount, 20);
        EXPECT_EQ(t->u.CurrentSector, 5);
        EXPECT_EQ(std::filesystem::file_size("fresh.crv"), static_cast<std::uintmax_t>(DataFileSize(20)));
        EXPECT_FALSE(std::filesystem::exists("one.crv"));
        std::filesystem::remove("fresh.crv");
    }
}

TEST_F(StartupTest, SaveWritesTheFileQuietlyAndClearsTheChangesFlag) {
    MenuApp t("Fq");
    t->u.DirtyFlag = 1;
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    // With the flag back at 0 the q leaves without a question, which is why the script has no y.
    EXPECT_EQ(t->u.DirtyFlag, 0);
    EXPECT_EQ(std::filesystem::file_size("test.crv"), static_cast<std::uintmax_t>(DataFileSize(100)));
    // A good save leaves no message: the second menu screen is the same as the first.
    EXPECT_EQ(t.console.screens[1], t.console.screens[0]);
}

TEST_F(StartupTest, NewFileOpensTheNamedFileAndKeepsTheSession) {
    WriteUniverse("other.crv", 10, "Other Universe");
    MenuApp t("Nother\rq");
    // A current sector that the new file holds is kept (one outside it is asked again, below).
    t->u.CurrentSector = 7;
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(t->u.FileName, "other.crv");
    EXPECT_EQ(t->u.FileTitle, "Other Universe");
    EXPECT_EQ(t->u.SectorCount, 10);
    EXPECT_EQ(t->u.CurrentSector, 7);
    EXPECT_TRUE(t.Shows("blank for none:  other\nReading Data...\nVerifying Back Doors...\n"));
    EXPECT_NE(t.console.screens.back().find("Other Universe"), std::string::npos);
}

// The big ports and distances of the file left behind would otherwise be shown for the new one,
// and its lanes traced between them at the next import and saved.
TEST_F(StartupTest, NewFileFindsItsOwnBigPortsAndDistances) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 200;
    u->FileName = "other.crv";
    // Class 10 ends up in ClassZero1Sector and class 9 in SgaSector. With only one port of class
    // 10, ClassZero2Sector is 0.
    u->PortTable[60].PortClass = 10;
    u->PortTable[70].PortClass = 9;
    SetWarps(*u, 1, {60});
    SetWarps(*u, 60, {70});
    ASSERT_TRUE(SaveDataFile(*u));

    MenuApp t("Nother\rq");
    t->u.SectorCount = 300;
    t->u.CurrentSector = 1;
    // These and the distances of 7 differ from the values expected below, so anything carried over
    // from the old file fails. Sector 250 is beyond the new file's 200.
    t->u.BigPorts = BigPortSectors{250, 1, 120, 130};
    t->search.DistanceTable.Fill(7);
    MainMenu(*t);
    EXPECT_EQ(t->u.BigPorts.SgaSector, 70);
    EXPECT_EQ(t->u.BigPorts.ClassZero1Sector, 60);
    EXPECT_EQ(t->u.BigPorts.ClassZero2Sector, 0);
    // From sector 1 it is one warp to 60 and a second to 70, while 5 is not reached and gets 255.
    EXPECT_EQ(t->search.DistanceTable[60], 1);
    EXPECT_EQ(t->search.DistanceTable[70], 2);
    EXPECT_EQ(t->search.DistanceTable[5], 255);
}

TEST_F(StartupTest, NewFileAsksAgainForACurrentSectorOutsideIt) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 12;
    u->FileName = "small.crv";
    // A one-way chain from 1 to 12, so distances exist only forward from the current sector.
    for (int s = 1; s < 12; ++s) SetWarps(*u, s, {s + 1});
    ASSERT_TRUE(SaveDataFile(*u));

    // Sector 20 is valid in the old universe of 30 but not in the new one of 12, so it is refused
    // when typed again and 5 is taken.
    MenuApp t("Nsmall\r20\r5\rq", 30);
    t->u.CurrentSector = 20;
    t->search.DistanceTable.Fill(7);
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_NE(t.Out().find(std::string("Verifying Back Doors...\n") + LastSectorPrompt + "20\nSectors are numbered 1 to 12.\n" +
                           LastSectorPrompt + "5\n"),
              std::string::npos)
        << t.Out();
    EXPECT_EQ(t->u.CurrentSector, 5);
    EXPECT_EQ(t->search.DistanceTable[5], 0);
    EXPECT_EQ(t->search.DistanceTable[12], 7);
    EXPECT_EQ(t->search.DistanceTable[4], 255);   // no warp leads back
}

}  // namespace
}  // namespace corvane
