// The export files: both forms byte for byte against tests/data, the three ways of writing a file
// (new, overwritten, appended), the extension rule, and every way a file can fail to be written.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "exchange/export_file.h"
#include "export_fixture.h"
#include "file_size_limit.h"
#include "scratch_directory.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::ExpectedExport;

class ExportFiles : public ::testing::Test {
protected:
    void SetUp() override { testing::FillExportFixture(*u); }

    testing::ScratchDirectory scratch;
    std::unique_ptr<Universe> u = std::make_unique<Universe>();
};

TEST_F(ExportFiles, BothFormsMatchTheExpectedFilesByteForByte) {
    EXPECT_EQ(CimExportText(*u), ExpectedExport("export_small.cim"));
    std::vector<int> progress;
    EXPECT_EQ(VerboseReportText(*u, [&](int s) { progress.push_back(s); }), ExpectedExport("export_small.rpt"));
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// A universe of 10 000 sectors or more is written in the game's wide layout: the sector in as
// many columns as the sector count has digits, each warp in one more; the rest of a port line
// moves along with the sector.
TEST(ExportWideLayout, SectorsTakeTheColumnsOfTheUniverseSize) {
    auto u = std::make_unique<Universe>();
    struct Case {
        int sectorCount, farWarp;
        const char* warps;
        const char* port;
        const char* noPort;
        const char* unexplored;
    } cases[] = {
        {9999, 9999, "   2    1 9999    0    3", "   2 - 2520 100%    850 100% - 2380  50%", "   3      0", "Sector    3 has not been explored."},
        {10000, 9999, "    2     1  9999     0     3", "    2 - 2520 100%    850 100% - 2380  50%", "    3      0",
         "Sector     3 has not been explored."},
        {20000, 20000, "    2     1 20000     0     3", "    2 - 2520 100%    850 100% - 2380  50%", "    3      0",
         "Sector     3 has not been explored."},
    };
    for (const Case& c : cases) {
        u->SectorCount = static_cast<int16_t>(c.sectorCount);
        ClearUniverseTables(*u);
        u->WarpTable[2].Warp = {{1, static_cast<int16_t>(c.farWarp), 0, 3}};
        u->PortTable[2] = PortRecord{{{-2520, 850, -2380}}, {{100, 100, 50}}, 1};
        const std::string cim = CimExportText(*u);
        const std::string rpt = VerboseReportText(*u);
        SCOPED_TRACE(c.sectorCount);
        EXPECT_NE(cim.find(std::string("\r\n") + c.warps + "\r\n"), std::string::npos);
        EXPECT_NE(cim.find(std::string("\r\n") + c.port + "\r\n"), std::string::npos);
        EXPECT_NE(cim.find(std::string("\r\n") + c.noPort + "\r\n"), std::string::npos);
        EXPECT_NE(rpt.find(std::string("\r\n") + c.unexplored + "\r\n"), std::string::npos);
        const std::string last = std::to_string(c.sectorCount);
        EXPECT_NE(rpt.find("========================================================= Sector " +
                           std::string(c.sectorCount > 9999 ? 5 - last.size() : 0, ' ') + last + "\r\n"),
                  std::string::npos);
    }
}

TEST_F(ExportFiles, NewOverwrittenAndAppendedFiles) {
    const std::string cim = ExpectedExport("export_small.cim"), rpt = ExpectedExport("export_small.rpt");
    ASSERT_TRUE(WriteCimExport(*u, "new.cim", ExportMode::Replace));
    EXPECT_EQ(FileBytes("new.cim"), cim);

    // Overwriting a longer file leaves nothing of it behind.
    testing::WriteBytes("long.rpt", std::string(100000, 'x'));
    ASSERT_TRUE(WriteVerboseReport(*u, "long.rpt", ExportMode::Replace));
    EXPECT_EQ(FileBytes("long.rpt"), rpt);

    // Appending twice gives two warp sections and two port sections, after the old text.
    testing::WriteBytes("old.cim", "old text without a line end");
    ASSERT_TRUE(WriteCimExport(*u, "old.cim", ExportMode::Append));
    ASSERT_TRUE(WriteCimExport(*u, "old.cim", ExportMode::Append));
    EXPECT_EQ(FileBytes("old.cim"), "old text without a line end" + cim + cim);

    // Appending to a file that is not there yet creates it.
    ASSERT_TRUE(WriteVerboseReport(*u, "fresh.rpt", ExportMode::Append));
    EXPECT_EQ(FileBytes("fresh.rpt"), rpt);
}

TEST_F(ExportFiles, TheExtensionIsAddedOnlyToANameWithoutADot) {
    struct Case {
        const char* name;
        std::string_view extension;
        const char* expected;
    } cases[] = {
        {"game", CimExtension, "game.cim"},
        {"game", ReportExtension, "game.rpt"},
        {"game.txt", CimExtension, "game.txt"},
        {"game.", ReportExtension, "game."},
        {"out.d/game", CimExtension, "out.d/game"},      // a dot in a folder's name counts
        {"../game", ReportExtension, "../game"},
        {"exports/game", CimExtension, "exports/game.cim"},
        {"", CimExtension, ".cim"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithExportExtension(c.name, c.extension), c.expected) << c.name;
}

// A file that cannot be opened or created is told in one line, names the file and the reason,
// and leaves the database as it was.
TEST_F(ExportFiles, AFileThatCannotBeOpenedIsToldAndNothingChanges) {
    testing::WriteBytes("plain", "a file, not a folder");
    fs::create_directory("folder.cim");
    ASSERT_EQ(mkfifo("pipe.cim", 0600), 0);
    u->DirtyFlag = 0;
    const std::vector<uint8_t> before = EncodeDataFile(*u);

    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {"missing/x.cim", "No such file or directory"},
        {"plain/x.cim", "Not a directory"},
        {"folder.cim", "Is a directory"},
        {"pipe.cim", "No such device or address"},   // a pipe nobody reads: refused, not waited on
    };
    for (const Case& c : cases) {
        for (ExportMode mode : {ExportMode::Replace, ExportMode::Append}) {
            int progressCalls = 0;
            Status cim = WriteCimExport(*u, c.path, mode);
            Status rpt = WriteVerboseReport(*u, c.path, mode, [&](int) { ++progressCalls; });
            const std::string expected = "The export file " + c.path + " cannot be opened: " + c.reason + ".";
            EXPECT_EQ(cim.message(), expected);
            EXPECT_EQ(rpt.message(), expected);
            EXPECT_FALSE(cim.ok() || rpt.ok());
            EXPECT_EQ(progressCalls, 0) << "the report is not made for a file that cannot be opened";
        }
    }
    EXPECT_FALSE(fs::exists("missing"));
    EXPECT_EQ(FileBytes("plain"), "a file, not a folder");
    EXPECT_EQ(EncodeDataFile(*u), before);
    EXPECT_EQ(u->DirtyFlag, 0);
}

// Permissions do not bind the superuser; sysfs refuses a new file to everyone (as denied, or
// as read-only where it is mounted so).
TEST_F(ExportFiles, AFolderThatCannotBeWrittenIsTold) {
    std::string folder = "locked", reason = "Permission denied";
    if (geteuid() == 0) {
        folder = "/sys";
        const int probe = ::open("/sys/corvane-probe", O_WRONLY | O_CREAT, 0600);
        if (probe >= 0) {
            ::close(probe);
            ::unlink("/sys/corvane-probe");
        }
        if (probe >= 0 || (errno != EACCES && errno != EROFS)) GTEST_SKIP() << "no folder the superuser cannot write to";
        reason = std::strerror(errno);
    } else {
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::vector<uint8_t> before = EncodeDataFile(*u);
    for (ExportMode mode : {ExportMode::Replace, ExportMode::Append}) {
        EXPECT_EQ(WriteCimExport(*u, folder + "/x.cim", mode).message(),
                  "The export file " + folder + "/x.cim cannot be opened: " + reason + ".");
        EXPECT_EQ(WriteVerboseReport(*u, folder + "/x.rpt", mode).message(),
                  "The export file " + folder + "/x.rpt cannot be opened: " + reason + ".");
    }
    EXPECT_FALSE(fs::exists(folder + "/x.cim") || fs::exists(folder + "/x.rpt"));
    EXPECT_EQ(EncodeDataFile(*u), before);
}

// A write that fails part-way never leaves a short file that looks like an export: a new file is
// removed, an appended one is cut back to its old contents.
TEST_F(ExportFiles, AWriteThatFailsPartWayLeavesNoShortFile) {
    testing::WriteBytes("old.rpt", "old report\r\n");
    u->SectorCount = 5000;   // a report of some 2 MB
    for (int s = 11; s <= 5000; ++s) testing::SetWarps(*u, s, {s - 1});
    const std::vector<uint8_t> before = EncodeDataFile(*u);

    Status created = Status::Ok(), appended = Status::Ok();
    {
        testing::FileSizeLimit limit(65536);
        created = WriteVerboseReport(*u, "new.rpt", ExportMode::Replace);
        appended = WriteVerboseReport(*u, "old.rpt", ExportMode::Append);
    }

    EXPECT_EQ(created.message(), "Writing the export file new.rpt failed: File too large.");
    EXPECT_EQ(appended.message(), "Writing the export file old.rpt failed: File too large.");
    EXPECT_FALSE(fs::exists("new.rpt"));
    EXPECT_EQ(FileBytes("old.rpt"), "old report\r\n");
    EXPECT_EQ(EncodeDataFile(*u), before);

    // A device that is always full is told as well (there is no file to take back).
    if (fs::exists("/dev/full")) {
        EXPECT_EQ(WriteCimExport(*u, "/dev/full", ExportMode::Replace).message(),
                  "Writing the export file /dev/full failed: No space left on device.");
    }
}

}  // namespace
}  // namespace corvane
