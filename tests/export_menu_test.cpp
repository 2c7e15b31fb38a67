// The Export Data File menu through the scripted console: its screens, the export file dialog
// and what reaches the files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "exchange/export_menu.h"
#include "export_fixture.h"
#include "file_size_limit.h"
#include "port_fixtures.h"
#include "scoped_environment.h"
#include "scratch_directory.h"
#include "screen_rows.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ExpectedExport;
using testing::FileBytes;
using testing::ports::Centered;
using testing::CountOf;

class ExportMenuTest : public ::testing::Test {
protected:
    // The menu runs in the main window, as the main menu leaves it.
    testing::TestApp& Start(const std::string& keys) {
        t = std::make_unique<testing::TestApp>(keys);
        testing::FillExportFixture(t->app->u);
        t->console.SetWindow(1, 1, 80, 21);
        return *t;
    }
    void Run() { ExportMenu(**t); }
    void RunUntilKeysRunOut() { EXPECT_THROW(ExportMenu(**t), ScriptExhausted); }

    testing::ScratchDirectory scratch;
    std::unique_ptr<testing::TestApp> t;
};

TEST_F(ExportMenuTest, MenuScreen) {
    Start("");
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              Centered("Export Data File") + "\n\n\n" + Centered("Data File Type      ") + "\n\n" +
                  Centered("(C)IM Compatible Data") + "\n" + Centered("(E)xtended Text Data ") + "\n\n" +
                  Centered("(Q)uit to Main Menu  ") + "\n");
    EXPECT_EQ(t->console.RowText(6).substr(0, 30), std::string(29, ' ') + "(");  // 21 characters a line
    const int colours[][2] = {{1, 12}, {4, 9}, {6, 7}, {7, 7}, {9, 7}};
    for (auto [row, colour] : colours) EXPECT_EQ(t->console.ColourAt(30, row), colour) << row;
    EXPECT_EQ(t->console.CursorRow(), 11);
    EXPECT_EQ(t->console.CursorColumn(), 1);
}

TEST_F(ExportMenuTest, OtherKeysShowTheMenuAgainAndQOrqLeaveWithTheMenuKeyCleared) {
    for (const char* keys : {"xQ", "x\rq"}) {
        Start(keys);
        Run();
        EXPECT_EQ(t->app->MenuKey, 0);
        EXPECT_TRUE(t->console.ScriptDone());
        EXPECT_EQ(CountOf(t->console.Transcript(), "Export Data File"), static_cast<int>(std::string(keys).size()));
    }
    EXPECT_EQ(scratch.Entries(), 0);
}

TEST_F(ExportMenuTest, TheNameIsAskedOnAClearedWindow) {
    Start("xCgame");
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "CIM Compatible Text File Export\n\nWhat is the name of the export file? (.cim)  game\n");
    EXPECT_EQ(t->console.ColourAt(1, 1), 7);
    Start("Ereport");
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "Verbose Text File Export\n\nWhat is the name of the export file? (.rpt)  report\n");
}

TEST_F(ExportMenuTest, BothExportsWriteTheirFilesAndTheMenuReturnsAtOnce) {
    Start("Cgame\rEgame\rQ");
    Run();
    EXPECT_EQ(FileBytes("game.cim"), ExpectedExport("export_small.cim"));
    EXPECT_EQ(FileBytes("game.rpt"), ExpectedExport("export_small.rpt"));
    EXPECT_EQ(scratch.Entries(), 2);
    const std::string& out = t->console.Transcript();
    EXPECT_EQ(CountOf(out, "Export Data File"), 3);
    EXPECT_EQ(CountOf(out, "Writing record for sector "), 10);
    EXPECT_NE(out.find("Writing record for sector 10.\n"), std::string::npos);
    EXPECT_EQ(out.find("Press"), std::string::npos);   // no completion message
}

// A name with a "." anywhere is used as it is; a path with folders works; what is typed beyond
// 255 characters is dropped.
TEST_F(ExportMenuTest, TheNameIsUsedAsTyped) {
    fs::create_directories("out.d/sub");
    const std::string folders = std::string(100, 'a') + "/" + std::string(100, 'b') + "/";
    fs::create_directories(folders);
    const std::string longName = folders + std::string(255 - folders.size(), 'c');
    Start("Cout.d/sub/game\rEout.d/sub/plain\rC" + longName + "dropped\rQ");
    Run();
    EXPECT_EQ(FileBytes("out.d/sub/game"), ExpectedExport("export_small.cim"));
    EXPECT_EQ(FileBytes("out.d/sub/plain"), ExpectedExport("export_small.rpt"));
    EXPECT_EQ(FileBytes(longName + ".cim"), ExpectedExport("export_small.cim"));
}

// The extension rule looks at the name as typed, not at the dots of the home folder that "~/"
// stands for; a name the file system refuses is told as it was typed, in the screen's code page.
TEST_F(ExportMenuTest, NamesAsTheFilePromptsTakeThem) {
    fs::create_directory("j.doe");
    testing::ScopedHome home((fs::current_path() / "j.doe").string());
    Start("C~/game\rE~/game\rCx\rR~/renamed\rQ");
    testing::WriteBytes("x.cim", "old");
    Run();
    EXPECT_EQ(FileBytes("j.doe/game.cim"), ExpectedExport("export_small.cim"));
    EXPECT_EQ(FileBytes("j.doe/game.rpt"), ExpectedExport("export_small.rpt"));
    EXPECT_EQ(FileBytes("j.doe/renamed.cim"), ExpectedExport("export_small.cim"));
    EXPECT_FALSE(fs::exists("j.doe/game"));

    testing::ScopedLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    Start("Ecaf\x82/game\r");   // the terminal gives the typed "\u00e9" as code page 437's 0x82
    RunUntilKeysRunOut();
    EXPECT_EQ(t->console.RowTextTrimmed(4), "The export file caf\x82/game.rpt cannot be opened: No such file or directory.");
}

TEST_F(ExportMenuTest, TheDialogForAnExistingFile) {
    testing::WriteBytes("old.cim", "old\r\n");
    Start("Cold\rx");
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "CIM Compatible Text File Export\n\nWhat is the name of the export file? (.cim)  old\n\n"
              "File already exists!  (O)verwrite, (A)ppend, (R)ename?\n\n"
              "File already exists!  (O)verwrite, (A)ppend, (R)ename?\n");
    EXPECT_EQ(t->console.CursorRow(), 8);
    EXPECT_EQ(FileBytes("old.cim"), "old\r\n");

    Start("Cold\rR");
    RunUntilKeysRunOut();
    EXPECT_EQ(t->console.RowTextTrimmed(6), "Enter new file name:");
    EXPECT_EQ(t->console.CursorColumn(), 23);
}

TEST_F(ExportMenuTest, AppendOverwriteAndRename) {
    const std::string cim = ExpectedExport("export_small.cim"), rpt = ExpectedExport("export_small.rpt");
    testing::WriteBytes("append.cim", "old\r\n");
    testing::WriteBytes("over.rpt", std::string(5000, 'x'));
    testing::WriteBytes("keep.rpt", "keep");
    testing::WriteBytes("taken.cim", "taken");
    Start("Cappend\ra"               // append, lower case
          "Cappend.cim\rA"           // and again: two warp and two port sections
          "Eover\ro"                 // overwrite
          "Ekeep\rrnew\r"            // rename to a name without a dot: the report's extension
          "Ckeep.rpt\rRtaken\rRfresh\r"  // a name that exists asks again
          "Q");
    Run();
    EXPECT_EQ(FileBytes("append.cim"), "old\r\n" + cim + cim);
    EXPECT_EQ(FileBytes("over.rpt"), rpt);
    EXPECT_EQ(FileBytes("keep.rpt"), "keep");
    EXPECT_EQ(FileBytes("new.rpt"), rpt);
    EXPECT_EQ(FileBytes("taken.cim"), "taken");
    EXPECT_EQ(FileBytes("fresh.cim"), cim);
    EXPECT_EQ(scratch.Entries(), 6);
    EXPECT_EQ(CountOf(t->console.Transcript(), "File already exists!"), 6);
}

// An empty name, also when renaming, returns to the menu without writing anything.
TEST_F(ExportMenuTest, AnEmptyNameWritesNothing) {
    testing::WriteBytes("old.rpt", "old");
    Start("C\rE\rEold\rR\rQ");
    Run();
    EXPECT_EQ(scratch.Entries(), 1);
    EXPECT_EQ(FileBytes("old.rpt"), "old");
    EXPECT_EQ(CountOf(t->console.Transcript(), "Export Data File"), 4);
}

// A file that cannot be opened is told in one line and waits for Enter; the menu comes back and
// the database is as it was.
TEST_F(ExportMenuTest, AnExportThatCannotBeOpenedIsTold) {
    Start("Cmissing/game\r");
    t->app->u.DirtyFlag = 0;
    const std::vector<uint8_t> before = EncodeDataFile(t->app->u);
    RunUntilKeysRunOut();
    EXPECT_EQ(testing::Rows(t->console),
              "CIM Compatible Text File Export\n\nWhat is the name of the export file? (.cim)  missing/game\n"
              "The export file missing/game.cim cannot be opened: No such file or directory.\n"
              "Press [ENTER] to continue...\n");
    EXPECT_EQ(EncodeDataFile(t->app->u), before);
    EXPECT_EQ(t->app->u.DirtyFlag, 0);

    Start("Cmissing/game\r\rQ");
    Run();
    EXPECT_EQ(CountOf(t->console.Transcript(), "Export Data File"), 2);
    EXPECT_EQ(scratch.Entries(), 0);
}

// The report's progress line stands at column 20, row 10, in green, each sector over the one
// before; a write that fails part-way is told below it and leaves no file.
TEST_F(ExportMenuTest, TheReportsProgressLineAndAWriteThatFails) {
    Start("Ereport\r");
    {
        testing::FileSizeLimit limit(1000);
        RunUntilKeysRunOut();
    }
    EXPECT_EQ(t->console.RowTextTrimmed(10), std::string(19, ' ') + "Writing record for sector 10.");
    EXPECT_EQ(testing::ColourOfText(t->console, 10, "Writing record for sector 10."), 2);
    EXPECT_EQ(t->console.RowTextTrimmed(11), "Writing the export file report.rpt failed: File too large.");
    EXPECT_EQ(t->console.ColourAt(1, 11), 7);
    EXPECT_EQ(t->console.RowTextTrimmed(12), "Press [ENTER] to continue...");
    EXPECT_FALSE(fs::exists("report.rpt"));
    const std::string& out = t->console.Transcript();
    for (int s = 1; s <= 10; ++s)
        EXPECT_EQ(CountOf(out, "Writing record for sector " + std::to_string(s) + ".\n"), 1) << s;
}

}  // namespace
}  // namespace corvane
