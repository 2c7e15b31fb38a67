#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <sstream>

#include "cli/command_line.h"
#include "cli/scripted.h"
#include "console_harness.h"
#include "core/data_file.h"
#include "exchange/export_file.h"
#include "home/data_file_screen.h"
#include "home/main_menu.h"
#include "large_capture.h"
#include "memory_file_system.h"
#include "recorded_import_events.h"
#include "scoped_environment.h"
#include "store/recovery.h"
#include "store/workspace.h"

namespace corvane {
namespace {

using testing::EmptyLargeFile;
using testing::LinesRead;
using testing::MemoryFileSystem;
using testing::RecordedImportEvents;
using testing::SectorLines;
using testing::SetWarps;

// A line with texts at given columns (from 1), blanks between.
std::string At(std::initializer_list<std::pair<int, std::string_view>> fields) {
    std::string line;
    for (const auto& [column, text] : fields) {
        line.resize(static_cast<std::size_t>(column - 1), ' ');
        line += text;
    }
    return line;
}

// A universe of 30 sectors in a ring 1 > 2 > 20 > 1, with the Stargate in 20: one lane, Sol to SGA.
std::vector<uint8_t> RingFile() {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 30;
    u->FileTitle = "Ring";
    SetWarps(*u, 1, {2});
    SetWarps(*u, 2, {20});
    SetWarps(*u, 20, {1});
    u->PortTable[20].PortClass = StargateClass;
    return EncodeDataFile(*u);
}

struct WorkspaceFixture : ::testing::Test {
    void SetUp() override {
        files.Put("game.crv", RingFile());
        ASSERT_TRUE(ws->Open("game.crv"));
    }
    // Something to lose: a change that only the saved file or the recovery file would keep.
    void Change() {
        ws->u.SectorStatusTable[7].Fighters = 1234;
        ws->MarkChanged();
    }
    std::unique_ptr<Universe> Decoded(const std::string& path) {
        auto u = std::make_unique<Universe>();
        const std::string bytes = files.Contents(path).value();
        EXPECT_TRUE(DecodeDataFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), *u));
        return u;
    }
    MemoryFileSystem files;
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>(files);
};

TEST_F(WorkspaceFixture, OpeningRebuildsWhatAFileNeverHolds) {
    EXPECT_EQ(ws->u.FileName, "game.crv");
    EXPECT_EQ(ws->u.BigPorts.SgaSector, 20);
    EXPECT_EQ(ws->u.BigPorts.SolSector, 1);
    // Every warp of the ring is one way: back doors, found and not read.
    int backDoors = 0;
    for (int k = 1; k <= MaxBackDoors; ++k) backDoors += ws->u.BackDoorList[k].FromSector != 0;
    EXPECT_GT(backDoors, 0);
    EXPECT_FALSE(ws->HasUnsavedWork());

    ws->SetCurrentSector(2);
    EXPECT_EQ(ws->u.CurrentSector, 2);
    EXPECT_EQ(ws->search.DistanceTable[20], 1);
    EXPECT_EQ(ws->search.DistanceTable[1], 2);
}

// A port line and a planet scan of one planet.
std::string PortAndPlanetCapture() {
    return "   2 - 2520 100%    850 100% - 2380 100%\r\n"
           "                        Corporate Planet Scan \r\n"
           "---\r\n" +
           At({{3, "   5"}, {10, "Terra"}, {48, "M"}, {77, "3"}}) + "\r\n" + At({{10, "250T"}}) +
           "\r\nCommand [TL=00:00:00]:[1] (?=Help)? :\r\n";
}

TEST_F(WorkspaceFixture, OneImportTellsItsStepsItemsAndLanesInOrder) {
    const std::string capture = PortAndPlanetCapture();
    CaptureReader lines(capture);
    RecordedImportEvents events;
    const ImportCounts counts = ws->Import(lines, events);
    const std::vector<std::string> expected = {
        "step Negating Enemy Status",
        "step Negating Fighter Status",
        "step Negating Armid Status",
        "step Negating Limpet Status",
        "port 2",
        "planet Terra",
        "step Determining Enemy Locations",
        "step Classifying Ports",
        "step Locating Back Doors",
        "step Re-plotting Major Space Lanes",
        "lane MSL :  SGA <> Sol",
    };
    EXPECT_EQ(events.events, expected);
    EXPECT_EQ(counts.ports, 1);
    EXPECT_EQ(counts.planets, 1);
    // The derived data follows what was read: the port's class, the lane both ways.
    EXPECT_NE(ws->u.PortTable[2].PortClass, 0);
    EXPECT_EQ(ws->u.SpaceLaneTable[1][1], 20);
    EXPECT_EQ(ws->u.SpaceLaneTable[1][2], 1);
    EXPECT_EQ(ws->u.SpaceLaneTable[2][1], 1);
    EXPECT_EQ(ws->u.SpaceLaneTable[2][3], 20);
}

// Events that watch no items: told every step and lane but no item, and the import stores what
// a watched one stores.
class ItemsUnwatched final : public ImportEvents {
public:
    void Step(ImportStep step) override { told.push_back("step " + std::string(ImportStepLine(step))); }
    void NewInformation(const ImportItem&) override { told.push_back("item"); }
    bool WatchesItems() const override { return false; }
    void LaneTraced(SpaceLane lane) override { told.push_back("lane " + std::string(SpaceLaneLine(lane))); }
    void ReadFailed(const Status&) override {}

    std::vector<std::string> told;
};

TEST_F(WorkspaceFixture, EventsThatWatchNoItemsAreToldNoneAndTheSameIsStored) {
    const std::string capture = PortAndPlanetCapture();
    CaptureReader watchedLines(capture);
    RecordedImportEvents watched;
    auto other = std::make_unique<Workspace>(files);
    ASSERT_TRUE(other->Open("game.crv"));
    const ImportCounts watchedCounts = other->Import(watchedLines, watched);

    CaptureReader lines(capture);
    ItemsUnwatched unwatched;
    const ImportCounts counts = ws->Import(lines, unwatched);
    std::vector<std::string> expected = watched.events;
    std::erase_if(expected, [](const std::string& e) { return e.starts_with("port ") || e.starts_with("planet "); });
    EXPECT_EQ(unwatched.told, expected);
    EXPECT_EQ(counts.ports, watchedCounts.ports);
    EXPECT_EQ(counts.planets, watchedCounts.planets);
    EXPECT_EQ(ws->u.PortTable[2], other->u.PortTable[2]);
    EXPECT_EQ(ws->u.PlanetTable[1].Name, "Terra");
    EXPECT_EQ(ws->u.PlanetTable[1], other->u.PlanetTable[1]);
}

TEST_F(WorkspaceFixture, AReadFailureIsToldAndTheImportFinishesOnWhatWasRead) {
    const std::string text = "   8    9\r\n   9   10\r\n";
    files.Put("live.cap", text);
    files.readsFailAfter["live.cap"] = text.size();
    std::unique_ptr<CaptureReader> lines;
    ASSERT_TRUE(CaptureReader::Open("live.cap", lines, {}, files));
    RecordedImportEvents events;
    ws->Import(*lines, events);
    ASSERT_GE(events.events.size(), 5u);
    EXPECT_EQ(events.events[4], "read failed: Input/output error");
    EXPECT_EQ(events.events[5], "step Determining Enemy Locations");
    EXPECT_EQ(ws->u.WarpTable[9].Warp[1], 10);
}

TEST_F(WorkspaceFixture, ACaptureThatFailsAtOnceIsNotOpened) {
    files.Put("bad.cap", "   8    9\r\n");
    files.readsFailAfter["bad.cap"] = 0;
    std::unique_ptr<CaptureReader> lines;
    Status opened = CaptureReader::Open("bad.cap", lines, {}, files);
    EXPECT_TRUE(opened.IsIoError());
    EXPECT_EQ(opened.message(), "Cannot read bad.cap: Input/output error.");
    EXPECT_EQ(lines, nullptr);
}

struct Fault {
    const char* name;
    bool MemoryFileSystem::*fault;
    std::string reason;
};
const Fault Faults[] = {
    {"full disk", &MemoryFileSystem::diskFull, "No space left on device"},
    {"failed rename", &MemoryFileSystem::renameFails, "Device or resource busy"},
    {"failed flush to disk", &MemoryFileSystem::fsyncFails, "Input/output error"},
};

TEST_F(WorkspaceFixture, AFailedSaveLosesNothingAndStillWarns) {
    const std::string before = files.Contents("game.crv").value();
    Change();
    for (const Fault& f : Faults) {
        files.*f.fault = true;
        Status saved = ws->Save();
        files.*f.fault = false;
        EXPECT_TRUE(saved.IsIoError()) << f.name;
        EXPECT_EQ(saved.message(), "Could not save game.crv: " + f.reason + ".") << f.name;
        EXPECT_EQ(files.Contents("game.crv"), before) << f.name;
        EXPECT_TRUE(ws->HasUnsavedWork()) << f.name;
        EXPECT_EQ(ws->u.SectorStatusTable[7].Fighters, 1234) << f.name;
    }
    ASSERT_TRUE(ws->Save());
    EXPECT_FALSE(ws->HasUnsavedWork());
    EXPECT_EQ(Decoded("game.crv")->SectorStatusTable[7].Fighters, 1234);
}

TEST_F(WorkspaceFixture, AFailedRecoveryFileLosesNothing) {
    EXPECT_EQ(ws->KeepUnsavedWork(), std::nullopt);   // nothing unsaved: nothing written
    EXPECT_FALSE(files.Exists("game.crv.save"));
    const std::string before = files.Contents("game.crv").value();
    Change();
    for (const Fault& f : Faults) {
        files.*f.fault = true;
        const std::optional<Status> kept = ws->KeepUnsavedWork();
        files.*f.fault = false;
        ASSERT_TRUE(kept.has_value()) << f.name;
        EXPECT_EQ(kept->message(), "Could not save game.crv.save: " + f.reason + ".") << f.name;
        EXPECT_FALSE(files.Exists("game.crv.save")) << f.name;
        EXPECT_EQ(files.Contents("game.crv"), before) << f.name;
        EXPECT_TRUE(ws->HasUnsavedWork()) << f.name;
    }
    const std::optional<Status> kept = ws->KeepUnsavedWork();
    ASSERT_TRUE(kept.has_value() && kept->ok());
    EXPECT_EQ(Decoded("game.crv.save")->SectorStatusTable[7].Fighters, 1234);
    EXPECT_EQ(files.Contents("game.crv"), before);

    // Offered when the file is next opened, and counted as unsaved once taken.
    auto next = std::make_unique<Workspace>(files);
    next->u.FileName = "game.crv";
    ASSERT_TRUE(next->RecoveryFileIsNewer());
    ASSERT_TRUE(next->ReadRecoveryFile());
    EXPECT_EQ(next->u.SectorStatusTable[7].Fighters, 1234);
    EXPECT_TRUE(next->HasUnsavedWork());
}

// A read-only folder takes no recovery file: the work goes to the state folder, then to the
// temporary one, and the next opening offers it from there and removes it once the work is filed.
TEST_F(WorkspaceFixture, ARecoveryFileTheFolderCannotTakeGoesToTheStateFolder) {
    testing::ScopedVariable state("XDG_STATE_HOME", "/state"), temp("TMPDIR", "/scratch");
    Change();
    files.readOnlyFolders = {"."};
    const std::vector<RecoveryPlace> places = RecoveryPlaces("game.crv");
    ASSERT_EQ(places.size(), 3u);
    const struct {
        const char* name;
        bool stateFails;
        const RecoveryPlace& place;
    } cases[] = {{"state folder", false, places[1]}, {"temporary folder", true, places[2]}};
    for (const auto& c : cases) {
        if (c.stateFails) files.folderFails = {places[1].folder};
        std::string keptIn;
        const std::optional<Status> kept = ws->KeepUnsavedWork(&keptIn);
        ASSERT_TRUE(kept && kept->ok()) << c.name;
        EXPECT_EQ(keptIn, c.place.file) << c.name;
        EXPECT_EQ(files.folders[c.place.folder], 0700) << c.name;
        EXPECT_FALSE(files.Exists("game.crv.save")) << c.name;

        auto next = std::make_unique<Workspace>(files);
        next->u.FileName = "game.crv";
        ASSERT_TRUE(next->RecoveryFileIsNewer()) << c.name;
        EXPECT_EQ(next->RecoveryFile(), c.place.file) << c.name;
        ASSERT_TRUE(next->ReadRecoveryFile()) << c.name;
        EXPECT_EQ(next->u.SectorStatusTable[7].Fighters, 1234) << c.name;
        files.readOnlyFolders.clear();
        ASSERT_TRUE(next->Save()) << c.name;
        EXPECT_FALSE(files.Exists(c.place.file)) << c.name;
        EXPECT_EQ(Decoded("game.crv")->SectorStatusTable[7].Fighters, 1234) << c.name;
        files.readOnlyFolders = {"."};
    }
    EXPECT_EQ(places[1].folder, "/state/corvane");
    EXPECT_EQ(places[2].folder, "/scratch/corvane-" + std::to_string(::geteuid()));
}

// Exports are written in place (they may go to a pipe), so no rename can fail them; a full disk or
// a failed flush takes the write back and leaves what the file held.
TEST_F(WorkspaceFixture, AFailedExportLeavesNoShortFile) {
    files.Put("old.cim", std::string("kept\r\n"));
    for (const Fault& f : Faults) {
        files.*f.fault = true;
        Status appended = WriteCimExport(ws->u, "old.cim", ExportMode::Append, files);
        Status created = WriteVerboseReport(ws->u, "new.rpt", ExportMode::Replace, {}, files);
        files.*f.fault = false;
        if (f.fault == &MemoryFileSystem::renameFails) {
            EXPECT_TRUE(appended && created) << f.name;
            files.Put("old.cim", std::string("kept\r\n"));
            files.Remove("new.rpt");
            continue;
        }
        EXPECT_EQ(appended.message(), "Writing the export file old.cim failed: " + f.reason + ".") << f.name;
        EXPECT_EQ(created.message(), "Writing the export file new.rpt failed: " + f.reason + ".") << f.name;
        EXPECT_EQ(files.Contents("old.cim"), "kept\r\n") << f.name;
        EXPECT_FALSE(files.Exists("new.rpt")) << f.name;
    }
    ASSERT_TRUE(WriteCimExport(ws->u, "old.cim", ExportMode::Append, files));
    EXPECT_EQ(files.Contents("old.cim"), "kept\r\n" + CimExportText(ws->u));
}

TEST_F(WorkspaceFixture, AFileThatCannotBeReadIsRefusedWhole) {
    files.Put("other.crv", RingFile());
    files.readsFailAfter["other.crv"] = 0;
    Status opened = ws->Open("other.crv");
    EXPECT_EQ(opened.message(), "File other.crv could not be read: Input/output error.");
    EXPECT_EQ(ws->u.FileName, "game.crv");
    EXPECT_EQ(ws->Open("none.crv").message(), "File none.crv was not found.");
}

// The main menu's F through the same files: the message until ENTER, and Q still asks.
TEST(WorkspaceScreens, FileDataReportsAFullDiskAndQuittingStillWarns) {
    MemoryFileSystem files;
    files.Put("game.crv", RingFile());
    ScriptedConsole console("F\rQy");
    auto app = MakeApp(console, files);
    ASSERT_TRUE(app->ws.Open("game.crv"));
    app->ws.SetCurrentSector(1);
    app->ws.MarkChanged();
    files.diskFull = true;
    MainMenu(*app);
    EXPECT_TRUE(console.ScriptDone());
    const std::string& shown = console.Transcript();
    EXPECT_NE(shown.find("Could not save game.crv: No space left on device.\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Changed have been made, are you sure?"), std::string::npos) << shown;
    const std::vector<uint8_t> ring = RingFile();
    EXPECT_EQ(files.Contents("game.crv"), std::string(ring.begin(), ring.end()));
}

// A save the folder refuses (read-only: no temporary file can be made beside the data file) asks
// for another name, until one takes the universe or the answer is blank; once saved there, the
// universe is named after the new file and nothing is unsaved.
TEST(WorkspaceScreens, AFailedSaveOffersAnotherName) {
    const std::string refused = "Could not save game.crv: Permission denied.\n"
                                "Enter another name to save it under, blank for none:  ";
    const std::string saved = "Saved in games/other.crv; the universe is named after it now.\n"
                              "Press [ENTER] to continue...";
    struct Case {
        const char* name;
        const char* keys;
        std::string dialog;
        const char* fileName;   // the universe's name afterwards
    };
    const Case cases[] = {
        {"another name", "Fgames/other\r\rQ", refused + "games/other\n" + saved, "games/other.crv"},
        {"a file that is there, kept", "Fgames/old\rngames/other\r\rQ",
         refused + "games/old\nFile games/old.crv already exists.  Replace it?  \n"
                   "Enter another name to save it under, blank for none:  games/other\n" + saved,
         "games/other.crv"},
        {"another refused folder", "Fro/x\rgames/other\r\rQ",
         refused + "ro/x\nCould not save ro/x.crv: Permission denied.\n"
                   "Enter another name to save it under, blank for none:  games/other\n" + saved,
         "games/other.crv"},
        {"blank", "F\rQy", refused + "\n", "game.crv"},
    };
    for (const Case& c : cases) {
        MemoryFileSystem files;
        files.Put("game.crv", RingFile());
        files.Put("games/old.crv", std::string("old"));
        files.readOnlyFolders = {".", "ro"};
        ScriptedConsole console(c.keys);
        auto app = MakeApp(console, files);
        ASSERT_TRUE(app->ws.Open("game.crv"));
        app->ws.SetCurrentSector(1);
        app->u.SectorStatusTable[7].Fighters = 1234;
        app->ws.MarkChanged();
        MainMenu(*app);
        EXPECT_TRUE(console.ScriptDone()) << c.name;
        EXPECT_NE(console.Transcript().find(c.dialog), std::string::npos) << c.name << "\n" << console.Transcript();
        EXPECT_EQ(app->u.FileName, c.fileName) << c.name;
        EXPECT_EQ(files.Contents("games/old.crv"), "old") << c.name;
        const std::vector<uint8_t> ring = RingFile();
        EXPECT_EQ(files.Contents("game.crv"), std::string(ring.begin(), ring.end())) << c.name;
        if (std::string(c.fileName) == "game.crv") {
            EXPECT_TRUE(app->ws.HasUnsavedWork()) << c.name;
            continue;
        }
        EXPECT_FALSE(app->ws.HasUnsavedWork()) << c.name;
        auto u = std::make_unique<Universe>();
        const std::string bytes = files.Contents(c.fileName).value();
        ASSERT_TRUE(DecodeDataFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), *u)) << c.name;
        EXPECT_EQ(u->SectorStatusTable[7].Fighters, 1234) << c.name;
    }
}

// The offer names the recovery file where it lies, away from the data file too.
TEST(WorkspaceScreens, TheOfferNamesARecoveryFileInTheStateFolder) {
    testing::ScopedVariable state("XDG_STATE_HOME", "/state");
    MemoryFileSystem files;
    files.Put("game.crv", RingFile());
    Workspace ended(files);
    ASSERT_TRUE(ended.Open("game.crv"));
    ended.u.FileTitle = "kept";
    ended.MarkChanged();
    files.readOnlyFolders = {"."};
    ASSERT_TRUE(ended.KeepUnsavedWork().value());
    const std::string kept = RecoveryPlaces("game.crv")[1].file;
    ScriptedConsole console("y");
    auto app = MakeApp(console, files);
    app->u.FileName = "game.crv";
    OpenDataFile(*app);
    EXPECT_EQ(console.Transcript(), kept + " holds changes to game.crv that were not saved.\nOpen " + kept +
                                        " instead? (Y/N)  y\n");
    EXPECT_EQ(app->u.FileTitle, "kept");
    EXPECT_TRUE(app->ws.HasUnsavedWork());
}

// corvane import and export on the same files: a failed save or export says why on one line and
// leaves the files as they were; a capture whose reading fails saves nothing.
TEST_F(WorkspaceFixture, TheScriptedCommandsLoseNothingOnAFault) {
    files.Put("cim.cap", std::string("   2    3\r\n   3 - 2520 100%    850 100% - 2380 100%\r\n"));
    const std::string before = files.Contents("game.crv").value();
    for (const Fault& f : Faults) {
        files.*f.fault = true;
        std::ostringstream out, err;
        EXPECT_EQ(ScriptedImport("game", {"cim.cap"}, out, err, files), ExitFailure) << f.name;
        std::ostringstream exportErr;
        const bool exported = ScriptedExport("cim", "game", "out.cim", exportErr, files) == ExitOk;
        files.*f.fault = false;
        EXPECT_EQ(out.str(), "cim.cap: 1 sectors, 1 ports, 0 deployments, 0 planets read\n") << f.name;
        EXPECT_EQ(err.str(), "corvane: Could not save game.crv: " + f.reason + ".\n") << f.name;
        EXPECT_EQ(files.Contents("game.crv"), before) << f.name;
        if (f.fault == &MemoryFileSystem::renameFails) {
            EXPECT_TRUE(exported) << f.name;   // written in place: no rename to fail
            files.Remove("out.cim");
        } else {
            EXPECT_EQ(exportErr.str(), "corvane: Writing the export file out.cim failed: " + f.reason + ".\n") << f.name;
            EXPECT_FALSE(files.Exists("out.cim")) << f.name;
        }
    }
    files.readsFailAfter["cim.cap"] = 11;   // the first line, then a failing read
    std::ostringstream out, err;
    EXPECT_EQ(ScriptedImport("game", {"cim.cap"}, out, err, files), ExitFailure);
    EXPECT_EQ(err.str(), "corvane: cim.cap: read error: Input/output error.\ncorvane: nothing was saved.\n");
    EXPECT_EQ(files.Contents("game.crv"), before);
}

// The reading ends itself once asked to stop, at a block of the capture.
class StoppedImportEvents final : public ImportEvents {
public:
    void Step(ImportStep) override {}
    void NewInformation(const ImportItem&) override {}
    bool WatchesItems() const override { return false; }
    void LaneTraced(SpaceLane) override {}
    void ReadFailed(const Status&) override {}
    bool StopRequested() override { return true; }
};

// Ended from outside in the middle of an import, the work kept is what a whole import of the part
// read would give: every port read has its class, the lanes run along the warps read, and the
// recovery file's note names the capture, for the offer at the next opening.
TEST(CutShortImport, KeepsWhatAWholeImportOfThePartReadWouldGive) {
    MemoryFileSystem files;
    files.Put("game.crv", EmptyLargeFile());
    files.Put("big.cap", SectorLines(1, MaxSectors));
    auto ws = std::make_unique<Workspace>(files);
    ASSERT_TRUE(ws->Open("game.crv"));
    std::unique_ptr<CaptureReader> lines;
    ASSERT_TRUE(CaptureReader::Open("big.cap", lines, {}, files));
    StoppedImportEvents stopped;
    const ImportCounts counts = ws->Import(*lines, stopped, "big.cap");
    EXPECT_TRUE(counts.cutShort);
    EXPECT_EQ(ws->ImportCutShort(), "big.cap");
    // Stopped at a line of the second block: the first held thousands of sectors, not all.
    const int read = counts.sectors;
    ASSERT_GT(read, 1000);
    ASSERT_LT(read, MaxSectors);
    ASSERT_TRUE(counts.ports == read || counts.ports == read - 1) << counts.ports;
    for (int s = 1; s <= counts.ports; ++s) ASSERT_NE(ws->u.PortTable[s].PortClass, 0) << s;
    EXPECT_EQ(ws->u.PortTable[counts.ports + 1].PortClass, 0);
    EXPECT_EQ(ws->u.SpaceLaneTable[1][1], 20);

    ws->MarkChanged();
    std::string keptIn;
    const std::optional<Status> kept = ws->KeepUnsavedWork(&keptIn);
    ASSERT_TRUE(kept && kept->ok());
    EXPECT_EQ(keptIn, "game.crv.save");

    // The same part of the capture, read whole by an import of its own: the same file to the byte.
    auto whole = std::make_unique<Workspace>(files);
    ASSERT_TRUE(whole->Open("game.crv"));
    const std::string part = LinesRead(read, counts.ports);
    CaptureReader partLines(part);
    RecordedImportEvents events;
    EXPECT_FALSE(whole->Import(partLines, events, "part.cap").cutShort);
    const std::vector<uint8_t> expected = EncodeDataFile(whole->u);
    EXPECT_EQ(files.Contents("game.crv.save"), std::string(expected.begin(), expected.end()));

    auto next = std::make_unique<Workspace>(files);
    next->u.FileName = "game.crv";
    ASSERT_TRUE(next->RecoveryFileIsNewer());
    EXPECT_EQ(next->RecoveryFile(), "game.crv.save");
    EXPECT_EQ(next->CutShortImport(), "big.cap");

    // Work kept later between two commands tells of no import.
    ASSERT_TRUE(next->ReadRecoveryFile());
    ASSERT_TRUE(next->KeepUnsavedWork().value());
    EXPECT_EQ(next->CutShortImport(), "");
    ASSERT_TRUE(next->DeleteRecoveryFile());
    EXPECT_FALSE(files.Exists("game.crv.save"));
}

TEST(StatusMessage, JoinsSubjectAndReasonInOnePlace) {
    struct Case {
        Status status;
        std::string message;
    } cases[] = {
        {Status::IoError("Permission denied").About("Could not save game.crv"), "Could not save game.crv: Permission denied."},
        {Status::Corrupt("its header gives 0 sectors").About("File a.crv is not a Corvane data file"),
         "File a.crv is not a Corvane data file (its header gives 0 sectors)."},
        {Status::NotAFile("Invalid argument").Only("/dev/zero is not a regular file"), "/dev/zero is not a regular file."},
        {Status::NotFound("File not found."), "File not found."},
        {Status::Cancelled(), ""},
        {Status::Ok().About("Could not save game.crv"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status.message(), c.message) << c.message;
    EXPECT_TRUE(Status::Ok().About("anything").ok());
    EXPECT_FALSE(Status::Cancelled().ok());
    EXPECT_EQ(Status::IoError("Input/output error").About("Cannot read x").reason(), "Input/output error");
}

}  // namespace
}  // namespace corvane
