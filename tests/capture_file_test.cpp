// A capture read from a file on disk, long enough that its blocks after the first are taken in
// place from a mapping of it: it reads as the same text in memory does, to its end also when it
// grows meanwhile, and when it gets shorter it ends at the cut with a failed read, nothing of the
// cut line or of what the file lost taken for a line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generator/capture_writer.h"
#include "generator/game_model.h"
#include "import/capture_reader.h"
#include "import/import_events.h"
#include "scratch_directory.h"
#include "store/workspace.h"

namespace corvane {
namespace {

using testing::ScratchDirectory;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

constexpr std::size_t Block = std::size_t{1} << 18;   // the size the reader reads in
constexpr std::size_t Page = 4096;                    // the smallest page size of the machines we know

Lines ReadText(std::string_view text) {
    CaptureReader reader(text);
    Lines lines;
    while (!reader.Ended()) {
        reader.Next();
        lines.emplace_back(reader.Line());
    }
    return lines;
}

struct FileRead {
    Lines lines;
    Status status = Status::Ok();
};

// Reads the file as the import does; atFirstBlock runs when the block after the first is taken.
// Each line must stay the current one through the next test for the end.
FileRead ReadFile(const std::string& path, const std::function<void()>& atFirstBlock = {}) {
    FileRead read;
    std::unique_ptr<CaptureReader> reader;
    read.status = CaptureReader::Open(path, reader);
    if (!read.status) return read;
    bool first = true;
    reader->OnEachBlock([&] {
        if (first && atFirstBlock) atFirstBlock();
        first = false;
    });
    while (!reader->Ended()) {
        reader->Next();
        read.lines.emplace_back(reader->Line());
        reader->Ended();
        if (reader->Line() != read.lines.back()) read.lines.back() += " (changed by the next block)";
    }
    read.status = reader->ReadStatus();
    return read;
}

// A whole game's capture, repeated to at least size bytes and cut there.
std::string GameText(bool ansi, std::size_t size) {
    static const std::string plain = generator::WriteCapture(generator::GenerateGame(2000, 5), {});
    static const std::string coloured = generator::WriteCapture(generator::GenerateGame(2000, 5), {.ansi = true});
    std::string text;
    while (text.size() < size) text += ansi ? coloured : plain;
    return text.substr(0, size);
}

void Truncate(const std::string& path, std::size_t size) {
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
}

TEST(CaptureFile, ReadsAsTheSameTextInMemoryWhateverItsLength) {
    ScratchDirectory dir;
    const std::string path = (dir.Path() / "game.cap").string();
    // Around the lengths where the mapping's last whole block ends: the slack past a line, a
    // length that is a whole number of pages and of blocks, with a half line or a line end last.
    struct Case {
        std::size_t size;
        bool lineEndLast;
    } cases[] = {{0, false},
                 {Block + 100, false},
                 {2 * Block + CaptureReader::LineSlack - 1, false},
                 {2 * Block + CaptureReader::LineSlack, false},
                 {3 * Block, false},
                 {3 * Block, true},
                 {3 * Block + 1, false},
                 {3 * Block + Page, true},
                 {5 * Block - 1, false}};
    for (bool ansi : {false, true}) {
        for (const Case& c : cases) {
            std::string text = GameText(ansi, c.size);
            if (c.lineEndLast) text.back() = '\n';
            WriteBytes(path, text);
            const FileRead read = ReadFile(path);
            EXPECT_TRUE(read.status) << read.status.message();
            ASSERT_TRUE(read.lines == ReadText(text)) << "size " << c.size << (ansi ? " coloured" : " plain");
        }
    }
}

TEST(CaptureFile, WhatIsAppendedWhileItIsReadIsRead) {
    ScratchDirectory dir;
    const std::string path = (dir.Path() / "live.cap").string();
    for (std::size_t grown : {std::size_t{30}, 2 * Block + 7}) {
        const std::string first = GameText(false, 3 * Block + 100), more = GameText(true, grown);
        WriteBytes(path, first);
        const FileRead read = ReadFile(path, [&] {
            std::FILE* file = std::fopen(path.c_str(), "ab");
            ASSERT_NE(file, nullptr);
            std::fwrite(more.data(), 1, more.size(), file);
            std::fclose(file);
        });
        EXPECT_TRUE(read.status) << read.status.message();
        EXPECT_TRUE(read.lines == ReadText(first + more)) << grown;
    }
}

// The lines of text that end before at: what a capture cut there holds whole.
Lines LinesEndedBefore(const std::string& text, std::size_t at) {
    const std::size_t lastEnd = text.find_last_of("\r\n", at - 1);
    return ReadText(std::string_view(text).substr(0, lastEnd == std::string::npos ? 0 : lastEnd + 1));
}

TEST(CaptureFile, ACaptureCutWhileItIsReadEndsAtTheCut) {
    ScratchDirectory dir;
    const std::string path = (dir.Path() / "cut.cap").string();
    const std::string text = GameText(false, 4 * Block + 100);
    const std::size_t midLine = text.find('\n', Block + 3000) - 3;
    // The cut in the block just taken, inside a page or at a page's start, at the start of the
    // block, in the last page of the mapping's blocks (whose lost bytes read as zeros without a
    // fault), and in the bytes after them, which are read from the file: the capture ends at the
    // last line end before the cut or before those bytes.
    struct Case {
        std::size_t cut, wholeBefore;
    } cases[] = {{midLine, midLine},
                 {Block + 2 * Page, Block + 2 * Page},
                 {Block, Block},
                 {4 * Block - 10, 4 * Block - 10},
                 {4 * Block + 50, 4 * Block}};
    for (const Case& c : cases) {
        WriteBytes(path, text);
        const FileRead read = ReadFile(path, [&] { Truncate(path, c.cut); });
        EXPECT_TRUE(read.status.IsIoError()) << c.cut;
        EXPECT_EQ(read.status.reason(), "The capture got shorter while it was read") << c.cut;
        Lines expected = LinesEndedBefore(text, c.wholeBefore);
        expected.emplace_back();   // the capture ends on an empty line where the cut one was
        ASSERT_TRUE(read.lines == expected) << "cut at " << c.cut << ": " << read.lines.size() << " lines, not "
                                            << expected.size();
    }
}

// Cuts the capture at the first block read after the first one, and records the failed read.
class CuttingEvents final : public ImportEvents {
public:
    CuttingEvents(std::string path, std::size_t at) : path_(std::move(path)), at_(at) {}
    void Step(ImportStep) override {}
    void NewInformation(const ImportItem&) override {}
    void LaneTraced(SpaceLane) override {}
    void ReadFailed(const Status& failure) override { failures.push_back(failure.reason()); }
    void BlockRead() override {
        if (!cut) Truncate(path_, at_);
        cut = true;
    }

    std::vector<std::string> failures;
    bool cut = false;

private:
    std::string path_;
    std::size_t at_;
};

// A warp line cut short is a warp line of fewer warps; it is not stored.
TEST(CaptureFile, AnImportOfACaptureCutWhileItIsReadStoresNothingOfTheCutLine) {
    ScratchDirectory dir;
    const std::string path = (dir.Path() / "cut.cap").string();
    std::string text;
    while (text.size() < Block + 5000) text += "The game says something of no interest here.\r\n";
    text += "   5    6\r\n";
    const std::size_t cut = text.size() + 12;
    text += "   7    8   19\r\n";
    while (text.size() < 3 * Block) text += "The game says something of no interest here.\r\n";
    WriteBytes(path, text);

    auto ws = std::make_unique<Workspace>();
    ws->StartNewUniverse("Cut", 1000);
    std::unique_ptr<CaptureReader> lines;
    ASSERT_TRUE(CaptureReader::Open(path, lines));
    CuttingEvents events(path, cut);
    ws->Import(*lines, events);
    EXPECT_TRUE(events.cut);
    EXPECT_EQ(events.failures, (std::vector<std::string>{"The capture got shorter while it was read"}));
    EXPECT_EQ(ws->u.WarpTable[5].Warp[1], 6);
    EXPECT_EQ(ws->u.WarpTable[7].Warp[1], 0);
    EXPECT_EQ(ws->u.WarpTable[7].Warp[2], 0);
}

// A fault in a mapping of anything but a capture being read is no cut capture: it ends the
// program as it would have without the import. (An alarm bounds a handler that would take it
// over and again.)
TEST(CaptureFileDeathTest, AFaultElsewhereEndsTheProgramAsBefore) {
    ScratchDirectory dir;
    const std::string capture = (dir.Path() / "game.cap").string(), other = (dir.Path() / "other.bin").string();
    WriteBytes(capture, GameText(false, 3 * Block));
    WriteBytes(other, std::string(4 * Page, 'x'));
    const auto diedOfTheFault = [](int status) {
        return !(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    EXPECT_EXIT(
        {
            ::alarm(20);
            std::unique_ptr<CaptureReader> reader;
            if (!CaptureReader::Open(capture, reader)) std::_Exit(0);
            const int fd = ::open(other.c_str(), O_RDONLY);
            const auto* bytes = static_cast<const volatile char*>(::mmap(nullptr, 4 * Page, PROT_READ, MAP_PRIVATE, fd, 0));
            Truncate(other, 0);
            [[maybe_unused]] const char lost = bytes[2 * Page];
            std::_Exit(0);
        },
        diedOfTheFault, "");
}

}  // namespace
}  // namespace corvane
