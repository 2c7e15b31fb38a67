// Data file names and capture names as the user gives them: paths of any length, "~/", names in
// the locale's encoding, Tab; through start-up, the not-found prompt, keys N and I.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "console_harness.h"
#include "core/data_file.h"
#include "home/main_menu.h"
#include "home/startup_screen.h"
#include "scoped_environment.h"
#include "scratch_directory.h"
#include "store/data_file_store.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ScopedHome;
using testing::ScopedLocale;
using testing::TestApp;

struct FilePrompts : ::testing::Test {
    // A universe of 10 sectors titled title at path, its folders made.
    static void WriteUniverse(const std::string& path, const std::string& title) {
        if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
        auto u = std::make_unique<Universe>();
        u->SectorCount = 10;
        u->FileTitle = title;
        u->FileName = path;
        ASSERT_TRUE(SaveDataFile(*u)) << path;
    }
    // Starts the program with args and keys that end at the main menu, which then quits.
    static std::unique_ptr<TestApp> Start(const std::vector<std::string>& args, const std::string& keys) {
        auto t = std::make_unique<TestApp>(keys + "1\rQ");
        EXPECT_EQ(RunCorvane(**t, args), 0);
        EXPECT_TRUE(t->console.ScriptDone());
        return t;
    }

    testing::ScratchDirectory scratch;
    ScopedHome home{(fs::current_path() / "home").string()};
};

TEST_F(FilePrompts, DataFileNamesArePathsOfAnyLength) {
    const std::string deep = std::string(100, 'd') + "/" + std::string(90, 'e') + "/universe";   // 200 characters
    ASSERT_EQ(deep.size(), 200u);
    WriteUniverse("examples/demo.crv", "Demo");
    WriteUniverse(deep + ".crv", "Deep");
    WriteUniverse("home/x/game.crv", "Home");

    struct Case {
        std::vector<std::string> args;
        std::string keys, file, title;
    } cases[] = {
        {{"examples/demo.crv"}, "", "examples/demo.crv", "Demo"},
        {{"examples/demo"}, "", "examples/demo.crv", "Demo"},
        {{deep}, "", deep + ".crv", "Deep"},
        {{}, deep + "\r", deep + ".crv", "Deep"},                  // typed at the start-up prompt
        {{"~/x/game.crv"}, "", "home/x/game.crv", "Home"},         // quoted, so no shell expanded it
        {{}, "~/x/game.crv\r", "home/x/game.crv", "Home"},
        {{"missing"}, "~/x/game\r", "home/x/game.crv", "Home"},     // the not-found prompt
        {{"missing"}, deep + "\r", deep + ".crv", "Deep"},
    };
    for (const Case& c : cases) {
        auto t = Start(c.args, c.keys);
        const std::string expected = c.file.starts_with("home/") ? (fs::current_path() / c.file).string() : c.file;
        EXPECT_EQ((*t)->u.FileName, expected) << c.keys;
        EXPECT_EQ((*t)->u.FileTitle, c.title) << c.keys;
    }
}

TEST_F(FilePrompts, KeyNOpensAPathAndANewUniverseKeepsItsWholeName) {
    WriteUniverse("home/games/second.crv", "Second");
    TestApp t("N~/games/second\rQ", 10);
    MainMenu(*t);
    EXPECT_EQ(t->u.FileTitle, "Second");
    EXPECT_EQ(t->u.FileName, (fs::current_path() / "home/games/second.crv").string());

    // Blank at the not-found prompt: the new universe's name keeps every character, ".crv" added.
    TestApp n("Nnowhere\r\rTitle\r20\rtradewars-game1\rQ", 10);
    MainMenu(*n);
    EXPECT_EQ(n->u.FileName, "tradewars-game1.crv");
    EXPECT_TRUE(fs::exists("tradewars-game1.crv"));
    EXPECT_EQ(n->u.SectorCount, 20);
}

TEST_F(FilePrompts, TypedNamesReachTheFileSystemInTheLocalesEncoding) {
    ScopedLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    fs::create_directories("home/caps");
    testing::WriteBytes("home/caps/caf\u00e9.cap", "   3    4    5\r\n");
    WriteUniverse("\u00e9t\u00e9.crv", "Summer");

    // The terminal gives the typed "é" as code page 437's byte 0x82.
    TestApp imported("I~/caps/caf\x82.cap\rQy", 10);
    MainMenu(*imported);
    EXPECT_TRUE(imported.console.ScriptDone());
    EXPECT_EQ(imported->u.WarpTable[3].Warp[2], 5);
    {
        // Its own block: an App that holds the file would make the later ones a second program.
        TestApp opened("N\x82t\x82\rQ", 10);
        MainMenu(*opened);
        EXPECT_TRUE(opened.console.ScriptDone());
        EXPECT_EQ(opened->u.FileTitle, "Summer");
        EXPECT_EQ(opened->u.FileName, "\u00e9t\u00e9.crv");
    }

    // A name that is not there is shown on the screen in the code page, as it was typed.
    TestApp missing("Nna\x8bve\r\r", 10);
    EXPECT_THROW(MainMenu(*missing), ScriptExhausted);
    EXPECT_NE(missing.console.Transcript().find("File na\x8bve.crv was not found."), std::string::npos)
        << missing.console.Transcript();

    // So is the offer of a newer recovery file, for both names.
    WriteUniverse("\u00e9t\u00e9.crv.save", "Later");
    fs::last_write_time("\u00e9t\u00e9.crv.save", fs::last_write_time("\u00e9t\u00e9.crv") + std::chrono::seconds(5));
    TestApp offered("N\x82t\x82\rnnQ", 10);
    MainMenu(*offered);
    EXPECT_TRUE(offered.console.ScriptDone());
    EXPECT_NE(offered.console.Transcript().find("\x82t\x82.crv.save holds changes to \x82t\x82.crv that were not saved.\n"
                                                "Open \x82t\x82.crv.save instead? (Y/N)  n\n"
                                                "Delete \x82t\x82.crv.save? (Y/N)  n\n"),
              std::string::npos)
        << offered.console.Transcript();
}

TEST_F(FilePrompts, TabCompletesAtTheFilePrompts) {
    fs::create_directories("home/captures");
    testing::WriteBytes("home/captures/monday.cap", "   3    4    5\r\n");
    WriteUniverse("saves/only-one.crv", "Only");
    // Key I: "~/cap" + Tab gives "~/captures/", "m" + Tab the capture; start-up likewise.
    TestApp t("I~/cap\tm\t\rQy", 10);
    MainMenu(*t);
    EXPECT_EQ(t->u.WarpTable[3].Warp[2], 5);
    EXPECT_NE(t.console.Transcript().find("imported?  ~/captures/monday.cap\n"), std::string::npos)
        << t.console.Transcript();

    auto started = Start({}, "sa\to\t\r");
    EXPECT_EQ((*started)->u.FileTitle, "Only");
}

// A second Tab that completes nothing more lists the names that fit below the line, in columns
// down and then across, and writes the prompt and the line again under them.
TEST_F(FilePrompts, ASecondTabListsTheNamesThatFit) {
    for (const char* name : {"monday.cap", "tuesday.cap", "thursday.cap", "wednesday.log"})
        testing::WriteBytes(name, "   3    4    5\r\n");
    fs::create_directories("trips");
    TestApp t("It\t\t", 10);
    EXPECT_THROW(MainMenu(*t), ScriptExhausted);
    const Screen& screen = t.console;
    EXPECT_EQ(screen.RowTextTrimmed(19), "What is the name of the files to be imported?  t");
    EXPECT_EQ(screen.RowTextTrimmed(20), "thursday.cap  trips/        tuesday.cap");
    EXPECT_EQ(screen.RowTextTrimmed(21), "What is the name of the files to be imported?  t");
    EXPECT_EQ(screen.CursorRow(), 21);
    EXPECT_EQ(screen.CursorColumn(), static_cast<int>(screen.RowTextTrimmed(21).size()) + 1);  // after the "t"

    // Typing goes on on the new line: "h" and Tab complete the name, which is imported.
    TestApp imported("It\t\th\t\rQy", 10);
    MainMenu(*imported);
    EXPECT_TRUE(imported.console.ScriptDone());
    EXPECT_EQ(imported->u.WarpTable[3].Warp[2], 5);
    EXPECT_NE(imported.console.Transcript().find("imported?  thursday.cap\n"), std::string::npos);

    // Nothing fits: nothing is listed.
    TestApp none("Ix\t\t", 10);
    EXPECT_THROW(MainMenu(*none), ScriptExhausted);
    EXPECT_EQ(none.console.Transcript().find("thursday"), std::string::npos);
}

TEST_F(FilePrompts, NamesThatDoNotFitTheWindowAreCounted) {
    for (int n = 0; n < 300; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d", n);
        testing::WriteBytes(name, "");
    }
    TestApp t("If\t\t", 10);
    EXPECT_THROW(MainMenu(*t), ScriptExhausted);
    const Screen& screen = t.console;
    // 13 columns of 18 rows fill the 21-row window with the prompt below them.
    EXPECT_EQ(screen.RowTextTrimmed(2), "f000  f018  f036  f054  f072  f090  f108  f126  f144  f162  f180  f198  f216");
    EXPECT_EQ(screen.RowTextTrimmed(19), "f017  f035  f053  f071  f089  f107  f125  f143  f161  f179  f197  f215  f233");
    EXPECT_EQ(screen.RowTextTrimmed(20), "... and 66 more");
    EXPECT_EQ(screen.RowTextTrimmed(21), "What is the name of the files to be imported?  f");
}

}  // namespace
}  // namespace corvane
