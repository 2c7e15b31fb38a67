// The bash completion script and the manual page against the usage text: each knows every
// command and option, and the script offers them where they belong when bash runs it.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "cli/command_line.h"
#include "program_runner.h"
#include "scratch_directory.h"

namespace corvane {
namespace {

// The source directory is compiled in, so the tests read the script from the source tree and not
// an installed copy.
const std::string CompletionScript = std::string(CORVANE_SOURCE_DIR) + "/packaging/corvane.bash-completion";

// A file that cannot be opened gives an empty string, so the searches in it fail with a message.
// The {} is the end-of-stream iterator.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The long options the usage text names, and its commands ("corvane WORD").
std::set<std::string> UsageWords() {
    // The regex iterators point into this string and into the pattern below, so both need names
    // that outlive the loop.
    const std::string usage = UsageText();
    std::set<std::string> words;
    // Group 1 catches an option such as --max-robbing, group 2 the command in "corvane route ". A
    // command is only found with a space after it.
    const std::regex pattern(R"((--[a-z][a-z-]*)|corvane ([a-z]+) )");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), pattern); it != std::sregex_iterator(); ++it)
        words.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    return words;
}

TEST(ShellCompletion, TheScriptAndTheManualPageKnowEveryCommandAndOption) {
    const std::set<std::string> words = UsageWords();
    // A few words known to exist guard against a pattern that matches nothing, with which the loop
    // below would pass without checking anything.
    for (const char* expected : {"route", "sector", "ports", "pairs", "deadends", "import", "export", "proxy",
                                 "--via", "--max-robbing", "--json"})
        EXPECT_TRUE(words.contains(expected)) << expected;
    const std::string script = ReadWhole(CompletionScript);
    // The manual page writes an option as "Fl -name".
    const std::string page = ReadWhole(std::string(CORVANE_SOURCE_DIR) + "/man/corvane.1");
    for (const std::string& word : words) {
        EXPECT_NE(script.find(word), std::string::npos) << word << " is not in the completion script";
        // "--via" loses one dash and becomes "Fl -via"; the command "route" becomes "Cm route".
        const std::string inPage = word.starts_with("--") ? "Fl " + word.substr(1) : "Cm " + word;
        EXPECT_NE(page.find(inPage), std::string::npos) << word << " is not in the manual page";
    }
}

TEST(ShellCompletion, OffersWhatFitsWhereItIsTyped) {
    testing::ScratchDirectory scratch;
    // The empty files must exist before bash starts: the child inherits the working directory, and
    // the cases expect these names to be offered from it.
    std::ofstream("game.crv") << "";
    std::ofstream("notes.txt") << "";
    struct Case {
        std::vector<std::string> words;   // the last is the word being completed
        // The offers joined by single spaces, in the order the script gives them; a different
        // order fails.
        std::string offered;
    } cases[] = {
        {{"corvane", "de"}, "deadends"},
        {{"corvane", "p"}, "proxy ports pairs"},
        {{"corvane", "ports", "ga"}, "game.crv"},
        {{"corvane", "ports", "game.crv", "--"}, "--buys --sells --class --near --within --json --color --help"},
        {{"corvane", "import", "--"}, "--follow --help"},
        {{"corvane", "ports", "game.crv", "--sells", "o"}, "organics"},
        {{"corvane", "ports", "game.crv", "--class", "s"}, "sbb ssb sbs sss sga"},
        {{"corvane", "route", "game.crv", "--v"}, "--via"},
        {{"corvane", "route", "game.crv", "1", ""}, ""},   // a sector number: nothing to offer
        {{"corvane", "sector", "game.crv", "--f"}, "--from"},
        {{"corvane", "pairs", "game.crv", "--m"}, "--min --max-robbing"},
        {{"corvane", "pairs", "game.crv", "--listing", ""}, "1 2 3 4 5 7 8 9"},
        {{"corvane", "deadends", "game.crv", "--min"}, "--min-depth"},
        {{"corvane", "export", ""}, "cim report"},
        {{"corvane", "export", "cim", "g"}, "game.crv"},
        {{"corvane", "import", "game.crv", "n"}, "notes.txt"},
        {{"corvane", "new", "game.crv", "--"}, "--sectors --title --help"},
        {{"corvane", "new", "game.crv", "--sectors", ""}, ""},   // a number: nothing to offer
        {{"corvane", "--ver"}, "--version"},
    };
    for (const Case& c : cases) {
        // The argument after the -c text becomes $0, here the script to load, and the words become
        // $@. They fill the variables bash itself would set on a completion: for corvane, ports,
        // ga the count is 3 and COMP_CWORD is 2, the index of the last word.
        std::vector<std::string> command = {
            "bash", "-c",
            "source \"$0\" && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && _corvane; echo \"${COMPREPLY[*]}\"",
            CompletionScript};
        command.insert(command.end(), c.words.begin(), c.words.end());
        const testing::ProgramResult result = testing::RunProgram(command);
        std::string shown;
        // The brackets make an empty last word visible in a failure message, as in
        // [corvane][export][].
        for (const std::string& w : c.words) shown += "[" + w + "]";
        EXPECT_EQ(result.exitCode, 0) << shown << result.err;
        // With nothing to offer, echo still prints its newline, so an empty expectation compares
        // as a blank line.
        EXPECT_EQ(result.out, c.offered + "\n") << shown;
    }
}

}  // namespace
}  // namespace corvane
