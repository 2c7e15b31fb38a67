/*
 * Runs captured game text through the import and checks what it leaves behind. A test writes a
 * capture to disk, opens a recorded one or feeds a stream, then hands it to MainMenu,
 * ImportCapture or ImportLines, and compares the universe's tables, the transcript and the screen
 * cells with expected values. Keys are typed into the scripted console before the import starts,
 * because the prompts take them from there while it runs; ScriptDone afterwards shows that they
 * were used up. The last tests compare ProgressLines with plain line-by-line writing and check
 * that its output appears while the capture is still being read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <thread>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console_harness.h"
#include "core/data_file.h"
#include "generator/capture_writer.h"
#include "generator/game_model.h"
#include "gzip_text.h"
#include "home/main_menu.h"
#include "import/import_capture_screen.h"
#include "import/read_capture.h"
#include "memory_file_system.h"
#include "recorded_import_events.h"
#include "screen_rows.h"
#include "test_data.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::TestApp;
using testing::FixturePath;
using testing::CountOf;

// Gives a test a universe of 5000 sectors, a console with no keys typed yet, and a directory of
// its own for captures. A test whose import stops at a prompt has to type the keys itself.
struct ImportFixture : ::testing::Test {
    ImportFixture() : t("", 5000) {}
    void SetUp() override {
        // The test's name is part of the path, so two different tests of this fixture do not write
        // into the same directory.
        dir = fs::temp_directory_path() / ("corvane-import-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // Removes the directory with everything in it, so a test need not delete its captures or its
    // pipe.
    void TearDown() override { fs::remove_all(dir); }
    std::string WriteFile(const std::string& name, const std::string& content) {
        fs::path path = dir / name;
        // Binary mode keeps carriage returns and control bytes as given. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before the
        // caller gets the path. A file of the same name is replaced.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // The lines the import wrote, whatever scrolled away.
    std::vector<std::string> Written() const {
        // Splits the transcript at newlines. A newline at the very end adds no empty element,
        // while blank lines in between are kept, so a comparison with an expected list covers the
        // order and number of lines too.
        std::vector<std::string> lines;
        std::istringstream in(t.console.Transcript());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Returns the live universe, not a copy: a test that needs the state from before an import
    // must copy it first.
    Universe& u() { return t->u; }

    TestApp t;
    fs::path dir;
};

// Lines expected before anything the capture itself causes. Together with ClosingLines they frame
// the port lines or the read error that a test puts in the middle.
const std::vector<std::string> NegatingLines = {"Negating Enemy Status", "Negating Fighter Status", "Negating Armid Status",
                                                "Negating Limpet Status"};
// Lines expected after the last line of the capture has been handled, also when reading stopped at
// an error.
const std::vector<std::string> ClosingLines = {"Determining Enemy Locations", "Classifying Ports", "Locating Back Doors",
                                               "Re-plotting Major Space Lanes", "Please Wait..."};

// The first line is a port report for sector 2, the second a warp line giving it warps 3 and 4.
// The port has to be announced between the negating and the closing lines.
TEST_F(ImportFixture, WritesItsProgressInTheTitlePanelAndClearsIt) {
    std::string file = WriteFile("a.cap", "   2 - 2520 100%    850 100% - 2380 100%\r\n   2    3    4\r\n");
    ImportCapture(*t, file);
    std::vector<std::string> expected = NegatingLines;
    expected.push_back("New information for Port 2");
    expected.insert(expected.end(), ClosingLines.begin(), ClosingLines.end());
    EXPECT_EQ(Written(), expected);
    // The panel covers columns 41 to 80 of rows 22 to 25. RowText counts from 0, so substr(40)
    // starts at column 41.
    for (int row = 22; row <= 25; ++row) EXPECT_EQ(t.console.RowText(row).substr(40), std::string(40, ' ')) << row;
    // After the import the window must be the 80 by 21 area above the panel; otherwise whatever is
    // written next would land in the wrong place.
    EXPECT_EQ(t.console.WindowLeft(), 1);
    EXPECT_EQ(t.console.WindowTop(), 1);
    EXPECT_EQ(t.console.WindowRight(), 80);
    EXPECT_EQ(t.console.WindowBottom(), 21);
    EXPECT_EQ(u().WarpTable[2].Warp[2], 4);
    // The "-" before 2520 in the report becomes the sign of the stored amount.
    EXPECT_EQ(u().PortTable[2].Amount[1], -2520);
}

TEST_F(ImportFixture, LinesOfDigitsInNeitherCimLayoutChangeNoWarps) {
    // Fills every slot with a value that neither line contains, so that even a write of zeros
    // would be noticed.
    u().WarpTable[2].Warp.Fill(7);
    // Cut at five columns, the first line would begin with "    2", which is why sector 2 is the
    // one watched. The second line is well formed and shows that the import carried on after the
    // odd one.
    std::string file = WriteFile("odd.cap", "    21          40\r\n   3    4\r\n");
    // Key I, the path and Enter start the import; Q and y then leave the menu, without which
    // MainMenu would not return to the test.
    t.console.Type("I" + file + "\rQy");
    MainMenu(*t);
    for (int k = 1; k <= MaxWarps; ++k) EXPECT_EQ(u().WarpTable[2].Warp[k], 7) << "slot " << k;
    EXPECT_EQ(u().WarpTable[3].Warp[1], 4);
}

TEST_F(ImportFixture, APipeIsReadToItsEnd) {
    const std::string pipe = (dir / "live.cap").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until someone opens it for reading, so the writer needs
    // its own thread; on this one it would wait for an import that had not begun.
    std::thread writer([&pipe] {
        std::ofstream out(pipe, std::ios::binary);
        // Each line is 4 + 5 + 2 = 11 bytes, 22,000 in all. Sector s gets the warp s + 1, and the
        // remainder turns the last one back: 2000 % 2000 + 1 = 1.
        for (int s = 1; s <= 2000; ++s) out << std::setw(4) << s << std::setw(5) << (s % 2000 + 1) << "\r\n";
    });
    t.console.Type("I" + pipe + "\rQy");
    MainMenu(*t);
    // The thread must be joined before it is destroyed, or the program would terminate.
    writer.join();
    EXPECT_TRUE(t.console.ScriptDone());
    EXPECT_EQ(u().WarpTable[1].Warp[1], 2);
    EXPECT_EQ(u().WarpTable[2000].Warp[1], 1);   // past the first block the pipe gave
}

TEST_F(ImportFixture, MainMenuKeyIImportsTheTypedFile) {
    std::string file = WriteFile("menu.cap", "   2 - 2520 100%    850 100% - 2380 100%\r\n   2    3    4\r\n");
    t.console.Type("I" + file + "\rQy");
    MainMenu(*t);
    EXPECT_TRUE(t.console.ScriptDone());
    // An import started from the menu must leave the universe marked as changed.
    EXPECT_EQ(u().DirtyFlag, 1);
    EXPECT_EQ(u().WarpTable[2].Warp[2], 4);
    EXPECT_NE(t.console.Transcript().find("New information for Port 2\n"), std::string::npos);
}

// Key I takes a capture compressed with gzip as the text it holds: the screen and the universe
// come out as from the plain capture under the same name.
TEST_F(ImportFixture, ACompressedCaptureAtThePromptShowsAndStoresWhatItsTextDoes) {
    const std::string text = generator::WriteCapture(generator::GenerateGame(300, 5), {.ansi = true});
    const std::string file = (dir / "game.cap").string();
    // The same text twice, plain and compressed; the plain one at index 0 is the reference.
    const std::string captures[2] = {text, testing::GzipOf(text)};
    std::unique_ptr<TestApp> apps[2];
    for (int i = 0; i < 2; ++i) {
        // Both captures go under one name in turn, because the typed path is part of what the
        // screen shows and the transcripts could not match if the names differed.
        WriteFile("game.cap", captures[i]);
        apps[i] = std::make_unique<TestApp>("I" + file + "\rQy", 300);
        MainMenu(**apps[i]);
        EXPECT_TRUE(apps[i]->console.ScriptDone());
    }
    // Guards the comparisons below: two imports that both found nothing would agree as well.
    ASSERT_NE(CountOf(apps[0]->console.Transcript(), "New information for Port "), 0);
    EXPECT_EQ(apps[1]->console.Transcript(), apps[0]->console.Transcript());
    for (int row = 1; row <= Screen::Height; ++row) {
        EXPECT_EQ(apps[1]->console.RowText(row), apps[0]->console.RowText(row)) << row;
        for (int column = 1; column <= Screen::Width; ++column)
            EXPECT_EQ(apps[1]->console.ColourAt(column, row), apps[0]->console.ColourAt(column, row)) << column << "," << row;
    }
    // Comparing the encoded data files covers the universe as it would be saved. With EXPECT_TRUE
    // a failure does not print both encodings in full.
    EXPECT_TRUE(EncodeDataFile((*apps[1])->u) == EncodeDataFile((*apps[0])->u));
}

TEST_F(ImportFixture, TheProgressScrollsWithinThePanel) {
    // Fills the screen up to column 79. Leaving column 80 free keeps the last row from wrapping
    // and scrolling the pattern away.
    for (int row = 1; row <= 25; ++row) t.console.GotoXY(1, row), t.console.Write(std::string(79, '#'));
    CaptureReader lines("   7 - 2520 100%    850 100% - 2380 100%\r\n");
    // ImportLines writes into whatever window is set, so the test sets up the panel that it is to
    // stay within.
    t.console.SetWindow(41, 22, 80, 25);
    // Ten lines, 4 negating, 1 port and 5 closing, go into a window of four rows. The newline
    // after the last one scrolls once more, so the final three lines stand in rows 22 to 24 and
    // row 25 is blank.
    ImportLines(*t, lines);
    const std::string left(40, '#');
    // The row above the panel and the 40 columns to its left must keep their pattern, which shows
    // that the scrolling moved nothing outside the window.
    EXPECT_EQ(t.console.RowTextTrimmed(21), std::string(79, '#'));
    EXPECT_EQ(t.console.RowTextTrimmed(22), left + "Locating Back Doors");
    EXPECT_EQ(t.console.RowTextTrimmed(23), left + "Re-plotting Major Space Lanes");
    EXPECT_EQ(t.console.RowTextTrimmed(24), left + "Please Wait...");
    EXPECT_EQ(t.console.RowTextTrimmed(25), left);
}

TEST_F(ImportFixture, AFileThatCannotBeOpenedChangesNothing) {
    // Fighters at a sector with a port class are data that a started import would alter: the count
    // would turn to -40. The check after the loop relies on this.
    u().SectorStatusTable[5].Fighters = 40;
    u().PortTable[5].PortClass = 2;
    // A missing file, an empty name, a directory and a path through a missing directory give the
    // same message, while a device and a truncated gzip file each have their own. The truncated
    // one keeps just the first 20 bytes of the member, so its end is missing.
    struct Case {
        std::string name, message;
    } cases[] = {{(dir / "missing.cap").string(), "File not found."},
                 {"", "File not found."},
                 {dir.string(), "File not found."},
                 {(dir / "missing" / "a.cap").string(), "File not found."},
                 {"/dev/null", "/dev/null is not a regular file."},
                 {WriteFile("cut.gz", testing::GzipOf("   5    6\r\n").substr(0, 20)),
                  (dir / "cut.gz").string() + " is a damaged gzip file (unexpected end of file)."}};
    for (const Case& c : cases) {
        // Without this, Written would still return the lines of the earlier cases.
        t.console.ClearTranscript();
        // One Enter for the prompt that follows the message; ScriptDone below confirms that it was
        // taken.
        t.console.Type("\r");
        ImportCapture(*t, c.name);
        // The message comes first, with no negating line ahead of it: the file is refused before
        // any work on the universe starts.
        EXPECT_EQ(Written(), (std::vector<std::string>{c.message, "Press [ENTER] to continue"})) << c.name;
        EXPECT_TRUE(t.console.ScriptDone());
        EXPECT_EQ(t.console.WindowBottom(), 21);
    }
    EXPECT_EQ(u().SectorStatusTable[5], (SectorStatus{0, 40, 0, 0}));

    // The reader tells the kind, so the scripted import can tell a missing file from a device.
    std::unique_ptr<CaptureReader> reader;
    EXPECT_TRUE(CaptureReader::Open((dir / "missing.cap").string(), reader).IsNotFound());
    EXPECT_TRUE(CaptureReader::Open(dir.string(), reader).IsNotFound());
    EXPECT_TRUE(CaptureReader::Open("/dev/null", reader).IsNotAFile());
    // A failed Open must leave the caller's pointer null, so a caller can rely on the status and
    // holds no half-opened reader.
    EXPECT_EQ(reader, nullptr);
}

// A file whose reads fail after the first block, as a failing disk or a dropped share does.
ssize_t ReadThenFail(void* cookie, char* buffer, size_t size) {
    // The cookie is a string holding the bytes still to be handed out; the function shortens it as
    // it goes, so the caller's string is empty by the time the error comes.
    auto* left = static_cast<std::string*>(cookie);
    // Returning -1 with errno set reports an error. Returning 0 here would mean the normal end of
    // the file and the test would check nothing.
    if (left->empty()) {
        errno = EIO;
        return -1;
    }
    // The stream's buffer may be smaller than the remaining data. Erasing the copied part lets the
    // next call continue where this one stopped.
    std::size_t n = std::min(size, left->size());
    std::memcpy(buffer, left->data(), n);
    left->erase(0, n);
    return static_cast<ssize_t>(n);
}

TEST_F(ImportFixture, AReadErrorIsReportedAndTheImportFinishesOnWhatWasRead) {
    // The second line has no line break when the error strikes. It still counts: sector 9 must get
    // warp 1 from the part that was read.
    std::string data = "   8    9\r\n   9   1";
    // fopencookie makes a stdio stream out of the callback. It keeps the address of data, so the
    // string must live as long as the stream does.
    std::FILE* file = fopencookie(&data, "r", cookie_io_functions_t{ReadThenFail, nullptr, nullptr, nullptr});
    ASSERT_NE(file, nullptr);
    CaptureReader lines(file);
    ImportLines(*t, lines);
    std::vector<std::string> expected = NegatingLines;
    // The error stands where the capture's own lines would, and the closing steps still run after
    // it.
    expected.push_back("Read error: Input/output error.");
    expected.insert(expected.end(), ClosingLines.begin(), ClosingLines.end());
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(u().WarpTable[8].Warp[1], 9);
    EXPECT_EQ(u().WarpTable[9].Warp[1], 1);
}

// At key I the read error stays on the screen until Enter, before the progress lines are cleared.
TEST(ImportScreen, AReadErrorWaitsForEnterBeforeTheWindowIsCleared) {
    testing::MemoryFileSystem files;
    const std::string text = "   8    9\r\n   9   10\r\n";
    files.Put("live.cap", text);
    // The limit equals the length of the text, so both lines are delivered whole and the failure
    // comes on reading further.
    files.readsFailAfter["live.cap"] = text.size();
    ScriptedConsole console("\r");
    std::unique_ptr<App> app = MakeApp(console, files);
    // Sectors 8, 9 and 10 must lie within the universe, as warps beyond it are not stored.
    app->u.SectorCount = 100;
    ImportCapture(*app, "live.cap");
    EXPECT_TRUE(console.ScriptDone());
    const std::string& shown = console.Transcript();
    const std::size_t error = shown.find("Read error: Input/output error.\n");
    ASSERT_NE(error, std::string::npos) << shown;
    // The search starts at the error's position, so a prompt shown earlier would not satisfy it.
    EXPECT_NE(shown.find("Press [ENTER] to continue", error), std::string::npos) << shown;
    EXPECT_EQ(app->u.WarpTable[9].Warp[1], 10);
}

// A capture with no game text (empty, noise, words, compressed words) changes nothing
// and says so; one with a display of the game, even an empty one, unconfirms everything.
TEST_F(ImportFixture, ACaptureWithoutGameTextChangesNothing) {
    // Sets up one sector for each way in which unconfirming can go: positive and negative counts
    // with a port, the smallest 16-bit value without one, and a port of class 10. The expected
    // results are in the gameText branch below.
    const auto prepare = [](Universe& u) {
        u.PortTable[3].PortClass = 2;
        u.PortTable[3].Amount[1] = 100;
        u.PortTable[4].Amount[1] = 100;   // a port without a class yet keeps its flag
        u.SectorStatusTable[3] = SectorStatus{0, 10, -20, 30};
        u.SectorStatusTable[4] = SectorStatus{0, -32768, 0, 5};
        u.PortTable[12].PortClass = 10;   // the classification clears the flag of class 0 ports again
        u.SectorStatusTable[12] = SectorStatus{0, 3, 0, 0};
    };
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::string noise;
    for (int i = 0; i < 5000; ++i) noise.push_back(static_cast<char>(random() % 256));
    const std::string gzip = testing::GzipOf("hello");
    struct Case {
        std::string name, text;
        bool gameText;
    } cases[] = {
        {"empty.cap", "", false},
        {"noise.cap", noise, false},
        {"hello.gz", gzip, false},
        {"words.cap", "Welcome to the game!\r\nPress any key\r\n", false},
        {"fighters.cap", " Deployed  Fighter  Scan\r\nnone\r\nCommand [TL=00:00:00]:[1] (?=Help)? :\r\n", true},
    };
    for (const Case& c : cases) {
        // A capture without game text stops at a prompt and needs an Enter; the one with game text
        // must not stop, so it gets no key. Each case has an application of its own, so no case
        // sees another's changes.
        TestApp app(c.gameText ? "" : "\r", 5000);
        prepare(app->u);
        // Copied after prepare, so that any difference found later comes from the import.
        const auto before = std::make_unique<Universe>(app->u);
        ImportCapture(*app, WriteFile(c.name, c.text));
        EXPECT_TRUE(app.console.ScriptDone()) << c.name;
        const std::string line = "No game text was found in " + (dir / c.name).string() + "; nothing was changed.";
        EXPECT_EQ(CountOf(app.console.Transcript(), line + "\nPress [ENTER] to continue"), c.gameText ? 0 : 1) << c.name;
        if (c.gameText) {
            // The flag goes from 0 to 1 because the port has a class. The counts 10 and 30 become
            // negative, while -20 stays as it is: unconfirming makes a count negative and does not
            // flip it back.
            EXPECT_EQ(app->u.SectorStatusTable[3], (SectorStatus{1, -10, -20, -30}));
            // -32768 has no positive counterpart in 16 bits and has to stay unchanged.
            EXPECT_EQ(app->u.SectorStatusTable[4], (SectorStatus{0, -32768, 0, -5}));
            EXPECT_EQ(app->u.SectorStatusTable[12], (SectorStatus{0, -3, 0, 0}));
        } else {
            EXPECT_EQ(app->u.SectorStatusTable, before->SectorStatusTable) << c.name;
            EXPECT_EQ(app->u.PortTable, before->PortTable) << c.name;
            EXPECT_EQ(app->u.SpaceLaneTable, before->SpaceLaneTable) << c.name;
        }
        EXPECT_EQ(app.console.WindowBottom(), 21) << c.name;
    }
}

// Sectors beyond the universe are another game's: nothing of them is stored, not even a warp to
// one, and the import says once how far the capture reaches.
TEST_F(ImportFixture, ACaptureOfALargerGameIntoATinyUniverse) {
    const generator::GameModel model = generator::GenerateGame(20, 3);
    const std::string file = WriteFile("tiny.cap", generator::WriteCapture(model, {.ansi = true}));
    // The capture's largest sector: the last explored one or a warp of one.
    int largest = 0;
    // Unexplored sectors yield an empty list and add nothing. The sector's own number is compared
    // inside the inner loop, so it counts if the sector has at least one warp.
    for (int s = 1; s <= model.sectorCount; ++s)
        for (int w : model[s].explored ? model[s].warps : std::vector<int>{})
            largest = std::max({largest, s, w});
    // The smallest universes, where nearly everything the capture names lies outside the tables.
    for (int sectors : {1, 2}) {
        TestApp tiny("\r", sectors);
        ImportCapture(*tiny, file);   // sectors, warps and the Stargate beyond the universe are never followed
        EXPECT_TRUE(tiny.console.ScriptDone());
        const std::string note = "This capture names sectors up to " + std::to_string(largest) + "; the universe has " +
                                 std::to_string(sectors) + ".";
        EXPECT_EQ(CountOf(tiny.console.Transcript(), note + "\nPress [ENTER] to continue"), 1) << sectors;
        // Empty slots hold 0 and pass; a stored warp beyond the universe would not.
        for (int s = 1; s <= sectors; ++s)
            for (int k = 1; k <= MaxWarps; ++k) EXPECT_LE(tiny->u.WarpTable[s].Warp[k], sectors) << s;
        EXPECT_EQ(tiny.console.WindowBottom(), 21);
    }
}

TEST_F(ImportFixture, BadLinesAreSkippedOrClamped) {
    // Covers sector 0, sectors just and far beyond 5000, a negative sector, numbers too large for
    // 16 bits, a line of 50,000 digits, and a warp line pushed 3000 blanks to the right.
    std::string lines[] = {"   0    5    6", "5001    5", "32767     5", "    5 99999", "    6 -99999 100%  99999 100%",
                           "  -5 - 2520 100%    850 100% - 2380 100%", "     0         99999", "  5001         99999",
                           " 32767         99999", std::string(50000, '7'), std::string(3000, ' ') + "   9   10"};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    t.console.Type("\r");
    ImportCapture(*t, WriteFile("bad.cap", text));   // an index outside a table would abort here
    EXPECT_TRUE(t.console.ScriptDone());
    // 99999 is clamped to 32767, which lies beyond the universe: no warp.
    EXPECT_EQ(u().WarpTable[5], WarpList{});
    // Amounts are limited to the 16-bit range: -99999 is stored as -32768 and 99999 as 32767.
    EXPECT_EQ(u().PortTable[6].Amount[1], -32768);
    EXPECT_EQ(u().PortTable[6].Amount[2], 32767);
    // Behind 3000 blanks the numbers are not in the columns of a warp line, so sector 9 gets
    // nothing.
    EXPECT_EQ(u().WarpTable[9], WarpList{});
    // The note gives the largest sector after clamping, hence 32767 and not 99999, and it appears
    // once although several lines go beyond the universe.
    EXPECT_EQ(CountOf(t.console.Transcript(), "This capture names sectors up to 32767; the universe has 5000.\n"), 1);
    EXPECT_EQ(t.console.WindowBottom(), 21);
}

// A capture that names no sector beyond the universe says nothing of it, right up to its last.
TEST_F(ImportFixture, TheLastSectorOfTheUniverseIsNoOtherGames) {
    // Sector 5000 appears both as the sector of a line and as a warp, so the limit is tested as
    // inclusive in both places.
    ImportCapture(*t, WriteFile("edge.cap", "5000 4999    1\r\n4999 5000\r\n"));
    EXPECT_EQ(u().WarpTable[5000].Warp[1], 4999);
    EXPECT_EQ(u().WarpTable[4999].Warp[1], 5000);
    EXPECT_EQ(CountOf(t.console.Transcript(), "This capture names"), 0);
}

TEST_F(ImportFixture, BinaryNoiseIsPassedOverAndCtrlZEndsTheFile) {
    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 200000; ++i) {
        char c = static_cast<char>(random() % 256);
        // Byte 26 is Ctrl-Z. Any that turns up in the noise is replaced, since it would end the
        // capture before the lines under test.
        noise.push_back(c == 26 ? '\0' : c);
    }
    // Line breaks separate the noise from the real line, which therefore starts in its first
    // column. The 8 to 9 warp comes before the Ctrl-Z and must be stored; the 9 to 10 warp comes
    // after it and must not.
    std::string text = noise + "\r\n   8    9\r\n" + noise + "\r\n\x1a   9   10\r\n";
    ImportCapture(*t, WriteFile("noise.cap", text));
    EXPECT_EQ(u().WarpTable[8].Warp[1], 9);
    EXPECT_EQ(u().WarpTable[9], WarpList{});
}

TEST_F(ImportFixture, ImportingTwiceGivesWhatImportingOnceGave) {
    // Older data the capture does not show again stays unconfirmed the same way both times.
    u().SectorStatusTable[3].ArmidMines = 7;
    // The capture is of a game with 4999 sectors, so this older data lies at its very edge.
    u().SectorStatusTable[4999].Fighters = 9;
    u().PortTable[4999].PortClass = 3;
    const generator::GameModel model = generator::GenerateGame(4999, 12);
    std::string file = WriteFile("twice.cap", generator::WriteCapture(model, {.ansi = true}));
    ImportCapture(*t, file);
    auto once = std::make_unique<Universe>(u());
    // The second run unconfirms everything again before it reads. Counts that are already negative
    // must stay negative; if they changed sign, older data would look confirmed after every second
    // import.
    ImportCapture(*t, file);
    EXPECT_EQ(u().WarpTable, once->WarpTable);
    EXPECT_EQ(u().PortTable, once->PortTable);
    EXPECT_EQ(u().SectorStatusTable, once->SectorStatusTable);
    EXPECT_EQ(u().PlanetTable, once->PlanetTable);
    EXPECT_EQ(u().BackDoorList, once->BackDoorList);
    EXPECT_EQ(u().SpaceLaneTable, once->SpaceLaneTable);
    EXPECT_EQ(u().GameStatus.CitadelCount, once->GameStatus.CitadelCount);
    EXPECT_EQ(u().BigPorts.SgaSector, once->BigPorts.SgaSector);
    // Makes sure the capture held a planet, so that the planet comparison is not between two empty
    // tables.
    EXPECT_NE(u().PlanetTable[1].Sector, 0);
}

// The captures recorded from real games of 20 000 sectors, compared with what their text shows.
TEST_F(ImportFixture, RealCimWarpReportOfALargeGame) {
    std::string path = FixturePath("cim-warps-twist.txt");
    t.console.Type("\r");
    ImportCapture(*t, path);
    // Read the report independently: numbers split at blanks, not by columns; a warp beyond the
    // universe is none, in its slot.
    std::ifstream in(path);
    // largest is worked out here from the file, to build the note expected at the end.
    int stored = 0, largest = 0;
    std::vector<bool> listed(ClassicSectors + 1);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int sector;
        // Headings and other lines that do not begin with a number are passed over.
        if (!(fields >> sector)) continue;
        largest = std::max(largest, sector);
        WarpList expected;
        // k moves on for each number read, also for one beyond the universe, so the warps after it
        // keep their slots and the gap holds 0.
        for (int k = 1, w; fields >> w; ++k) {
            largest = std::max(largest, w);
            expected.Warp[k] = static_cast<int16_t>(w <= ClassicSectors ? w : 0);
        }
        // Skipped after the warps are read and not before, because the numbers on this line still
        // count towards largest.
        if (sector > ClassicSectors) continue;
        listed[static_cast<std::size_t>(sector)] = true;
        EXPECT_EQ(u().WarpTable[sector], expected) << sector;
        ++stored;
    }
    // Fixes how many sectors the loop must have compared; a report that could not be read would
    // otherwise pass without a single check.
    EXPECT_EQ(stored, 41);
    for (int s = 1; s <= ClassicSectors; ++s) {
        // Sectors that the report does not list must have no warps at all. ASSERT stops at the
        // first one, so a general failure does not print thousands of messages.
        if (!listed[static_cast<std::size_t>(s)]) {
            ASSERT_EQ(u().WarpTable[s], WarpList{}) << s;
        }
    }
    // The report gives 12952 for this slot, as the test with 20,000 sectors shows; here it lies
    // beyond the universe and is stored as 0.
    EXPECT_EQ(u().WarpTable[3].Warp[5], 0);
    EXPECT_EQ(CountOf(t.console.Transcript(), "This capture names sectors up to " + std::to_string(largest) +
                                                  "; the universe has 5000.\nPress [ENTER] to continue"),
              1);
    EXPECT_TRUE(t.console.ScriptDone());
}

// The same reports imported into a universe of their own size: every sector they name is stored,
// with every warp, and the ports and fighters of sectors above 5000 too.
TEST(ImportLargeUniverse, RealReportsOfAGameOf20000SectorsStoreEverySector) {
    TestApp t("", 20000);
    const std::string path = FixturePath("cim-warps-twist.txt");
    ImportCapture(*t, path);
    std::ifstream in(path);
    std::vector<bool> listed(MaxSectors + 1);
    int stored = 0, above5000 = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int sector;
        if (!(fields >> sector)) continue;
        listed[static_cast<std::size_t>(sector)] = true;
        WarpList expected;
        for (int k = 1, w; fields >> w; ++k) expected.Warp[k] = static_cast<int16_t>(w);
        EXPECT_EQ(t->u.WarpTable[sector], expected) << sector;
        ++stored;
        above5000 += sector > ClassicSectors ? 1 : 0;
    }
    // The same report as in the test before: the 41 sectors up to 5000 and the 50 above make 91.
    EXPECT_EQ(stored, 91);
    EXPECT_EQ(above5000, 50);
    for (int s = 1; s <= MaxSectors; ++s) {
        if (!listed[static_cast<std::size_t>(s)]) {
            ASSERT_EQ(t->u.WarpTable[s], WarpList{}) << s;
        }
    }
    EXPECT_EQ(t->u.WarpTable[3].Warp[5], 12952);

    // Another game's reports, into a universe of its own, read independently: warps split at
    // blanks; per product an optional "-", the amount and the percent.
    TestApp other("", 20000);
    ImportCapture(*other, FixturePath("cim-warps-wide.txt"));
    std::ifstream warpsIn(FixturePath("cim-warps-wide.txt"));
    int warpLines = 0;
    for (std::string line; std::getline(warpsIn, line);) {
        std::istringstream fields(line);
        int sector;
        if (!(fields >> sector)) continue;
        WarpList expected;
        for (int k = 1, w; fields >> w; ++k) expected.Warp[k] = static_cast<int16_t>(w);
        EXPECT_EQ(other->u.WarpTable[sector], expected) << sector;
        ++warpLines;
    }
    EXPECT_EQ(warpLines, 9);
    ImportCapture(*other, FixturePath("cim-ports-wide.txt"));
    std::ifstream portsIn(FixturePath("cim-ports-wide.txt"));
    int portLines = 0;
    for (std::string line; std::getline(portsIn, line);) {
        std::istringstream fields(line);
        int sector;
        if (!(fields >> sector)) continue;
        Table<int16_t, 3> amount, percent;
        std::string word;
        // Takes up to three products from a line. For "- 1008 100%" the lone "-" sets buys, the
        // next word gives -1008, and stoi reads 100 from "100%", stopping at the percent sign.
        // Without a "-", the first word is already the amount.
        for (int k = 1; k <= 3 && fields >> word; ++k) {
            const bool buys = word == "-";
            if (buys) fields >> word;
            amount[k] = static_cast<int16_t>(buys ? -std::stoi(word) : std::stoi(word));
            fields >> word;
            percent[k] = static_cast<int16_t>(std::stoi(word));
        }
        EXPECT_EQ(other->u.PortTable[sector].Amount, amount) << sector;
        EXPECT_EQ(other->u.PortTable[sector].Percent, percent) << sector;
        ++portLines;
    }
    EXPECT_EQ(portLines, 8);
    EXPECT_EQ(other->u.PortTable[12007].Amount, (Table<int16_t, 3>{{-1008, -2644, -3300}}));
    EXPECT_EQ(other->u.PortTable[12007].PortClass, 8);   // bbb, classified like any port
    // Goes into the first universe, which already holds the warps, and checks a fighter count in a
    // sector above 5000.
    ImportCapture(*t, FixturePath("fighters-plain.txt"));
    EXPECT_EQ(t->u.SectorStatusTable[6821].Fighters, 4);
    EXPECT_EQ(t->u.SectorStatusTable[77].Fighters, 1);
}

TEST_F(ImportFixture, RealCimReportsWithTheWideLayout) {
    t.console.Type("\r\r");   // both reports name sectors beyond the universe
    ImportCapture(*t, FixturePath("cim-warps-wide.txt"));
    ImportCapture(*t, FixturePath("cim-ports-wide.txt"));
    EXPECT_TRUE(t.console.ScriptDone());
    // Builds an expected list whose remaining slots are 0, so a comparison also proves that no
    // further warps were stored.
    auto warps = [&](std::initializer_list<int> w) {
        WarpList list;
        int k = 1;
        for (int x : w) list.Warp[k++] = static_cast<int16_t>(x);
        return list;
    };
    EXPECT_EQ(u().WarpTable[1], warps({2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(u().WarpTable[4], warps({1, 3, 5, 1594}));
    EXPECT_EQ(u().WarpTable[10], warps({2, 9, 3523}));
    EXPECT_EQ(u().WarpTable[219], warps({9}));
    EXPECT_EQ(u().PortTable[2].Amount, (Table<int16_t, 3>{{-2520, 850, -2380}}));
    EXPECT_EQ(u().PortTable[8].Amount, (Table<int16_t, 3>{{2460, -920, -1390}}));
    EXPECT_EQ(u().PortTable[10].Amount, (Table<int16_t, 3>{{2560, 1790, -2930}}));
    EXPECT_EQ(u().PortTable[8].Percent, (Table<int16_t, 3>{{100, 100, 100}}));
    EXPECT_EQ(u().PortTable[4].Amount, (Table<int16_t, 3>{}));
}

TEST_F(ImportFixture, RealFighterDisplays) {
    for (const char* name : {"fighters-plain.txt", "fighters-ansi.txt"}) {
        // Set again for each file: the first pass leaves 1 and -5 here, and the second has to
        // start from the same state to prove anything.
        u().SectorStatusTable[77].Fighters = 5;
        u().SectorStatusTable[821].Fighters = 5;
        t.console.Type("\r");   // the display names sector 6821, beyond the universe
        ImportCapture(*t, FixturePath(name));
        // The display lists sector 77, so the old count of 5 is replaced by the 1 it shows.
        EXPECT_EQ(u().SectorStatusTable[77].Fighters, 1) << name;
        EXPECT_EQ(u().SectorStatusTable[821].Fighters, -5) << name;   // 6821 is not read as 821
    }
    // No Enter is typed here, unlike for the two displays above.
    ImportCapture(*t, FixturePath("fighters-thousands.txt"));
    EXPECT_EQ(u().SectorStatusTable[69].Fighters, 3);
    EXPECT_EQ(u().SectorStatusTable[731].Fighters, 30);
    EXPECT_EQ(u().SectorStatusTable[983].Fighters, 1000);
    EXPECT_EQ(u().SectorStatusTable[84].Fighters, 2);
    // The 1 stored by the loop above is not confirmed by this display, so it turns negative.
    EXPECT_EQ(u().SectorStatusTable[77].Fighters, -1);
}

TEST_F(ImportFixture, RealStatusDisplays) {
    for (const std::string name : {"config-twist-plain.txt", "config-twist-ansi.txt", "session-twist-sector_and_port-decoded-ansi.txt"}) {
        // Cleared before each file, so that the numbers checked below must come from that file and
        // not from the one before.
        u().GameStatus = GameStatusRecord{};
        // A marker value: these displays must leave the stored sector alone, neither replacing nor
        // clearing it.
        u().BigPorts.SgaSector = 123;
        // The whole session is of a larger game, whose sector displays the import says it passed over.
        const bool larger = name.starts_with("session");
        if (larger) t.console.Type("\r");
        ImportCapture(*t, FixturePath(name));
        EXPECT_TRUE(t.console.ScriptDone()) << name;
        EXPECT_EQ(CountOf(t.console.Transcript(), "This capture names sectors up to 18964; the universe has 5000."),
                  larger ? 1 : 0)
            << name;
        EXPECT_EQ(u().GameStatus.DaysRunning, 35) << name;
        EXPECT_EQ(u().GameStatus.PlanetCount, 27) << name;
        EXPECT_EQ(u().GameStatus.CitadelCount, 19) << name;
        EXPECT_EQ(u().BigPorts.SgaSector, 123) << name;
    }
}

// A proxy's log writes the game's bytes escaped ("\x1b[1;32mSector  ..."): no game text stands
// at the start of its lines.
TEST_F(ImportFixture, ARawProxyLogChangesNoSectorData) {
    auto before = std::make_unique<Universe>(u());
    ImportCapture(*t, FixturePath("twist-sector_and_port_data.ondata-log.txt"));
    EXPECT_EQ(u().WarpTable, before->WarpTable);
    EXPECT_EQ(u().PortTable, before->PortTable);
    EXPECT_EQ(u().PlanetTable, before->PlanetTable);
}

// Progress lines gathered on a console without a transcript leave every cell and the cursor as
// writing each line does: in windows of any height, for lines that wrap or step back, after any
// number of lines, whatever the window held before.
TEST(ProgressLines, LeaveTheScreenThatWritingEveryLineLeaves) {
    // The windows are 40 by 4, 80 by 21, 11 by 1 and 40 by 2 cells, so the single-row window and
    // two different widths for wrapping are included.
    struct Window {
        int left, top, right, bottom;
    } windows[] = {{41, 22, 80, 25}, {1, 1, 80, 21}, {10, 5, 20, 5}, {5, 3, 44, 4}};
    // Once a number is appended, the 40 and 45 character lines wrap in the windows 40 wide. The
    // backspaces move the cursor back within a line, and the last kind is nothing but its number.
    const std::vector<std::string> kinds = {"New information for Port ", "Updating Planet ", std::string(40, 'w'),
                                            std::string(45, 'v'), "back\b\bstep", ""};
    for (const Window& w : windows)
        for (int before : {0, 2, 5})
            for (int count : {0, 1, 3, 4, 5, 1023, 1024, 1025, 2500}) {
                ScriptedConsole each, gathered;
                // The gathered console keeps no transcript; the other one serves as the reference
                // that shows each line as it comes.
                gathered.KeepTranscript(false);
                for (ScriptedConsole* con : {&each, &gathered}) {
                    // Both consoles start with the same pattern, window, colour and earlier lines,
                    // so any later difference comes from the gathering.
                    for (int row = 1; row <= Screen::Height; ++row) con->GotoXY(1, row), con->Write(std::string(80, '#'));
                    con->SetWindow(w.left, w.top, w.right, w.bottom);
                    con->SetColour(11);
                    for (int i = 0; i < before; ++i) con->WriteLine("Negating Status");
                }
                ProgressLines progress(gathered);
                for (int i = 0; i < count; ++i) {
                    // 7 leaves the remainder 1 when divided by 6, so this steps through the six
                    // kinds in order: for i = 8, 56 % 6 = 2.
                    const std::string line = kinds[static_cast<std::size_t>(i * 7 % 6)] + std::to_string(i);
                    // Now and then an item, worded only if it is written: a port, a planet whose
                    // name is gone once it has been told.
                    if (i % 3 == 1) {
                        std::string name = "Planet " + std::to_string(i);
                        // Items alternate between the two types: i = 1 gives 0 and so a planet, i
                        // = 4 gives 1 and so a port.
                        const ImportItem item = i / 3 % 2 ? ImportItem::Port(i) : ImportItem::Planet(name);
                        each.WriteLine(testing::ProgressLine(item));
                        progress.Add(item);
                        // Overwrites the name in place once it has been added. If progress kept a
                        // reference to the caller's text, question marks would show up on the
                        // screen.
                        name.assign(name.size(), '?');
                        continue;
                    }
                    each.WriteLine(line);
                    progress.Add(line);
                }
                // Lines may still be waiting in progress; without this the screens would be
                // compared too early.
                progress.Flush();
                const std::string where = std::to_string(w.left) + "," + std::to_string(w.top) + " before " +
                                          std::to_string(before) + " count " + std::to_string(count);
                for (int row = 1; row <= Screen::Height; ++row)
                    for (int column = 1; column <= Screen::Width; ++column) {
                        ASSERT_EQ(gathered.At(column, row).ch, each.At(column, row).ch) << where << " at " << column << "," << row;
                        ASSERT_EQ(gathered.ColourAt(column, row), each.ColourAt(column, row)) << where;
                    }
                EXPECT_EQ(gathered.CursorColumn(), each.CursorColumn()) << where;
                EXPECT_EQ(gathered.CursorRow(), each.CursorRow()) << where;
            }
}

// A file read from memory in pieces, counting what was handed out.
struct CountedFile {
    std::string data;
    std::size_t given = 0;
    // Static, so that it can serve as a plain callback for fopencookie. Once all data is handed
    // out n is 0, which the stream takes as the end of the file, in contrast to ReadThenFail.
    static ssize_t Read(void* cookie, char* buffer, size_t size) {
        auto* file = static_cast<CountedFile*>(cookie);
        std::size_t n = std::min(size, file->data.size() - file->given);
        std::memcpy(buffer, file->data.data() + file->given, n);
        file->given += n;
        return static_cast<ssize_t>(n);
    }
};

// A console without a transcript, as the terminal is, noting how much of the capture had been read
// when a port's progress line first showed.
class WatchingConsole : public ScriptedConsole {
public:
    explicit WatchingConsole(const CountedFile& file) : file_(file) { KeepTranscript(false); }
    // 0 means that the line has not been seen yet.
    std::size_t shownAfter = 0;

protected:
    void Changed() override {
        // Records the first sighting and leaves it alone afterwards. Testing shownAfter first also
        // saves searching the screen text on every later change.
        if (shownAfter == 0 && Text().find("New information for Port 2") != std::string::npos) shownAfter = file_.given;
    }

private:
    // A reference, because given grows while the import reads. The file must therefore outlive the
    // console.
    const CountedFile& file_;
};

// Gathered progress lines are shown as the file is read, not only at its end, even when too few
// come to fill a batch.
TEST(ProgressLines, FewLinesShowBeforeTheCaptureIsReadToItsEnd) {
    CountedFile capture;
    // The one port line comes first and is followed by filler up to at least 786,432 bytes, so the
    // import still has much to read after the port is found.
    capture.data = "   2 - 2520 100%    850 100% - 2380 100%\r\n";
    while (capture.data.size() < 3u << 18) capture.data += "The game says something of no interest here.\r\n";
    WatchingConsole con(capture);
    auto app = MakeApp(con);
    app->u.SectorCount = 5000;
    std::FILE* file = fopencookie(&capture, "r", cookie_io_functions_t{CountedFile::Read, nullptr, nullptr, nullptr});
    ASSERT_NE(file, nullptr);
    CaptureReader lines(file);
    con.SetWindow(41, 22, 80, 25);
    ImportLines(*app, lines);
    EXPECT_EQ(app->u.PortTable[2].Amount[1], -2520);
    // Above 0 proves that the line was shown at all; below the full size proves that it appeared
    // while part of the file had not yet been handed out.
    EXPECT_GT(con.shownAfter, 0u);
    EXPECT_LT(con.shownAfter, capture.data.size());
}

}  // namespace
}  // namespace corvane
