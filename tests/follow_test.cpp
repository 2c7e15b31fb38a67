// Following a capture: the text it gains, in pieces cut anywhere, is read as one import of the
// whole; truncated and replaced captures are followed from their new start; the game's command
// prompt sets the current sector; the main menu draws the news while it waits for a key.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "console_harness.h"
#include "core/data_file.h"
#include "follow/capture_follower.h"
#include "follow/command_prompt.h"
#include "follow/follow_screen.h"
#include "follow/followed_import.h"
#include "generator/capture_writer.h"
#include "program_runner.h"
#include "generator/game_model.h"
#include "home/main_menu.h"
#include "large_capture.h"
#include "recorded_import_events.h"
#include "scratch_directory.h"
#include "test_data.h"

namespace corvane {
namespace {

using testing::RecordedImportEvents;
using testing::ScratchDirectory;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Append(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// The lines a capture reader finds in the text.
std::uint64_t LinesOf(const std::string& text) {
    CaptureReader lines(text);
    std::uint64_t n = 0;
    for (; !lines.Ended(); ++n) lines.Next();
    return n;
}

// A universe as start-up makes a new one.
std::unique_ptr<Workspace> NewWorkspace(int sectorCount) {
    auto ws = std::make_unique<Workspace>();
    ws->u.SectorCount = static_cast<int16_t>(sectorCount);
    ClearUniverseTables(ws->u);
    ws->u.CurrentSector = 1;
    ws->FinishOpening();
    return ws;
}

void ImportWhole(Workspace& ws, const std::string& text, ImportEvents& events) {
    CaptureReader lines(text);
    ws.Import(lines, events);
}

// Every field of the two databases, the saved ones and those derived from them.
void ExpectSameDatabase(const Universe& followed, const Universe& whole, const std::string& what) {
    EXPECT_TRUE(EncodeDataFile(followed) == EncodeDataFile(whole)) << what << ": the saved fields differ";
    for (int i = 1; i <= MaxBackDoors; ++i) EXPECT_EQ(followed.BackDoorList[i], whole.BackDoorList[i]) << what << " back door " << i;
    EXPECT_EQ(followed.BigPorts.SgaSector, whole.BigPorts.SgaSector) << what;
    EXPECT_EQ(followed.GameStatus.PlanetCount, whole.GameStatus.PlanetCount) << what;
    EXPECT_EQ(followed.DirtyFlag, 1) << what;
}

// The capture of a generated game with every section the import reads, coloured or plain.
std::string GameCapture(bool ansi) {
    generator::GenerateOptions options;
    const generator::GameModel model = generator::GenerateGame(300, 77, options);
    return generator::WriteCapture(model, {.ansi = ansi});
}

TEST(FollowedImport, TheSameCaptureInRandomPiecesGivesTheDatabaseOfOneImport) {
    // A first import gives the data the second one negates and confirms again.
    const std::string earlier = ReadFile(testing::FixturePath("fighters-ansi.txt")) +
                                ReadFile(testing::FixturePath("session-twist-sector_and_port-decoded-ansi.txt"));
    for (bool ansi : {false, true}) {
        const std::string capture = GameCapture(ansi) + ReadFile(testing::FixturePath("config-twist-ansi.txt")) + "\r\n";
        auto whole = NewWorkspace(300);
        RecordedImportEvents quiet, wholeEvents;
        ImportWhole(*whole, earlier, quiet);
        ImportWhole(*whole, capture, wholeEvents);
        ASSERT_GT(whole->u.GameStatus.PlanetCount, 0);

        std::mt19937 random(ansi ? 11 : 5);
        for (int run = 0; run < 3; ++run) {
            // Cuts anywhere: mostly a byte or a few, now and then a line's or a section's worth.
            const auto pieceSize = [&random] { return std::size_t{1} + random() % (std::size_t{1} << (random() % 13)); };
            auto followed = NewWorkspace(300);
            ImportWhole(*followed, earlier, quiet);
            RecordedImportEvents followedEvents;
            // Pieces before the first with game text have their negation taken back; the pieces
            // from it on bring the derived data up to date.
            int before = 0, withGameText = 0;
            {
                FollowedImport import(*followed, followedEvents);
                for (std::size_t at = 0; at < capture.size();) {
                    const std::size_t size = pieceSize();
                    import.Read(std::string_view(capture).substr(at, size));
                    at += size;
                    (import.Begun() ? withGameText : before) += 1;
                }
                import.Finish();
            }
            const std::string what = std::string(ansi ? "coloured" : "plain") + ", run " + std::to_string(run);
            ExpectSameDatabase(followed->u, whole->u, what);
            // The same news in the same order: the negation at the start (made again for each
            // piece before game text came), the derived data after every piece from then on.
            std::vector<std::string> news, wholeNews;
            for (const std::string& e : followedEvents.events)
                if (!e.starts_with("step ") && !e.starts_with("lane ")) news.push_back(e);
            for (const std::string& e : wholeEvents.events)
                if (!e.starts_with("step ") && !e.starts_with("lane ")) wholeNews.push_back(e);
            EXPECT_EQ(news, wholeNews) << what;
            EXPECT_EQ(std::count(followedEvents.events.begin(), followedEvents.events.end(), "step Negating Enemy Status"), before + 1)
                << what;
            EXPECT_EQ(std::count(followedEvents.events.begin(), followedEvents.events.end(), "step Classifying Ports"), withGameText + 1)
                << what;
        }
    }
}

TEST(CommandPrompt, TheSectorOfTheLastWholePrompt) {
    struct Case {
        const char* line;
        std::optional<int> sector;
    } cases[] = {
        {"Command [TL=00:00:00]:[2142] (?=Help)? : ", 2142},
        {"Command [TL=00:00:00]:[47] (?=Help)? :", 47},
        {"Command [TL=01:59:59]:[19987] (?=Help)? : D", 19987},
        {"Command [TL=00:00:00]:[1] (?=Help)? : Command [TL=00:00:00]:[2] (?=Help)? : ", 2},
        {"Command [TL=00:00:00]:[1] (?=Help)? : Command [TL=00:00:00]:[", 1},
        {"Command [TL=00:00:00]:[2142] (?=He", std::nullopt},   // not whole yet
        {"Command [TL=00:00:00]:[] (?=Help)? : ", std::nullopt},
        {"Command [TL=00:00:00]:[12x] (?=Help)? : ", std::nullopt},
        {"Computer command [TL=00:00:00]:[2142] (?=Help)? ", std::nullopt},
        {"Planet command (?=help) [D] ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandPromptSector(c.line), c.sector) << c.line;
}

class CaptureFollowing : public ::testing::Test {
protected:
    void SetUp() override {
        ws_ = NewWorkspace(5000);
        capture_ = (scratch_.Path() / "game.cap").string();
        Append(capture_, "What was there before following began.\r\nCommand [TL=00:00:00]:[9] (?=Help)? : ");
        follower_ = std::make_unique<CaptureFollower>(*ws_, capture_, events_);
        follower_->StartAtEnd();
    }

    ScratchDirectory scratch_;
    std::unique_ptr<Workspace> ws_;
    std::string capture_;
    RecordedImportEvents events_;
    std::unique_ptr<CaptureFollower> follower_;
};

TEST_F(CaptureFollowing, StartsAtTheEndAndReadsWhatIsAppended) {
    CaptureFollower::Look look = follower_->Poll();
    EXPECT_EQ(look.bytes, 0u);
    EXPECT_FALSE(look.Changed());
    EXPECT_FALSE(follower_->Begun());
    EXPECT_EQ(ws_->u.CurrentSector, 1);   // the prompt before the start is not read
    EXPECT_EQ(follower_->OutsideSectorsNote(), "");

    const std::string fighters = ReadFile(testing::FixturePath("fighters-ansi.txt"));
    const std::size_t cut = fighters.size() / 2;
    Append(capture_, fighters.substr(0, cut));
    look = follower_->Poll();
    EXPECT_EQ(look.bytes, cut);
    Append(capture_, fighters.substr(cut));
    look = follower_->Poll();
    EXPECT_EQ(look.bytes, fighters.size() - cut);
    EXPECT_EQ(ws_->u.SectorStatusTable[77].Fighters, 1);
    EXPECT_TRUE(ws_->HasUnsavedWork());
    EXPECT_EQ(follower_->LinesRead(), LinesOf(fighters));
    EXPECT_EQ(ws_->u.CurrentSector, 47);   // the scan ends at the prompt
    // Its sector 6821 is another game's, told as an import tells it.
    EXPECT_EQ(follower_->OutsideSectorsNote(), "This capture names sectors up to 6821; the universe has 5000.");
}

// Text without game text (a log-in, a chat) changes nothing, as its import would not; the first
// game text begins the import, its negation included.
TEST_F(CaptureFollowing, TextWithoutGameTextChangesNothingUntilGameTextComes) {
    ws_->u.PortTable[3].PortClass = 2;
    ws_->u.SectorStatusTable[3].Fighters = 10;
    const auto before = std::make_unique<Universe>(ws_->u);
    for (const std::string& chat : {std::string("Welcome to the game!\r\nHello there\r\n"),
                                    std::string("\x1b[1;33mIncoming transmission from Bob:\r\nSector  : 3 in space.\r\n"),
                                    std::string("Command [TL=00:00:00]:[12] (?=Help)? : ")}) {
        follower_->Poll();
        Append(capture_, chat);
        EXPECT_GT(follower_->Poll().bytes, 0u);
        EXPECT_FALSE(follower_->Begun()) << chat;
        EXPECT_FALSE(ws_->HasUnsavedWork()) << chat;
        EXPECT_EQ(ws_->u.SectorStatusTable, before->SectorStatusTable) << chat;
        EXPECT_EQ(ws_->u.WarpTable, before->WarpTable) << chat;
    }
    Append(capture_, ReadFile(testing::FixturePath("fighters-plain.txt")));
    follower_->Poll();
    EXPECT_TRUE(follower_->Begun());
    EXPECT_TRUE(ws_->HasUnsavedWork());
    EXPECT_EQ(ws_->u.SectorStatusTable[3], (SectorStatus{1, -10, 0, 0}));
    EXPECT_EQ(ws_->u.SectorStatusTable[77].Fighters, 1);
}

// Game text only in a last line that the end of following completes is read, and begins the import.
TEST_F(CaptureFollowing, GameTextInTheLastLineAloneIsKept) {
    Append(capture_, "Hello there\r\n   7    8");
    follower_->Poll();
    EXPECT_FALSE(ws_->HasUnsavedWork());
    follower_->Finish();
    EXPECT_EQ(ws_->u.WarpTable[7].Warp[1], 8);
    EXPECT_TRUE(ws_->HasUnsavedWork());
}

TEST_F(CaptureFollowing, TheCommandPromptSetsTheCurrentSectorAsThePlayerMoves) {
    struct Step {
        std::string appended;
        int current;
        bool set;
    } steps[] = {
        {"\x1b[35mCommand [TL=\x1b[1;33m00:00:00\x1b[0;35m]\x1b[1;37m:\x1b[0;35m[\x1b[1;33m47\x1b[0;35m] (\x1b[1;33m?=Help\x1b[0;35m)? : ",
         47, true},                                                    // the prompt waits: no line end
        {"D\r\n", 47, false},                                          // the same prompt, now a whole line
        {"Warping to Sector 300\r\nCommand [TL=00:00:00]:[30", 47, false},   // cut inside the number
        {"0] (?=Help)? : ", 300, true},
        {"Command [TL=00:00:00]:[6821] (?=Help)? : ", 300, false},    // outside the universe
        {"Command [TL=00:00:00]:[12] (?=Help)? : \r\nCommand [TL=00:00:00]:[13] (?=Help)? : ", 13, true},
    };
    for (const Step& step : steps) {
        Append(capture_, step.appended);
        const CaptureFollower::Look look = follower_->Poll();
        EXPECT_EQ(ws_->u.CurrentSector, step.current) << step.appended;
        EXPECT_EQ(look.sectorSet, step.set) << step.appended;
    }
    EXPECT_EQ(ws_->search.DistanceTable[13], 0);   // the distances are from the new sector
}

TEST_F(CaptureFollowing, ATruncatedOrReplacedCaptureIsFollowedFromItsNewStart) {
    const std::string fighters = ReadFile(testing::FixturePath("fighters-plain.txt"));
    Append(capture_, "a line of the old capture, cut: Sector 1");
    follower_->Poll();

    // Truncated, then written anew.
    std::filesystem::resize_file(capture_, 0);
    Append(capture_, fighters);
    CaptureFollower::Look look = follower_->Poll();
    EXPECT_TRUE(look.restarted);
    EXPECT_EQ(look.bytes, fighters.size());
    EXPECT_EQ(ws_->u.SectorStatusTable[77].Fighters, 1);

    // Rotated: another file under the name.
    ws_->u.SectorStatusTable[77].Fighters = 5;
    const std::string next = (scratch_.Path() / "next.cap").string();
    Append(next, fighters);
    std::filesystem::rename(next, capture_);
    look = follower_->Poll();
    EXPECT_TRUE(look.restarted);
    EXPECT_EQ(look.bytes, fighters.size());
    EXPECT_EQ(ws_->u.SectorStatusTable[77].Fighters, 1);
    EXPECT_FALSE(follower_->Poll().Changed());
}

TEST_F(CaptureFollowing, ACaptureThatIsNotThereIsWaitedFor) {
    std::filesystem::remove(capture_);
    auto later = std::make_unique<CaptureFollower>(*ws_, capture_, events_);
    later->StartAtEnd();
    EXPECT_TRUE(later->Poll().status.ok());
    Append(capture_, ReadFile(testing::FixturePath("fighters-plain.txt")));
    EXPECT_GT(later->Poll().bytes, 0u);   // all of a capture that appears is new
    EXPECT_EQ(ws_->u.SectorStatusTable[77].Fighters, 1);

    std::filesystem::remove(capture_);
    std::filesystem::create_directory(capture_);
    EXPECT_EQ(CaptureFollower(*ws_, capture_, events_).Poll().status.message(), "Is a directory");
}

TEST(FollowCaptureScreen, TheMainMenuShowsTheNewsWhileItWaitsForAKey) {
    ScratchDirectory scratch;
    const std::string capture = (scratch.Path() / "game.cap").string();
    Append(capture, "");
    ScriptedConsole con;
    auto app = MakeApp(con);
    app->u.SectorCount = 5000;
    ClearUniverseTables(app->u);
    app->u.FileTitle = "Live Universe";
    app->u.BigPorts.SolSector = 1;
    app->ws.SetCurrentSector(1);
    FollowCaptureScreen following(*app, capture);
    EXPECT_EQ(con.Title(), "Corvane: following " + capture + ", 0 lines read");

    // The game shows the warps between Sol and 2142 (and 6821's, of a larger game than this one),
    // then its configuration and its prompt in 2142.
    const std::string news =
        ": \r\n   1 2142\r\n2142    1\r\n6821    1\r\n\r\n" + ReadFile(testing::FixturePath("config-twist-plain.txt"));
    Append(capture, news);
    EXPECT_THROW(MainMenu(*app), ScriptExhausted);   // no key comes: the menu waits, and draws the news
    const std::string screen = con.Text();
    EXPECT_NE(screen.find("(I)mport Data from Capture   (B)ase Sector (2142)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Class 0 ports are in:\n 1(1)"), std::string::npos) << screen;
    EXPECT_EQ(app->u.GameStatus.DaysRunning, 35);
    // The prompt that ends the news waits for the player's command: no line yet.
    EXPECT_EQ(con.Title(), "Corvane: following " + capture + ", " + std::to_string(LinesOf(news) - 1) +
                               " lines read; This capture names sectors up to 6821; the universe has 5000.");
}

TEST(FollowCaptureScreen, NothingIsReadBeforeTheMainMenu) {
    ScratchDirectory scratch;
    const std::string capture = (scratch.Path() / "game.cap").string();
    Append(capture, "");
    ScriptedConsole con("x");
    auto app = MakeApp(con);
    FollowCaptureScreen following(*app, capture);
    Append(capture, ReadFile(testing::FixturePath("config-twist-plain.txt")));
    con.ReadKey();   // a start-up prompt: no universe is open yet
    EXPECT_EQ(app->u.GameStatus.DaysRunning, 0);
    EXPECT_EQ(con.Title(), "Corvane: following " + capture + ", 0 lines read");
}

// Waits, at most 20 seconds, until the file holds text; false when it never did.
bool AwaitInFile(const std::string& path, const std::string& text) {
    return testing::PollUntil([&] { return ReadFile(path).find(text) != std::string::npos; });
}

TEST(ImportFollowCommand, SavesWhatTheCaptureGainsAndEndsOnASignalAfterALastSave) {
    ScratchDirectory scratch;
    const std::string dir = scratch.Path().string();
    auto start = NewWorkspace(300);
    start->u.FileName = dir + "/game.crv";
    ASSERT_TRUE(start->WriteNewDataFile());
    start.reset();   // written and let go, as by a program that has ended
    const std::string capture = dir + "/game.cap", out = dir + "/out", err = dir + "/err";
    Append(capture, ReadFile(testing::FixturePath("fighters-plain.txt")));   // there before: not read

    const pid_t pid = testing::SpawnProgram({CORVANE_BINARY, "import", "--follow", dir + "/game", capture}, out, err);
    ASSERT_GT(pid, 0);
    // What the game shows from now on, in two parts: the second after the first was saved, and
    // ending in a warp line of a larger game.
    const std::string game = GameCapture(false) + "4711    1\r\n";
    const std::size_t cut = game.size() / 3;
    // The follower starts at the end it finds, and says so.
    ASSERT_TRUE(AwaitInFile(out, "Following " + capture + " into " + dir + "/game.crv from its end; SIGINT or SIGTERM ends.\n"))
        << ReadFile(err);
    Append(capture, game.substr(0, cut));
    ASSERT_TRUE(AwaitInFile(out, "Saved " + dir + "/game.crv: ")) << ReadFile(err);
    Append(capture, game.substr(cut));
    AwaitInFile(out, std::to_string(LinesOf(game)) + " lines read");
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFile(err), "corvane: " + capture + ": This capture names sectors up to 4711; the universe has 300.\n");

    // After the first line, every line of out is a save; the last one counts every line of the game.
    std::istringstream lines(ReadFile(out));
    std::string line, last;
    int saves = 0;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        EXPECT_TRUE(line.starts_with("Saved " + dir + "/game.crv: ") && line.ends_with(" read from " + capture + ".")) << line;
        last = line;
        ++saves;
    }
    EXPECT_GE(saves, 1);
    EXPECT_EQ(last, "Saved " + dir + "/game.crv: " + std::to_string(LinesOf(game)) + " lines read from " + capture + ".");

    auto whole = NewWorkspace(300);
    RecordedImportEvents events;
    ImportWhole(*whole, game, events);
    auto saved = std::make_unique<Universe>();
    const std::string file = ReadFile(dir + "/game.crv");
    ASSERT_TRUE(DecodeDataFile(std::vector<uint8_t>(file.begin(), file.end()), *saved));
    whole->u.FileName = saved->FileName;
    whole->u.CurrentSector = saved->CurrentSector;
    EXPECT_TRUE(EncodeDataFile(*saved) == EncodeDataFile(whole->u));
    EXPECT_EQ(saved->SectorStatusTable[77].Fighters, 0);   // the scan from before the start
}

// SIGTERM while a large growth is being read: the save that ends the command holds what was read
// with its derived data, as an import of the same lines gives it.
TEST(ImportFollowCommand, ASignalWhileItReadsSavesWhatWasReadWithItsDerivedData) {
    ScratchDirectory scratch;
    const std::string dir = scratch.Path().string();
    const std::vector<uint8_t> empty = testing::EmptyLargeFile();
    for (const char* name : {"/game.crv", "/before.crv"})
        std::ofstream(dir + name, std::ios::binary).write(reinterpret_cast<const char*>(empty.data()),
                                                          static_cast<std::streamsize>(empty.size()));
    const std::string capture = dir + "/game.cap", out = dir + "/out", err = dir + "/err";
    Append(capture, "");
    const pid_t pid = testing::SpawnProgram({CORVANE_BINARY, "import", "--follow", dir + "/game", capture}, out, err);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(AwaitInFile(out, "Following ")) << ReadFile(err);
    Append(capture, testing::SectorLines(1, MaxSectors));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFile(err), "");

    const std::string file = ReadFile(dir + "/game.crv");
    auto saved = std::make_unique<Universe>();
    ASSERT_TRUE(DecodeDataFile(std::vector<uint8_t>(file.begin(), file.end()), *saved));
    int sectors = 0, ports = 0;
    while (sectors < MaxSectors && saved->WarpTable[sectors + 1].Warp[1] != 0) ++sectors;
    while (ports < sectors && saved->PortTable[ports + 1].PortClass != 0) ++ports;
    EXPECT_GE(ports, sectors - 1);
    Workspace whole;
    ASSERT_TRUE(whole.Open(dir + "/before.crv"));
    const std::string part = testing::LinesRead(sectors, ports);
    CaptureReader lines(part);
    RecordedImportEvents events;
    if (sectors > 0) whole.Import(lines, events);
    whole.u.FileName = saved->FileName;
    whole.u.CurrentSector = saved->CurrentSector;
    EXPECT_TRUE(EncodeDataFile(*saved) == EncodeDataFile(whole.u)) << sectors << " sectors read";
}

TEST(CaptureReaderInPieces, GivesTheLinesOfTheWholeText) {
    const std::string text = GameCapture(true) + ReadFile(testing::FixturePath("fighters-plain.txt")) + "last, no line end";
    std::vector<std::string> whole;
    for (CaptureReader lines(text); !lines.Ended();) {
        lines.Next();
        whole.emplace_back(lines.Line());
    }
    std::mt19937 random(3);
    std::size_t at = 0;
    CaptureReader pieces([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, text.size() - at, std::size_t{1} + random() % 40});
        std::memcpy(buffer, text.data() + at, n);
        at += n;
        return n;
    });
    std::vector<std::string> read;
    while (!pieces.Ended()) {
        pieces.Next();
        read.emplace_back(pieces.Line());
    }
    EXPECT_EQ(read, whole);
}

}  // namespace
}  // namespace corvane
