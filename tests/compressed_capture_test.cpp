// Captures compressed with gzip read as the text they hold, member after member, whatever their
// name; damage refuses a file whole before anything is read, and ends a pipe's capture as a failed
// read does. A pipe gives whole lines alone while more may come, so a read cut short never takes
// half a line for a line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/data_file.h"
#include "generator/capture_writer.h"
#include "generator/game_model.h"
#include "gzip_text.h"
#include "import/capture_bytes.h"
#include "import/capture_reader.h"
#include "memory_file_system.h"
#include "recorded_import_events.h"
#include "store/workspace.h"
#include "test_data.h"

namespace corvane {
namespace {

using testing::GzipOf;
using testing::MemoryFileSystem;
using testing::RecordedImportEvents;

constexpr int Sectors = 3000;

// A universe with a port and deployments of its own, so that the negation has work to do.
std::unique_ptr<Workspace> StartingWorkspace(FileSystem& files) {
    auto ws = std::make_unique<Workspace>(files);
    ws->StartNewUniverse("Compressed", Sectors);
    ws->u.PortTable[5].PortClass = 2;
    ws->u.SectorStatusTable[5] = SectorStatus{0, 40, 3, 0};
    return ws;
}

// What the import of one capture did: how its opening went, its events, the universe after it.
struct Imported {
    Status opened = Status::Ok();
    std::vector<std::string> events;
    std::vector<uint8_t> universe;
};

Imported ImportFile(const std::string& name, FileSystem& files) {
    auto ws = StartingWorkspace(files);
    Imported result;
    std::unique_ptr<CaptureReader> lines;
    result.opened = CaptureReader::Open(name, lines, {}, files);
    if (result.opened) {
        RecordedImportEvents events;
        ws->Import(*lines, events);
        result.events = events.events;
    }
    result.universe = EncodeDataFile(ws->u);
    return result;
}

Imported ImportPlainText(const std::string& text) {
    MemoryFileSystem files;
    files.Put("plain.cap", text);
    return ImportFile("plain.cap", files);
}

// A whole game as the player saw it, coloured: over 256 KiB, so it spans blocks of the reader.
const std::string& GameCapture() {
    static const std::string capture = generator::WriteCapture(generator::GenerateGame(Sectors, 7), {.ansi = true});
    return capture;
}

std::string ReadFixture(const std::string& name) {
    std::ifstream in(testing::FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string WithByte(std::string bytes, std::size_t at, unsigned char value) {
    bytes[at] = static_cast<char>(value);
    return bytes;
}

std::string Flipped(const std::string& bytes, std::size_t at) {
    return WithByte(bytes, at, static_cast<unsigned char>(bytes[at] ^ 0x40));
}

struct GzipCase {
    const char* name;
    std::string file;   // the capture's bytes
    std::string text;   // the plain capture it imports as, when it is whole
    std::string fault;  // else why it is refused
};

TEST(CompressedCapture, ImportsAsThePlainTextItHoldsOrIsRefusedWhole) {
    const std::string& game = GameCapture();
    ASSERT_GT(game.size(), 1u << 18);
    const std::string whole = GzipOf(game);
    // The second member begins inside a line.
    const std::size_t cut = game.find('\r', game.size() / 2) - 3;
    const std::string fixture = "session-twist-sector_and_port-decoded-ansi.txt";
    const GzipCase cases[] = {
        {"one member", whole, game, ""},
        {"two members", GzipOf(game.substr(0, cut)) + GzipOf(game.substr(cut)), game, ""},
        {"written by the gzip program", ReadFixture(fixture + ".gz"), ReadFixture(fixture), ""},
        {"empty", GzipOf(""), "", ""},
        {"no game text", GzipOf("Welcome to the game!\r\nPress any key\r\n"), "Welcome to the game!\r\nPress any key\r\n", ""},
        // Damage found only at the end still refuses every line before it.
        {"cut in its check", whole.substr(0, whole.size() - 3), "", "unexpected end of file"},
        {"cut half-way", whole.substr(0, whole.size() / 2), "", "unexpected end of file"},
        {"a changed check", Flipped(whole, whole.size() - 8), "", "incorrect data check"},
        {"a changed length", Flipped(whole, whole.size() - 4), "", "incorrect length check"},
        {"an unknown method", WithByte(whole, 2, 9), "", "unknown compression method"},
        // The first block of compressed data, after the 10 bytes of the header, says block type 3.
        {"an invalid block", WithByte(whole, 10, static_cast<unsigned char>(whole[10] | 7)), "", "invalid block type"},
        {"bytes after the last member", whole + "tail\r\n", "", "incorrect header check"},
    };
    for (const GzipCase& c : cases) {
        MemoryFileSystem files;
        files.Put("game.cap", c.file);   // no ".gz": the first bytes tell
        const Imported got = ImportFile("game.cap", files);
        if (c.fault.empty()) {
            ASSERT_TRUE(got.opened) << c.name << ": " << got.opened.message();
            const Imported plain = ImportPlainText(c.text);
            EXPECT_EQ(got.events, plain.events) << c.name;
            EXPECT_TRUE(got.universe == plain.universe) << c.name;
        } else {
            EXPECT_TRUE(got.opened.IsCorrupt()) << c.name;
            EXPECT_EQ(got.opened.message(), "game.cap is a damaged gzip file (" + c.fault + ").") << c.name;
            EXPECT_TRUE(got.universe == EncodeDataFile(StartingWorkspace(files)->u)) << c.name;
        }
    }
}

// A pipe of this process's own, as a shell's process substitution gives one (/dev/fd/N): a
// thread writes the bytes into it and closes it.
class WrittenPipe {
public:
    explicit WrittenPipe(std::string bytes) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        read_ = fds[0];
        writer_ = std::thread([fd = fds[1], bytes = std::move(bytes)] {
            for (std::size_t at = 0; at < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
            ::close(fd);
        });
    }
    ~WrittenPipe() {
        if (writer_.joinable()) writer_.join();
        if (read_ >= 0) ::close(read_);
    }
    std::string Name() const { return "/dev/fd/" + std::to_string(read_); }

private:
    int read_ = -1;
    std::thread writer_;
};

TEST(CompressedCapture, ThroughAPipeImportsAsItsTextAndDamageEndsItAsAFailedRead) {
    const std::string& game = GameCapture();
    const std::size_t cut = game.find("\r\x1b[0m\n", game.size() / 2) + 6;   // after a whole line
    const std::string firstPart = game.substr(0, cut);
    const std::string whole = GzipOf(game);
    struct Case {
        const char* name;
        std::string bytes, text;
        std::string readFailure;   // the failed read the import tells, after the text
    } cases[] = {
        {"plain text", game, game, ""},
        {"one member", whole, game, ""},
        {"a second member cut in its header", GzipOf(firstPart) + GzipOf(game.substr(cut)).substr(0, 6), firstPart,
         "damaged gzip data: unexpected end of file"},
    };
    for (const Case& c : cases) {
        WrittenPipe pipe(c.bytes);
        const Imported got = ImportFile(pipe.Name(), SystemFiles());
        ASSERT_TRUE(got.opened) << c.name << ": " << got.opened.message();
        Imported plain = ImportPlainText(c.text);
        if (!c.readFailure.empty()) {
            // Told once the lines are read, before the derived data.
            auto derived = std::find(plain.events.begin(), plain.events.end(), "step Determining Enemy Locations");
            plain.events.insert(derived, "read failed: " + c.readFailure);
        }
        EXPECT_EQ(got.events, plain.events) << c.name;
        EXPECT_TRUE(got.universe == plain.universe) << c.name;
    }

    // Damage in the first bytes refuses the pipe before anything was read.
    WrittenPipe damaged(WithByte(whole, 2, 9));
    const Imported refused = ImportFile(damaged.Name(), SystemFiles());
    EXPECT_EQ(refused.opened.message(), damaged.Name() + " is a damaged gzip file (unknown compression method).");
    EXPECT_TRUE(refused.universe == EncodeDataFile(StartingWorkspace(SystemFiles())->u));
}

// Bytes in the pieces a writer sends them, then the end or a failure.
class Pieces final : public CaptureBytes {
public:
    Pieces(std::deque<std::string> pieces, Status last) : pieces_(std::move(pieces)), last_(std::move(last)) {}
    std::size_t Read(char* buffer, std::size_t size, Status& status) override {
        if (pieces_.empty()) {
            status = last_;
            return 0;
        }
        std::string piece = std::move(pieces_.front());
        pieces_.pop_front();
        if (piece.size() > size) ADD_FAILURE() << "a piece larger than the block asked for";
        std::copy(piece.begin(), piece.end(), buffer);
        return piece.size();
    }

private:
    std::deque<std::string> pieces_;
    Status last_;
};

TEST(WholeLines, EachReadEndsAtALineEndAndALineCutShortIsDropped) {
    struct Case {
        const char* name;
        std::deque<std::string> pieces;
        Status last;
        std::vector<std::string> reads;   // what each read gives, up to the end
    } cases[] = {
        {"a line in two pieces", {"one\r\ntw", "o\r\n"}, Status::Ok(), {"one\r\n", "two\r\n"}},
        {"CR and LF apart", {"one\r", "\ntwo\r\n"}, Status::Ok(), {"one\r", "\ntwo\r\n"}},
        {"line feeds alone", {"a\nb", "c", "d\n"}, Status::Ok(), {"a\n", "bcd\n"}},
        {"no line end at the end", {"one\r\ntwo"}, Status::Ok(), {"one\r\n", "two"}},
        {"cut short", {"one\r\ntw"}, Status::Cancelled(), {"one\r\n"}},
        {"a read that fails", {"one\r\n", "tw"}, Status::IoError("Input/output error"), {"one\r\n"}},
    };
    for (Case& c : cases) {
        const auto lines = WholeLines(std::make_unique<Pieces>(std::move(c.pieces), c.last));
        std::vector<std::string> reads;
        Status status = Status::Ok();
        char buffer[64];
        for (std::size_t n; reads.size() < 10 && (n = lines->Read(buffer, sizeof buffer, status)) > 0;)
            reads.emplace_back(buffer, n);
        EXPECT_EQ(reads, c.reads) << c.name;
        EXPECT_EQ(status.kind(), c.last.kind()) << c.name;
    }
}

}  // namespace
}  // namespace corvane
