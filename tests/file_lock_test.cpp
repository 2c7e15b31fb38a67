// Two programs on one data file: the lock that keeps it for one writer, the second program's
// read-only copy, and the question before a save replaces a file someone else changed.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console_harness.h"
#include "core/data_file.h"
#include "home/data_file_screen.h"
#include "home/main_menu.h"
#include "home/startup_screen.h"
#include "memory_file_system.h"
#include "platform/file_lock.h"
#include "program_runner.h"
#include "scratch_directory.h"
#include "store/recovery.h"
#include "store/workspace.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::MemoryFileSystem;
using testing::ScratchDirectory;

std::vector<uint8_t> SmallFile(const std::string& title, int sectors = 20) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = static_cast<int16_t>(sectors);
    u->FileTitle = title;
    for (int s = 1; s < sectors; ++s) testing::SetWarps(*u, s, {s + 1});
    return EncodeDataFile(*u);
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits, at most 20 seconds, until the file holds text; false when it never did.
bool AwaitText(const fs::path& path, const std::string& text) {
    return testing::PollUntil([&] { return ReadAll(path).find(text) != std::string::npos; });
}

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The system's lock, in one process: a second Workspace is refused as a second program would be
// (flock locks belong to the open file, not to the process).
TEST(SystemLock, KeepsTheFileThroughItsSavesAndGoesWithItsHolder) {
    ScratchDirectory scratch;
    WriteAll("game.crv", SmallFile("Held"));
    ASSERT_EQ(::symlink("game.crv", "link.crv"), 0);
    auto first = std::make_unique<Workspace>();
    first->SetProgramName("corvane import");
    ASSERT_TRUE(first->Hold("game.crv"));
    ASSERT_TRUE(first->Open("game.crv"));
    const std::string record = ReadAll("game.crv.lock");
    EXPECT_NE(record.find("program=corvane import\npid=" + std::to_string(::getpid()) + "\n"), std::string::npos) << record;

    const std::string who = " is in use by corvane import (pid " + std::to_string(::getpid()) + ", since ";
    auto second = std::make_unique<Workspace>();
    // By its own name and through a link to it: one file, one lock.
    for (const std::string name : {"game.crv", "link.crv"}) {
        const Status refused = second->Hold(name);
        EXPECT_TRUE(refused.IsLocked()) << name;
        EXPECT_EQ(refused.message().rfind(name + who, 0), 0u) << refused.message();
        EXPECT_TRUE(refused.message().ends_with(").")) << refused.message();
    }
    // The holder asking again, under another spelling of the name, keeps what it holds.
    EXPECT_TRUE(first->Hold("./game.crv"));

    // A save renames a new file over the old one: the lock is on the companion, and stays.
    struct stat before {}, after {};
    ASSERT_EQ(::stat("game.crv", &before), 0);
    first->MarkChanged();
    ASSERT_TRUE(first->Save());
    ASSERT_EQ(::stat("game.crv", &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_TRUE(second->Hold("game.crv").IsLocked());

    // A read-only copy saves nothing while the holder lives, and once it has gone it takes the lock.
    second->GoOnReadOnly();
    ASSERT_TRUE(second->Open("game.crv"));
    second->u.SectorStatusTable[3].Fighters = 77;
    second->MarkChanged();
    const std::string saved = ReadAll("game.crv");
    EXPECT_TRUE(second->Save().IsLocked());
    EXPECT_EQ(ReadAll("game.crv"), saved);
    first.reset();
    EXPECT_FALSE(fs::exists("game.crv.lock"));   // the holder took its companion along
    ASSERT_TRUE(second->Save());
    EXPECT_FALSE(second->IsReadOnly());
    EXPECT_TRUE(fs::exists("game.crv.lock"));
    second.reset();
    EXPECT_EQ(scratch.Entries(), 2);   // the file and the link: no companion, no temporary file
}

// Two names of one file (a hard link) have a companion each, and share the lock of the file
// itself, which their saves write in place.
TEST(SystemLock, TwoHardLinkedNamesOfOneFileShareItsLock) {
    ScratchDirectory scratch;
    WriteAll("game.crv", SmallFile("Linked"));
    fs::create_hard_link("game.crv", "also.crv");
    auto first = std::make_unique<Workspace>();
    ASSERT_TRUE(first->Hold("game.crv"));
    ASSERT_TRUE(first->Open("game.crv"));
    auto second = std::make_unique<Workspace>();
    EXPECT_EQ(second->Hold("also.crv").message(), "also.crv is in use by another Corvane.");
    EXPECT_FALSE(fs::exists("also.crv.lock"));   // the refused one takes its companion along
    first->MarkChanged();
    ASSERT_TRUE(first->Save());
    EXPECT_TRUE(second->Hold("also.crv").IsLocked());
    first.reset();
    EXPECT_TRUE(second->Hold("also.crv"));
}

// A save under another name never takes the name of a lock's companion: saved over, the holder's
// lock would be gone with the old companion, and the next program would take the new one and
// write its record into the universe saved there.
TEST(SystemLock, ASaveUnderAnotherNameNeverReplacesALock) {
    ScratchDirectory scratch;
    WriteAll("game.crv", SmallFile("Held"));
    auto holder = std::make_unique<Workspace>();
    ASSERT_TRUE(holder->Hold("game.crv"));
    ASSERT_TRUE(holder->Open("game.crv"));
    auto copy = std::make_unique<Workspace>();
    copy->GoOnReadOnly();
    ASSERT_TRUE(copy->Open("game.crv"));
    const std::string record = ReadAll("game.crv.lock");
    for (Workspace* saving : {holder.get(), copy.get()}) {
        for (const std::string name : {"game.crv.lock", "other.crv.lock"}) {
            saving->MarkChanged();
            const Status refused = saving->SaveAs(name);
            EXPECT_TRUE(refused.IsInvalid()) << name;
            EXPECT_EQ(refused.message(), name + " is the name of a data file's lock; choose another.");
            EXPECT_EQ(saving->u.FileName, "game.crv");
        }
    }
    EXPECT_EQ(ReadAll("game.crv.lock"), record);
    EXPECT_FALSE(fs::exists("other.crv.lock"));
    EXPECT_TRUE(Workspace().Hold("game.crv").IsLocked());
}

// A companion left by a holder that was killed holds nothing: the lock went with its process.
TEST(SystemLock, ACompanionLeftBehindIsTakenOver) {
    ScratchDirectory scratch;
    WriteAll("game.crv", SmallFile("Left"));
    std::ofstream("game.crv.lock") << "program=corvane\npid=1\nhost=elsewhere\nsince=0\n";
    auto ws = std::make_unique<Workspace>();
    ASSERT_TRUE(ws->Hold("game.crv"));
    EXPECT_NE(ReadAll("game.crv.lock").find("pid=" + std::to_string(::getpid()) + "\n"), std::string::npos);
}

// Where no companion can be made (a read-only folder; here, as even the superuser meets it, a
// folder or a link in its place), the data file itself is locked, and nothing tells who holds it.
// A link is never followed: the record would be written into whatever it names.
TEST(SystemLock, WhereNoCompanionCanBeMadeTheFileItselfIsLocked) {
    struct Case {
        const char* name;
        void (*block)();
    } cases[] = {
        {"a folder in its place", [] { fs::create_directory("game.crv.lock"); }},
        {"a link in its place", [] { fs::create_symlink("elsewhere", "game.crv.lock"); }},
    };
    for (const Case& c : cases) {
        ScratchDirectory scratch;
        WriteAll("game.crv", SmallFile("Blocked"));
        c.block();
        auto first = std::make_unique<Workspace>();
        ASSERT_TRUE(first->Hold("game.crv")) << c.name;
        auto second = std::make_unique<Workspace>();
        const Status refused = second->Hold("game.crv");
        EXPECT_TRUE(refused.IsLocked()) << c.name;
        EXPECT_EQ(refused.message(), "game.crv is in use by another Corvane.") << c.name;
        first.reset();
        EXPECT_TRUE(second->Hold("game.crv")) << c.name;
        EXPECT_FALSE(fs::exists("elsewhere")) << c.name;
    }
}

// The programs themselves: while `corvane import --follow` holds the file, neither import may
// have it, each told in one line; killed with kill -9, the holder leaves a companion that holds
// nothing, and the next import goes on.
TEST(LockedDataFile, TheCommandLineIsRefusedUntilTheHolderEndsHoweverItEnds) {
    ScratchDirectory scratch;
    const fs::path dir = scratch.Path();
    WriteAll(dir / "game.crv", SmallFile("Followed", 30));
    std::ofstream(dir / "game.cap").flush();
    std::ofstream(dir / "cim.cap") << "   1    2    3\r\n   2    1\r\n";
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    const pid_t holder =
        testing::SpawnProgram({CORVANE_BINARY, "import", "--follow", (dir / "game.crv").string(), (dir / "game.cap").string()}, out, err);
    ASSERT_GT(holder, 0);
    const bool following = AwaitText(out, "Following ");
    if (!following) ::kill(holder, SIGKILL);
    ASSERT_TRUE(following) << ReadAll(err);

    const std::string before = ReadAll(dir / "game.crv");
    const std::string told = "corvane: game.crv is in use by corvane import --follow (pid " + std::to_string(holder) + ", since ";
    // --play is refused before its relay listens or writes a capture beside the held file.
    const std::vector<std::string> commands[] = {{"import", "game.crv", "cim.cap"},
                                                 {"import", "--follow", "game", "cim.cap"},
                                                 {"--play", "--listen", "127.0.0.1:1", "127.0.0.1:1", "game"}};
    for (const std::vector<std::string>& args : commands) {
        std::vector<std::string> command = args;
        command.insert(command.begin(), CORVANE_BINARY);
        const testing::ProgramResult r = testing::RunProgram(command, dir.string());
        EXPECT_EQ(r.exitCode, 1) << args[1];
        EXPECT_EQ(r.err.rfind(told, 0), 0u) << r.err;
        EXPECT_TRUE(r.err.ends_with(").\n") && std::count(r.err.begin(), r.err.end(), '\n') == 1) << r.err;
        EXPECT_EQ(r.out, "") << args[1];
    }
    EXPECT_EQ(ReadAll(dir / "game.crv"), before);
    EXPECT_EQ(ReadAll(dir / "game.cap"), "");

    ::kill(holder, SIGKILL);
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
    EXPECT_TRUE(fs::exists(dir / "game.crv.lock"));
    const testing::ProgramResult r = testing::RunProgram({CORVANE_BINARY, "import", "game.crv", "cim.cap"}, dir.string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "cim.cap: 2 sectors, 0 ports, 0 deployments, 0 planets read\n");
    EXPECT_FALSE(fs::exists(dir / "game.crv.lock"));
}

// Someone else's save while an import reads: the import saves nothing over it and says why.
// The capture is a pipe, so the change comes after the data file was read and before the save.
TEST(LockedDataFile, AnImportSavesNothingOverAFileChangedWhileItRead) {
    ScratchDirectory scratch;
    const fs::path dir = scratch.Path();
    WriteAll(dir / "game.crv", SmallFile("Before", 30));
    ASSERT_EQ(::mkfifo((dir / "live.cap").c_str(), 0600), 0);
    const std::vector<uint8_t> theirs = SmallFile("Theirs", 30);
    std::thread game([&] {
        std::ofstream capture(dir / "live.cap", std::ios::binary);   // open once the import opens it
        WriteAll(dir / "new.crv", theirs);
        fs::rename(dir / "new.crv", dir / "game.crv");
        capture << "   1    2    3\r\n   2    1\r\n";
    });
    const testing::ProgramResult r = testing::RunProgram({CORVANE_BINARY, "import", "game.crv", "live.cap"}, dir.string());
    game.join();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "corvane: game.crv changed on disk since it was opened.\n");
    EXPECT_EQ(ReadAll(dir / "game.crv"), Text(theirs));
}

// The same while following: the follower ends rather than save over it, and what it read since
// its last save waits in the recovery file.
TEST(LockedDataFile, AFollowedImportEndsOnAFileChangedUnderItKeepingItsWork) {
    ScratchDirectory scratch;
    const fs::path dir = scratch.Path();
    WriteAll(dir / "game.crv", SmallFile("Before", 30));
    std::ofstream(dir / "game.cap").flush();
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    const pid_t follower = testing::SpawnProgram({CORVANE_BINARY, "import", "--follow", "game.crv", "game.cap"}, out, err);
    ASSERT_GT(follower, 0);
    const bool following = AwaitText(out, "Following ");
    if (!following) ::kill(follower, SIGKILL);
    ASSERT_TRUE(following) << ReadAll(err);
    const std::vector<uint8_t> theirs = SmallFile("Theirs", 30);
    WriteAll(dir / "new.crv", theirs);
    fs::rename(dir / "new.crv", dir / "game.crv");
    std::ofstream(dir / "game.cap", std::ios::app) << "   1    2    3\r\n   2    1\r\n";
    int status = 0;
    testing::PollUntil([&] { return ::waitpid(follower, &status, WNOHANG) != 0; });
    if (::kill(follower, 0) == 0) {
        ::kill(follower, SIGKILL);
        ::waitpid(follower, &status, 0);
        FAIL() << "still following: " << ReadAll(err);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(ReadAll(err), "corvane: game.crv changed on disk since it was opened.\n"
                            "corvane: what was read since the last save is kept in game.crv.save.\n");
    EXPECT_EQ(ReadAll(dir / "game.crv"), Text(theirs));
    auto kept = std::make_unique<Universe>();
    const std::string saved = ReadAll(dir / "game.crv.save");
    ASSERT_TRUE(DecodeDataFile(std::vector<uint8_t>(saved.begin(), saved.end()), *kept));
    EXPECT_EQ(kept->WarpTable[1].Warp[2], 3);
}

TEST(FileIdentity, ChangesWithEveryWayAFileIsReplacedOrRewritten) {
    ScratchDirectory scratch;
    WriteAll("game.crv", SmallFile("One"));
    const std::optional<FileIdentity> first = IdentityOfFile("game.crv");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(IdentityOfFile("game.crv"), first);   // looked at again, untouched
    EXPECT_EQ(IdentityOfFile("missing.crv"), std::nullopt);

    struct Case {
        const char* name;
        void (*change)();
    } cases[] = {
        {"renamed over", [] {
             WriteAll("new.crv", SmallFile("Two"));
             fs::rename("new.crv", "game.crv");
         }},
        {"written in place, longer", [] { std::ofstream("game.crv", std::ios::app) << "more"; }},
        {"removed", [] { fs::remove("game.crv"); }},
    };
    for (const Case& c : cases) {
        const std::optional<FileIdentity> before = IdentityOfFile("game.crv");
        c.change();
        EXPECT_NE(IdentityOfFile("game.crv"), before) << c.name;
    }
}

struct TwoPrograms : ::testing::Test {
    void SetUp() override {
        files.Put("game.crv", SmallFile("Shared"));
        files.Put("other.crv", SmallFile("Other", 30));
        holder->SetProgramName("corvane import");
        ASSERT_TRUE(holder->Hold("game.crv"));
        ASSERT_TRUE(holder->Open("game.crv"));
    }
    MemoryFileSystem files;
    std::unique_ptr<Workspace> holder = std::make_unique<Workspace>(files);
};

TEST_F(TwoPrograms, TheSecondIsToldWhoHoldsTheFileAndSavesNothingOverIt) {
    auto second = std::make_unique<Workspace>(files);
    const Status refused = second->Hold("game.crv");
    EXPECT_TRUE(refused.IsLocked());
    EXPECT_EQ(refused.message(), "game.crv is in use by corvane import (pid 4242, since 00:31).");
    second->GoOnReadOnly();
    EXPECT_TRUE(second->IsReadOnly());
    ASSERT_TRUE(second->Open("game.crv"));
    second->u.SectorStatusTable[4].Fighters = 400;
    second->MarkChanged();

    const std::string before = files.Contents("game.crv").value();
    const Status saved = second->Save();
    EXPECT_TRUE(saved.IsLocked());
    EXPECT_EQ(saved.message(), "game.crv is in use by another Corvane (pid 4242); this copy is read-only.");
    EXPECT_TRUE(second->HasUnsavedWork());
    // A new universe under the held name is refused as well.
    second->StartNewUniverse("Empty", 10);
    EXPECT_EQ(second->WriteNewDataFile().message(), "game.crv is in use by corvane import (pid 4242, since 00:31).");
    EXPECT_EQ(files.Contents("game.crv"), before);
    EXPECT_EQ(files.HolderOf("game.crv"), "corvane import");

    // Another file is free to hold, and holding it lets go of none of the holder's.
    EXPECT_TRUE(second->Hold("other.crv"));
    EXPECT_FALSE(second->IsReadOnly());
    EXPECT_EQ(files.HolderOf("other.crv"), "corvane");
    EXPECT_EQ(files.HolderOf("game.crv"), "corvane import");
    // Holding a new file lets go of the old one.
    ASSERT_TRUE(holder->Hold("third.crv"));
    EXPECT_EQ(files.HolderOf("game.crv"), std::nullopt);
    holder.reset();
    EXPECT_EQ(files.HolderOf("third.crv"), std::nullopt);
}

// Saved under another name, the program holds the new file and lets go of the old one; a save
// there that fails leaves it holding the old one; a name another program holds is refused.
TEST_F(TwoPrograms, ASaveUnderAnotherNameMovesTheLockOnlyOnceSaved) {
    holder->MarkChanged();
    files.diskFull = true;
    EXPECT_TRUE(holder->SaveAs("copy.crv").IsIoError());
    files.diskFull = false;
    EXPECT_EQ(files.HolderOf("game.crv"), "corvane import");
    EXPECT_EQ(files.HolderOf("copy.crv"), std::nullopt);

    auto other = std::make_unique<Workspace>(files);
    ASSERT_TRUE(other->Hold("other.crv"));
    const Status refused = holder->SaveAs("other.crv");
    EXPECT_TRUE(refused.IsLocked());
    EXPECT_EQ(refused.message(), "other.crv is in use by corvane (pid 4242, since 00:31).");
    EXPECT_EQ(holder->u.FileName, "game.crv");
    EXPECT_EQ(files.HolderOf("game.crv"), "corvane import");

    ASSERT_TRUE(holder->SaveAs("copy.crv"));
    EXPECT_EQ(files.HolderOf("copy.crv"), "corvane import");
    EXPECT_EQ(files.HolderOf("game.crv"), std::nullopt);
}

// Whoever changed the file since it was read (an editor, a copy, a program without the lock),
// the save asks first: refused unless told to overwrite, the other's file untouched meanwhile.
TEST_F(TwoPrograms, ASaveOverAFileChangedOnDiskIsRefusedUntilToldToOverwrite) {
    struct Case {
        const char* name;
        void (*change)(MemoryFileSystem&);
        const char* message;
    } cases[] = {
        {"rewritten", [](MemoryFileSystem& f) { f.Put("game.crv", SmallFile("Theirs")); },
         "game.crv changed on disk since it was opened."},
        {"replaced by a save", [](MemoryFileSystem& f) { f.WriteAtomically("game.crv", SmallFile("Theirs")); },
         "game.crv changed on disk since it was opened."},
        {"removed", [](MemoryFileSystem& f) { f.Remove("game.crv"); }, "game.crv was removed since it was opened."},
    };
    for (const Case& c : cases) {
        files.Put("game.crv", SmallFile("Shared"));
        ASSERT_TRUE(holder->Open("game.crv")) << c.name;
        holder->u.SectorStatusTable[4].Fighters = 400;
        holder->MarkChanged();
        c.change(files);
        const std::optional<std::string> theirs = files.Contents("game.crv");
        const Status refused = holder->Save();
        EXPECT_TRUE(refused.IsChanged()) << c.name;
        EXPECT_EQ(refused.message(), c.message) << c.name;
        EXPECT_EQ(files.Contents("game.crv"), theirs) << c.name;
        EXPECT_TRUE(holder->HasUnsavedWork()) << c.name;

        ASSERT_TRUE(holder->Save(Workspace::OnDiskChange::Overwrite)) << c.name;
        EXPECT_EQ(files.Contents("game.crv"), Text(EncodeDataFile(holder->u))) << c.name;
        // What it saved is what it compares with next.
        holder->MarkChanged();
        EXPECT_TRUE(holder->Save()) << c.name;
    }
}

// A read-only copy ended from outside keeps its work under a name of its own: the holder's kept
// work stays as the holder left it, and is what the next opening offers.
TEST_F(TwoPrograms, AReadOnlyCopyEndedFromOutsideKeepsItsWorkApart) {
    holder->u.SectorStatusTable[4].Fighters = 400;
    holder->MarkChanged();
    ASSERT_TRUE(holder->KeepUnsavedWork());
    const std::optional<std::string> holdersWork = files.Contents("game.crv.save");
    auto copy = std::make_unique<Workspace>(files);
    ASSERT_TRUE(copy->Hold("game.crv").IsLocked());
    copy->GoOnReadOnly();
    ASSERT_TRUE(copy->Open("game.crv"));
    copy->u.SectorStatusTable[5].Fighters = 9;
    copy->MarkChanged();
    std::string keptIn;
    ASSERT_TRUE(copy->KeepUnsavedWork(&keptIn));
    EXPECT_EQ(keptIn, "game.crv.copy-" + std::to_string(::getpid()) + ".save");
    EXPECT_EQ(files.Contents(keptIn), Text(EncodeDataFile(copy->u)));
    EXPECT_EQ(files.Contents("game.crv.save"), holdersWork);
    EXPECT_EQ(NewerRecoveryFile("game.crv", files), "game.crv.save");
}

// A read-only copy that takes the lock once the holder has gone saves nothing over a file whose
// holder kept its work at its end: saved, the data file would be newer than that work, which would
// be offered no more. Saved under another name, the copy's work is kept too. Work kept before the
// file was opened, which the opening offered, hides nothing that was not declined.
TEST_F(TwoPrograms, ASaveHidesNoWorkKeptSinceTheOpening) {
    auto copy = std::make_unique<Workspace>(files);
    copy->GoOnReadOnly();
    ASSERT_TRUE(copy->Open("game.crv"));
    copy->u.SectorStatusTable[5].Fighters = 9;
    copy->MarkChanged();
    holder->u.SectorStatusTable[4].Fighters = 400;
    holder->MarkChanged();
    ASSERT_TRUE(holder->KeepUnsavedWork());
    holder.reset();
    const std::optional<std::string> before = files.Contents("game.crv");
    for (const auto change : {Workspace::OnDiskChange::Refuse, Workspace::OnDiskChange::Overwrite}) {
        const Status refused = copy->Save(change);
        EXPECT_TRUE(refused.IsInvalid());
        EXPECT_EQ(refused.message(), "game.crv.save holds changes to game.crv kept since it was opened here.");
    }
    EXPECT_EQ(files.Contents("game.crv"), before);
    EXPECT_TRUE(copy->HasUnsavedWork());
    EXPECT_TRUE(copy->IsReadOnly());
    EXPECT_EQ(files.HolderOf("game.crv"), std::nullopt);
    // Holding the file, it keeps its work apart from that work all the same.
    ASSERT_TRUE(copy->Hold("game.crv"));
    const std::optional<std::string> holdersWork = files.Contents("game.crv.save");
    std::string keptIn;
    ASSERT_TRUE(copy->KeepUnsavedWork(&keptIn));
    EXPECT_EQ(keptIn, "game.crv.copy-" + std::to_string(::getpid()) + ".save");
    EXPECT_EQ(files.Contents("game.crv.save"), holdersWork);
    ASSERT_TRUE(copy->SaveAs("mine.crv"));
    EXPECT_EQ(NewerRecoveryFile("game.crv", files), "game.crv.save");

    auto next = std::make_unique<Workspace>(files);
    ASSERT_TRUE(next->Hold("game.crv"));
    ASSERT_TRUE(next->Open("game.crv"));
    next->MarkChanged();
    EXPECT_TRUE(next->Save());
}

// Work taken from the recovery file is compared with the data file as it was when the work was taken.
TEST_F(TwoPrograms, WorkFromTheRecoveryFileIsComparedWithTheDataFileOfItsOpening) {
    files.Put("game.crv.save", SmallFile("Kept"));
    auto next = std::make_unique<Workspace>(files);
    next->u.FileName = "game.crv";
    ASSERT_TRUE(next->ReadRecoveryFile());
    files.Put("game.crv", SmallFile("Theirs"));
    holder.reset();
    EXPECT_TRUE(next->Save().IsChanged());
}

// The screens on a file another program holds, and on one changed on disk.
struct HeldFileScreens : TwoPrograms {
    ScriptedConsole console;
    std::unique_ptr<App> app = MakeApp(console, files);
};

TEST_F(HeldFileScreens, StartUpOffersTheFileReadOnlyAndKeyFSaysWhyItSavesNothing) {
    console.Type("y7\rF\rQ");
    EXPECT_EQ(RunCorvane(*app, {"game"}), 0);
    EXPECT_TRUE(console.ScriptDone());
    const std::string& shown = console.Transcript();
    EXPECT_NE(shown.find("Reading Data...\n"
                         "game.crv is in use by corvane import (pid 4242, since 00:31).\n"
                         "Open it read-only? (Y/N)  y\n"
                         "Verifying Back Doors...\n"),
              std::string::npos)
        << shown;
    EXPECT_EQ(app->u.FileTitle, "Shared");
    EXPECT_NE(shown.find("game.crv is in use by another Corvane (pid 4242); this copy is read-only.\n"
                         "Enter another name to save it under, blank for none:  \n"),
              std::string::npos)
        << shown;
    EXPECT_EQ(files.HolderOf("game.crv"), "corvane import");
}

TEST_F(HeldFileScreens, StartUpDeclinedEndsWithNothingRead) {
    console.Type("n");
    EXPECT_EQ(RunCorvane(*app, {"game"}), 1);
    EXPECT_TRUE(console.ScriptDone());
    EXPECT_TRUE(console.Transcript().ends_with("game.crv is in use by corvane import (pid 4242, since 00:31).\n"
                                              "Open it read-only? (Y/N)  n\n"))
        << console.Transcript();
    EXPECT_NE(app->u.FileTitle, "Shared");
    EXPECT_EQ(files.HolderOf("game.crv"), "corvane import");
}

// Key N on a held file: declined, the file open before stays open and held; taken read-only, the
// file open before is let go.
TEST_F(HeldFileScreens, KeyNOnAHeldFileKeepsOrLetsGoOfTheFileOpenBefore) {
    holder.reset();
    auto other = std::make_unique<Workspace>(files);
    other->SetProgramName("corvane --follow");
    ASSERT_TRUE(other->Hold("other.crv"));
    struct Case {
        const char* answer;
        const char* title;
        std::optional<std::string> gameHolder;
    } cases[] = {{"n", "Shared", "corvane"}, {"y", "Other", std::nullopt}};
    for (const auto& c : cases) {
        ScriptedConsole con(std::string("Nother\r") + c.answer + (c.answer[0] == 'y' ? "5\r" : "") + "Q");
        auto menu = MakeApp(con, files);
        menu->u.FileName = "game.crv";
        ASSERT_TRUE(OpenDataFile(*menu));
        MainMenu(*menu);
        EXPECT_TRUE(con.ScriptDone()) << c.answer;
        EXPECT_NE(con.Transcript().find("Reading Data...\n"
                                        "other.crv is in use by corvane --follow (pid 4242, since 00:31).\n"
                                        "Open it read-only? (Y/N)  " +
                                        std::string(c.answer) + "\n"),
                  std::string::npos)
            << con.Transcript();
        EXPECT_EQ(menu->u.FileTitle, c.title) << c.answer;
        EXPECT_EQ(files.HolderOf("game.crv"), c.gameHolder) << c.answer;
        EXPECT_EQ(files.HolderOf("other.crv"), "corvane --follow") << c.answer;
    }
}

// Key F over a file changed on disk asks first, on the line where a failed save is told.
TEST_F(HeldFileScreens, KeyFAsksBeforeOverwritingAFileChangedOnDisk) {
    holder.reset();
    struct Case {
        const char* name;
        bool removed;
        const char* keys;
        bool overwritten;
        const char* question;   // row 19 while it waits for the answer
    } cases[] = {
        {"changed, kept", false, "Fn", false, "game.crv changed on disk since it was opened. Overwrite it? (Y/N)"},
        {"changed, overwritten", false, "Fy", true, "game.crv changed on disk since it was opened. Overwrite it? (Y/N)"},
        {"removed, written again", true, "Fy", true, "game.crv was removed since it was opened. Write it again? (Y/N)"},
        {"unchanged: no question", false, "F", true, ""},
    };
    for (const Case& c : cases) {
        files.Put("game.crv", SmallFile("Shared"));
        ScriptedConsole con(std::string(c.keys) + "Q" + (c.overwritten ? "" : "y"));
        auto menu = MakeApp(con, files);
        menu->u.FileName = "game.crv";
        ASSERT_TRUE(OpenDataFile(*menu));
        menu->u.SectorStatusTable[4].Fighters = 400;
        menu->ws.MarkChanged();
        if (c.removed) files.Remove("game.crv");
        else if (*c.question != '\0') files.Put("game.crv", SmallFile("Theirs"));
        const std::optional<std::string> theirs = files.Contents("game.crv");
        std::string atQuestion;
        con.SetWaitingWork([&] {
            if (con.Transcript().ends_with("(Y/N)  ")) atQuestion = con.RowTextTrimmed(19);
        });
        MainMenu(*menu);
        EXPECT_TRUE(con.ScriptDone()) << c.name;
        EXPECT_EQ(atQuestion, c.question) << c.name;
        EXPECT_EQ(con.Transcript().find("(Y/N)") != std::string::npos, *c.question != '\0') << c.name;
        EXPECT_EQ(files.Contents("game.crv"), c.overwritten ? Text(EncodeDataFile(menu->u)) : theirs) << c.name;
        EXPECT_EQ(menu->ws.HasUnsavedWork(), !c.overwritten) << c.name;
    }
}

}  // namespace
}  // namespace corvane
