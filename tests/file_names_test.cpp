// File names between the screen's code page and the file system: "~/", the locale's encoding, Tab.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/file_names.h"
#include "scoped_environment.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ScopedHome;
using testing::ScopedLocale;

TEST(FileNames, TildeIsTheHomeDirectory) {
    ScopedHome home("/home/pilot");
    struct Case {
        const char* typed;
        const char* path;
    } cases[] = {{"~/x/game.crv", "/home/pilot/x/game.crv"}, {"~", "/home/pilot"}, {"~/", "/home/pilot/"},
                 {"game.crv", "game.crv"}, {"x/~/game", "x/~/game"}, {"~other/game", "~other/game"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(ExpandHome(c.typed), c.path) << c.typed;
}

TEST(FileNames, TypedCodePageBytesReachTheFileSystemInTheLocalesEncoding) {
    {
        ScopedLocale utf8("C.UTF-8");
        ASSERT_TRUE(utf8.ok());
        EXPECT_EQ(ScreenToLocale("caf\x82.cap"), "caf\u00e9.cap");
        EXPECT_EQ(ScreenToLocale("\xc9\xcd\xbb"), "\u2554\u2550\u2557");
        EXPECT_EQ(LocaleToScreen("caf\u00e9.cap"), "caf\x82.cap");
        EXPECT_EQ(LocaleToScreen("\u65e5.cap"), "?.cap");    // no such character in the code page
        EXPECT_EQ(LocaleToScreen("bad\xff.cap"), "bad?.cap");   // not UTF-8 at all
        EXPECT_TRUE(ShowsWhole("caf\u00e9.cap"));
        EXPECT_FALSE(ShowsWhole("\u65e5.cap"));
    }
    ScopedLocale plain("C");
    EXPECT_EQ(ScreenToLocale("caf\x82.cap"), "caf\x82.cap");   // the terminal gave the bytes as they came
    EXPECT_EQ(LocaleToScreen("caf\xe9.cap"), "caf\xe9.cap");
}

struct Completion : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("corvane-complete-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "games" / "old");
        for (const char* name : {"games/alpha.crv", "games/alpine.crv", "games/beta.crv", "games/.hidden.crv",
                                 "games/caf\u00e9.cap", "games/\u65e5\u672c.cap"})
            std::ofstream(dir / name) << "x";
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old);
        fs::remove_all(dir);
    }
    fs::path dir, old;
};

TEST_F(Completion, TabCompletesAsFarAsTheNamesAgree) {
    ScopedLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    ScopedHome home(dir.string());
    struct Case {
        const char* typed;
        const char* completed;
    } cases[] = {
        {"gam", "games/"},               // a folder gets its slash
        {"games/al", "games/alp"},       // two names agree that far
        {"games/alpi", "games/alpine.crv"},
        {"games/b", "games/beta.crv"},
        {"games/x", "games/x"},          // nothing matches
        {"games/.h", "games/.hidden.crv"},
        {"games/o", "games/old/"},
        {"games/c", "games/caf\x82.cap"},   // shown in the code page
        {"~/games/be", "~/games/beta.crv"},   // the typed "~/" stays
        {"nowhere/a", "nowhere/a"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompleteFileName(c.typed), c.completed) << c.typed;
    // A name the screen cannot show is never offered; hidden names only when asked for.
    EXPECT_EQ(CompleteFileName("games/"), "games/");
}

}  // namespace
}  // namespace corvane
