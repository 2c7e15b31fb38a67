// corvane new: an empty universe from the command line, the same file the new-universe dialog
// writes; then corvane import and corvane export make the same files as the screens do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console_harness.h"
#include "home/startup_screen.h"
#include "program_runner.h"
#include "scratch_directory.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;

// Parses only; no file is made. The sector limits are tried from both sides: 1 and 20000 pass, 0
// and 20001 do not. "-5" is taken as the value of --sectors and refused for its range, not as an
// unknown option. A "--" after new lets a data file start with dashes, while one before it makes
// "new" itself an operand, so the action is Run.
TEST(NewCommand, ItsOperandsAndItsUsageErrors) {
    using A = CommandLine::Action;
    // For New the operands are the data file, the sector count as typed and the title, in that
    // order wherever the options stood; the title is empty when none was given.
    struct Case {
        std::vector<std::string> args;
        A action;
        std::vector<std::string> operands;  // or the start of the error
    } cases[] = {
        {{"new", "game", "--sectors", "50"}, A::New, {"game", "50", ""}},
        {{"new", "--sectors", "20000", "--title", "Big One", "g.crv"}, A::New, {"g.crv", "20000", "Big One"}},
        {{"new", "game", "--sectors", "1", "--title", ""}, A::New, {"game", "1", ""}},
        {{"new", "--sectors", "5", "--", "--odd"}, A::New, {"--odd", "5", ""}},
        {{"new", "--help"}, A::Help, {}},
        {{"new", "game"}, A::Error, {"corvane: new needs --sectors N"}},
        {{"new", "--sectors", "50"}, A::Error, {"corvane: new needs one data file"}},
        {{"new", "a", "b", "--sectors", "50"}, A::Error, {"corvane: new needs one data file"}},
        {{"new", "game", "--sectors"}, A::Error, {"corvane: --sectors needs a value"}},
        {{"new", "game", "--sectors", "0"}, A::Error, {"corvane: a universe has 1 to 20000 sectors, not '0'"}},
        {{"new", "game", "--sectors", "20001"}, A::Error, {"corvane: a universe has 1 to 20000 sectors, not '20001'"}},
        {{"new", "game", "--sectors", "5x"}, A::Error, {"corvane: a universe has 1 to 20000 sectors, not '5x'"}},
        {{"new", "game", "--sectors", "-5"}, A::Error, {"corvane: a universe has 1 to 20000 sectors, not '-5'"}},
        {{"new", "game", "--sectors", "5", "--colour"}, A::Error, {"corvane: unknown option '--colour' for new"}},
        {{"--", "new", "game"}, A::Run, {"new", "game"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets keep an empty argument visible in a failure message, as in [--title][].
        for (const std::string& a : c.args) shown += "[" + a + "]";
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << shown;
        if (c.action == A::Error) {
            // The added newline pins the whole first line of the error, so extra words after the
            // expected text fail too.
            EXPECT_TRUE(line.error.starts_with(c.operands[0] + "\n")) << shown << line.error;
            EXPECT_NE(line.error.find("corvane --help"), std::string::npos) << shown;
        } else if (c.action != A::Help) {
            // Help rows give no operands and are not compared.
            EXPECT_EQ(line.operands, c.operands) << shown;
        }
    }
    EXPECT_NE(UsageText().find("corvane new DATAFILE --sectors N [--title TEXT]"), std::string::npos);
}

// Binary, so the bytes are compared unchanged. A file that cannot be opened reads as an empty
// string, and two missing files would compare equal; the tests below check existence where that
// matters.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A capture of warps, ports and deployed fighters, so the import and the exports have work.
const std::string Capture =
    ": \r\n"
    "   1    2    3\r\n"
    "   2    1    4\r\n"
    "   3    1\r\n"
    "   4    2    5\r\n"
    "   5    4\r\n"
    "\r\n"
    ": \r\n"
    "   2 - 2520 100%    850  97% - 2380 100%\r\n"
    "   4   1800  88% - 1200 100%   3300  64%\r\n"
    "\r\n"
    "                 Deployed  Fighter  Scan\r\n"
    " Sector    Fighters    Personal/Corp    Mode        Tolls\r\n"
    "     3         500    Personal        Defensive    N/A\r\n"
    "Command [TL=00:00:00]:[1] (?=Help)? :\r\n";

// The folder names are relative, while Run builds its folder from scratch.Path(). The two name the
// same place only while the current directory is the scratch one.
struct NewCommandFiles : ::testing::Test {
    void SetUp() override {
        fs::create_directories(commands);
        fs::create_directories(screens);
        // Both sides get the same capture under the same bare name, so each can import it from its
        // own folder.
        for (const fs::path& dir : {commands, screens}) std::ofstream(dir / "play.cap", std::ios::binary) << Capture;
    }
    testing::ProgramResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), CORVANE_BINARY);
        return RunProgram(args, (scratch.Path() / commands).string());
    }
    // The screens, started with two parameters (the new-universe dialog), in their own folder.
    void RunScreens(const std::string& keys) {
        // The screens run inside the test process, so the change of directory is the test's own
        // and must be undone: the paths compared afterwards are relative to the old one.
        const fs::path home = fs::current_path();
        fs::current_path(screens);
        auto t = std::make_unique<testing::TestApp>(keys);
        // EXPECT and not ASSERT, which would return from here before the directory is put back.
        EXPECT_EQ(RunCorvane(**t, {"new", "universe"}), 0);
        EXPECT_TRUE(t->console.ScriptDone()) << t->console.Text();
        fs::current_path(home);
    }
    testing::ScratchDirectory scratch;
    const fs::path commands = "commands", screens = "screens";
};

TEST_F(NewCommandFiles, TheSameFileAsTheNewUniverseDialog) {
    const auto made = Run({"new", "game", "--sectors", "60", "--title", "Twin Worlds"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    // Success is silent on both streams.
    EXPECT_EQ(made.out + made.err, "");
    // The keys answer in the dialog's order, title, sector count, file name, then the current
    // sector, with the same values as the command above.
    RunScreens("Twin Worlds\r60\rgame\r1\rQ");
    ASSERT_TRUE(fs::exists(commands / "game.crv"));
    EXPECT_EQ(FileText(commands / "game.crv"), FileText(screens / "game.crv"));

    // Never over a file that is there; nothing of it changes.
    const std::string before = FileText(commands / "game.crv");
    // The name has its extension this time and still means the file made from "game" above.
    const auto again = Run({"new", "game.crv", "--sectors", "10"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "corvane: game.crv already exists; a new universe is not written over it.\n");
    EXPECT_EQ(FileText(commands / "game.crv"), before);

    // The message must name the file with .crv added, and the missing folders must not be made on
    // the way.
    const auto nowhere = Run({"new", "no/such/folder/game", "--sectors", "10"});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_TRUE(nowhere.err.starts_with("corvane: ") && nowhere.err.find("no/such/folder/game.crv") != std::string::npos)
        << nowhere.err;
    EXPECT_FALSE(fs::exists(commands / "no"));

    // A usage error exits with 2, where the failures on disk above exit with 1.
    const auto usage = Run({"new", "other", "--sectors", "0"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_FALSE(fs::exists(commands / "other.crv"));
}

// A title beyond the dialog's length is cut where the dialog cuts it; one in the locale's letters
// is held in the code page, as typed at the screen.
TEST_F(NewCommandFiles, TitlesAsTheDialogKeepsThem) {
    // No length is written down here: both sides get the same 90 letters, and equal files show
    // that they cut at the same place.
    const std::string longTitle(90, 'x');
    ASSERT_EQ(Run({"new", "long", "--sectors", "20", "--title", longTitle}).exitCode, 0);
    RunScreens(longTitle + "\r20\rlong\r1\rQ");
    EXPECT_EQ(FileText(commands / "long.crv"), FileText(screens / "long.crv"));

    // Run puts the binary first, so RunProgram is called directly to let env set a UTF-8 locale
    // for this one child.
    ASSERT_EQ(RunProgram({"env", "LC_ALL=C.UTF-8", CORVANE_BINARY, "new", "accent", "--sectors", "20", "--title",
                          "\u00c9t\u00e9"},
                         (scratch.Path() / commands).string())
                  .exitCode,
              0);
    // The same title as code page bytes: 0x90 is the capital E with an acute accent and 0x82 the
    // small one in code page 437.
    RunScreens("\x90t\x82\r20\raccent\r1\rQ");
    EXPECT_EQ(FileText(commands / "accent.crv"), FileText(screens / "accent.crv"));
}

TEST_F(NewCommandFiles, NewThenImportThenExportMakeTheFilesTheScreensMake) {
    // Each command works on what the one before left in game.crv, so a failure ends the test at
    // once.
    ASSERT_EQ(Run({"new", "game", "--sectors", "60", "--title", "Twin Worlds"}).exitCode, 0);
    const auto imported = Run({"import", "game", "play.cap"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    ASSERT_EQ(Run({"export", "cim", "game", "game.cim"}).exitCode, 0);
    ASSERT_EQ(Run({"export", "report", "game", "game.rpt"}).exitCode, 0);

    // The dialog, the current sector, key I, key F, then both exports through key E.
    RunScreens("Twin Worlds\r60\rgame\r1\r" "Iplay.cap\r" "F" "ECgame\r" "Egame\r" "Q" "Q");
    for (const char* file : {"game.crv", "game.cim", "game.rpt"}) {
        // Checked first because a missing file would read as empty text.
        ASSERT_TRUE(fs::exists(screens / file)) << file;
        EXPECT_EQ(FileText(commands / file), FileText(screens / file)) << file;
    }
    // Equal files could both lack the warps; this row of the capture proves that the import
    // reached the export.
    EXPECT_NE(FileText(commands / "game.cim").find("   2    1    4"), std::string::npos);
}

}  // namespace
}  // namespace corvane
