// The command line without a terminal: options, their exit codes, and the scripted import.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "cli/command_line.h"
#include "console_harness.h"
#include "core/classify.h"
#include "core/data_file.h"
#include "e2e_process.h"
#include "exchange/export_text.h"
#include "gzip_text.h"
#include "navigation/big_ports.h"
#include "platform/files.h"
#include "program_runner.h"
#include "store/data_file_store.h"
#include "store/recovery.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;

TEST(CommandLine, OptionsCommandsAndOperands) {
    using A = CommandLine::Action;
    struct Case {
        std::vector<std::string> args;
        A action;
        std::vector<std::string> operands;
    } cases[] = {
        {{}, A::Run, {}},
        {{"game"}, A::Run, {"game"}},
        {{"a", "b"}, A::Run, {"a", "b"}},           // two parameters: the new-universe dialog
        {{"?"}, A::Run, {"?"}},                       // the screens' own usage text
        {{"-?"}, A::Run, {"-?"}},
        {{"-h"}, A::Help, {}},
        {{"game", "--help"}, A::Help, {"game"}},
        {{"--version"}, A::Version, {}},
        {{"-"}, A::Run, {"-"}},
        {{"--", "--help"}, A::Run, {"--help"}},
        {{"--", "import", "a", "b"}, A::Run, {"import", "a", "b"}},
        {{"import", "game", "a.cap", "b.cap"}, A::Import, {"game", "a.cap", "b.cap"}},
        {{"import", "game", "--", "-odd.cap"}, A::Import, {"game", "-odd.cap"}},
        {{"export", "cim", "game", "out"}, A::Export, {"cim", "game", "out"}},
        {{"export", "report", "game", "out"}, A::Export, {"report", "game", "out"}},
        {{"-x"}, A::Error, {}},
        {{"--helpme"}, A::Error, {}},
        {{"import", "game"}, A::Error, {}},
        {{"export", "html", "game", "out"}, A::Error, {}},
        {{"export", "cim", "game"}, A::Error, {}},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.args);
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(line.action, c.action) << shown;
        if (c.action == A::Error) EXPECT_NE(line.error.find("corvane --help"), std::string::npos) << shown;
        else EXPECT_EQ(line.operands, c.operands) << shown;
    }
}

TEST(CommandLineProgram, HelpVersionAndErrorsWithoutATerminal) {
    for (const char* help : {"-h", "--help"}) {
        auto r = RunProgram({CORVANE_BINARY, help});
        EXPECT_EQ(r.exitCode, 0) << help;
        EXPECT_EQ(r.out, UsageText()) << help;
        EXPECT_EQ(r.err, "") << help;
    }
    EXPECT_NE(UsageText().find("corvane import DATAFILE CAPTURE..."), std::string::npos);

    auto version = RunProgram({CORVANE_BINARY, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Corvane 0.95\n");

    auto unknown = RunProgram({CORVANE_BINARY, "--frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "corvane: unknown option '--frobnicate'\nTry 'corvane --help' for more information.\n");

    // After "--" the name is a data file, and the screens need a terminal.
    auto operand = RunProgram({CORVANE_BINARY, "--", "--help"});
    EXPECT_EQ(operand.exitCode, 1);
    EXPECT_EQ(operand.out, "");
    EXPECT_NE(operand.err.find("needs a terminal"), std::string::npos) << operand.err;
}

struct ScriptedImport : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("corvane-scripted-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto u = std::make_unique<Universe>();
        u->SectorCount = 30;
        u->FileTitle = "Scripted";
        testing::SetWarps(*u, 1, {2});
        Write("game.crv", EncodeDataFile(*u));
    }
    void TearDown() override { fs::remove_all(dir); }
    template <typename Bytes>
    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Bytes(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::unique_ptr<Universe> Saved() {
        auto u = std::make_unique<Universe>();
        Status read = ReadDataFile((dir / "game.crv").string(), *u);
        EXPECT_TRUE(read) << read.message();
        return u;
    }
    testing::ProgramResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), CORVANE_BINARY);
        return RunProgram(args, dir.string());
    }
    fs::path dir;
};

const std::string Cim = "   1    2    3\r\n   2    1\r\n   3 - 2520 100%    850 100% - 2380 100%\r\n";
const std::string Fighters =
    "                 Deployed  Fighter  Scan\r\n"
    " Sector    Fighters    Personal/Corp    Mode        Tolls\r\n"
    "    12         500    Personal        Defensive    N/A\r\n"
    "    14          1T    Personal        Defensive    N/A\r\n"
    "Command [TL=00:00:00]:[1] (?=Help)? :\r\n";

TEST_F(ScriptedImport, ImportsEachCaptureSavesAndSummarises) {
    Write("cim.cap", Cim);
    Write("fig.cap", Fighters);
    auto r = Run({"import", "game", "cim.cap", "fig.cap"});   // ".crv" added as on the screens
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "cim.cap: 2 sectors, 1 ports, 0 deployments, 0 planets read\n"
              "fig.cap: 0 sectors, 0 ports, 2 deployments, 0 planets read\n");
    EXPECT_EQ(r.err, "");
    auto u = Saved();
    EXPECT_EQ(u->WarpTable[1].Warp[2], 3);
    EXPECT_EQ(u->PortTable[3].Amount[1], -2520);
    EXPECT_EQ(u->SectorStatusTable[14].Fighters, 1000);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 3);   // no temporary file left
}

TEST_F(ScriptedImport, AnyFailureSavesNothingAndSaysWhy) {
    Write("cim.cap", Cim);
    Write("damaged.crv", std::string(100, 'x'));
    Write("empty.cap", std::string());
    Write("noise.cap", std::string("\x01\x02 not a capture \x7f\r\nhello\r\n"));
    Write("cut.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48\xcd", 13));
    const auto before = fs::last_write_time(dir / "game.crv");
    // The captures read before the failure are still summarised.
    const std::string read = "cim.cap: 2 sectors, 1 ports, 0 deployments, 0 planets read\n";
    struct Case {
        std::vector<std::string> args;
        std::string out, err;
    } cases[] = {
        {{"import", "game.crv", "cim.cap", "missing.cap"}, read,
         "corvane: missing.cap: File not found.\ncorvane: nothing was saved.\n"},
        {{"import", "game.crv", "cim.cap", "/dev/zero"}, read,
         "corvane: /dev/zero is not a regular file.\ncorvane: nothing was saved.\n"},
        {{"import", "nofile", "cim.cap"}, "", "corvane: File nofile.crv was not found.\n"},
        // A capture without game text is no import: nothing of the universe changes.
        {{"import", "game.crv", "cim.cap", "empty.cap"}, read,
         "corvane: No game text was found in empty.cap; nothing was changed.\ncorvane: nothing was saved.\n"},
        {{"import", "game.crv", "noise.cap"}, "",
         "corvane: No game text was found in noise.cap; nothing was changed.\ncorvane: nothing was saved.\n"},
        // A compressed capture cut short is refused before anything is read.
        {{"import", "game.crv", "cim.cap", "cut.gz"}, read,
         "corvane: cut.gz is a damaged gzip file (unexpected end of file).\ncorvane: nothing was saved.\n"},
        {{"import", "damaged.crv", "cim.cap"}, "",
         "corvane: File damaged.crv is not a Corvane data file (its header gives 30840 sectors).\n"},
    };
    for (const Case& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[2];
        EXPECT_EQ(r.err, c.err) << c.args[2];
        EXPECT_EQ(r.out, c.out) << c.args[2];
    }
    EXPECT_EQ(fs::last_write_time(dir / "game.crv"), before);
    EXPECT_EQ(Saved()->WarpTable[1].Warp[2], 0);
}

// Work a hang-up left in game.crv.save is offered when game.crv is opened, as long as it is the
// newer file: an import would save over that, so it waits until the player has seen the work.
TEST_F(ScriptedImport, ANewerRecoveryFileIsNeverBuried) {
    Write("cim.cap", Cim);
    Write("game.crv.save", EncodeDataFile(*Saved()));
    fs::last_write_time(dir / "game.crv.save", fs::last_write_time(dir / "game.crv") + std::chrono::seconds(5));
    auto r = Run({"import", "game.crv", "cim.cap"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "corvane: game.crv.save holds changes to game.crv that were not saved; open game.crv in Corvane "
              "first.\ncorvane: nothing was saved.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Saved()->WarpTable[1].Warp[2], 0);
    EXPECT_TRUE(RecoveryFileIsNewer((dir / "game.crv").string()));

    // An older one is what a save already covered: the import goes on.
    fs::last_write_time(dir / "game.crv.save", fs::last_write_time(dir / "game.crv") - std::chrono::seconds(5));
    EXPECT_EQ(Run({"import", "game.crv", "cim.cap"}).exitCode, 0);
    EXPECT_EQ(Saved()->WarpTable[1].Warp[2], 3);
}

// `corvane import ... | head -1`: the summaries of many captures fill the output's buffer before
// the last one is read. A reader that has gone may end the program, but only once the file is saved.
TEST_F(ScriptedImport, AReaderThatLeavesEarlyLosesNoImport) {
    Write("cim.cap", Cim);
    std::string captures;
    for (int i = 0; i < 100; ++i) captures += " cim.cap";
    // The reader has ended before the program starts.
    auto r = RunProgram({"bash", "-c", "{ sleep 0.3; " + std::string(CORVANE_BINARY) + " import game.crv" + captures + "; } | true"},
                        dir.string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Saved()->WarpTable[1].Warp[2], 3);
}

TEST_F(ScriptedImport, PipesAreReadToTheirEnd) {
    // A named pipe whose writer comes later, and a shell's process substitution of a gzip'd log.
    ASSERT_EQ(::mkfifo((dir / "live.cap").c_str(), 0600), 0);
    std::thread writer([this] { std::ofstream(dir / "live.cap", std::ios::binary) << Fighters; });
    Write("log", Cim);
    ASSERT_EQ(std::system(("gzip -q " + (dir / "log").string()).c_str()), 0);
    auto r = RunProgram({"bash", "-c", std::string(CORVANE_BINARY) + " import game.crv <(gzip -dc log.gz) live.cap"},
                        dir.string());
    writer.join();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("live.cap: 0 sectors, 0 ports, 2 deployments, 0 planets read\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": 2 sectors, 1 ports, 0 deployments, 0 planets read\n"), std::string::npos) << r.out;
    auto u = Saved();
    EXPECT_EQ(u->SectorStatusTable[12].Fighters, 500);
    EXPECT_EQ(u->WarpTable[1].Warp[2], 3);
}

// A capture compressed with gzip imports as its text, from a file or through a pipe, and saves
// what the plain capture saves; one cut short saves nothing. A growing one cannot be followed.
TEST_F(ScriptedImport, CompressedCapturesImportAsTheirTextAndDamageSavesNothing) {
    const std::string packed = testing::GzipOf(Cim + Fighters);
    Write("plain.cap", Cim + Fighters);
    Write("packed.cap", packed);
    Write("cut.gz", packed.substr(0, packed.size() - 3));
    const std::string original = Bytes("game.crv");
    ASSERT_EQ(Run({"import", "game.crv", "plain.cap"}).exitCode, 0);
    const std::string plainSaved = Bytes("game.crv");
    const std::string read = ": 2 sectors, 1 ports, 2 deployments, 0 planets read\n";
    const std::string binary = CORVANE_BINARY;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out, err;
    } cases[] = {
        {{binary, "import", "game.crv", "packed.cap"}, 0, "packed.cap" + read, ""},
        {{"bash", "-c", "cat packed.cap | " + binary + " import game.crv /dev/stdin"}, 0, "/dev/stdin" + read, ""},
        {{binary, "import", "game.crv", "cut.gz"}, 1, "",
         "corvane: cut.gz is a damaged gzip file (unexpected end of file).\ncorvane: nothing was saved.\n"},
        // Through a pipe the damage comes to light after the lines before it: nothing is saved all the same.
        {{"bash", "-c", "cat cut.gz | " + binary + " import game.crv /dev/stdin"}, 1, "",
         "corvane: /dev/stdin: read error (damaged gzip data: unexpected end of file).\ncorvane: nothing was saved.\n"},
        {{binary, "import", "--follow", "game.crv", "packed.cap"}, 1, "",
         "corvane: packed.cap is compressed with gzip; only a capture of plain text can be followed.\n"},
        {{binary, "--follow", "packed.cap", "game.crv"}, 1, "",
         "corvane: packed.cap is compressed with gzip; only a capture of plain text can be followed.\n"},
    };
    for (const Case& c : cases) {
        Write("game.crv", original);
        const auto r = RunProgram(c.args, dir.string());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
        EXPECT_TRUE(Bytes("game.crv") == (c.exitCode == 0 ? plainSaved : original)) << c.args.back();
    }
}

// A pipe that gives its first lines and then stalls: SIGTERM still ends the import, as it ends a
// command that nothing catches, and nothing of it is saved.
TEST_F(ScriptedImport, SigtermEndsAnImportThatWaitsOnAStalledPipe) {
    ASSERT_EQ(::mkfifo((dir / "live.cap").c_str(), 0600), 0);
    const std::string original = Bytes("game.crv");
    const pid_t pid = testing::SpawnProgram({CORVANE_BINARY, "import", (dir / "game.crv").string(), (dir / "live.cap").string()},
                                            (dir / "out").string(), (dir / "err").string());
    ASSERT_GT(pid, 0);
    int writer = -1;
    // The open for writing succeeds once the program has the pipe open for reading.
    ASSERT_TRUE(testing::PollUntil([&] {
        writer = ::open((dir / "live.cap").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0;
    }));
    ASSERT_TRUE(WriteAll(writer, Cim.data(), Cim.size()));
    // The program has taken every byte and waits for more.
    int unread = 1;
    testing::PollUntil([&] {
        if (::ioctl(writer, FIONREAD, &unread) != 0) unread = 1;
        return unread == 0 && testing::ProcessWaits(pid);
    });
    EXPECT_EQ(unread, 0);
    ::kill(pid, SIGTERM);
    int status = 0;
    if (!testing::PollUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) {
        ADD_FAILURE() << "SIGTERM did not end the import";
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(writer);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(Bytes("game.crv") == original);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST_F(ScriptedImport, ExportsWriteWhatTheExportScreensWrite) {
    Write("cim.cap", Cim);
    ASSERT_EQ(Run({"import", "game", "cim.cap"}).exitCode, 0);
    auto u = Saved();
    FindBackDoors(*u);
    FindBigPorts(*u);
    struct Case {
        const char* kind;
        std::string expected, sample;
    } cases[] = {{"cim", CimExportText(*u), "   1    2    3\r\n"}, {"report", VerboseReportText(*u), "Sector    1"}};
    for (const Case& c : cases) {
        auto r = Run({"export", c.kind, "game", "out.txt"});
        EXPECT_EQ(r.exitCode, 0) << c.kind << r.err;
        EXPECT_EQ(r.out + r.err, "") << c.kind;
        std::ifstream in(dir / "out.txt", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), c.expected) << c.kind;
        EXPECT_NE(c.expected.find(c.sample), std::string::npos) << c.kind;
    }
    auto missing = Run({"export", "cim", "game", "no/such/dir.cim"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.starts_with("corvane: ") && missing.err.find("no/such/dir.cim") != std::string::npos)
        << missing.err;
    EXPECT_EQ(Run({"export", "cim", "nofile", "x.cim"}).err, "corvane: File nofile.crv was not found.\n");
}

}  // namespace
}  // namespace corvane
