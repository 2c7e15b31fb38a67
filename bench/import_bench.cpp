// Capture import throughput on 100 MB of captures of a generated, fully explored 5000-sector game,
// plain and coloured, beside a memchr line loop over the same file (the floor any line reader
// stands on), the two timed in turns in one run (ratio_min and ratio_median):
//   - the capture reader alone, and with the parsers, from memory;
//   - the whole import, file to database with its progress lines, on a console that keeps no
//     transcript (the library's figure);
//   - the same through the real terminal console, on a pseudo-terminal whose other end is read
//     as a terminal emulator would, so every screen update is drawn and sent (key I).
// bench/import_ratio.sh times `corvane import` itself beside memchr and `wc -l`.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "beside_peer.h"
#include "console_harness.h"
#include "generator/capture_writer.h"
#include "generator/game_model.h"
#include "import/import_capture_screen.h"
#include "import/read_capture.h"
#include "terminal/terminal_console.h"

namespace corvane {
namespace {

constexpr std::size_t CaptureSize = 100u << 20;

// A generated game's capture (CIM reports, deployments, planet scan, configuration display and
// the game text between them), as often as it takes to reach the size; plain or coloured.
const std::string& BigCapture(bool ansi) {
    static std::string texts[2];
    std::string& text = texts[ansi ? 1 : 0];
    if (text.empty()) {
        generator::GenerateOptions options;
        options.exploredShare = 1.0;
        const generator::GameModel model = generator::GenerateGame(ClassicSectors, 2002, options);
        const std::string dump = generator::WriteCapture(model, {.ansi = ansi});
        text.reserve(CaptureSize + dump.size());
        while (text.size() < CaptureSize) text += dump;
    }
    return text;
}

// The capture as a file, written once per kind.
const std::string& CaptureFile(bool ansi) {
    static std::string paths[2];
    std::string& path = paths[ansi ? 1 : 0];
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() / (ansi ? "corvane-bench-ansi.cap" : "corvane-bench.cap")).string();
        std::ofstream(path, std::ios::binary) << BigCapture(ansi);
        std::atexit([] {
            for (const char* name : {"corvane-bench.cap", "corvane-bench-ansi.cap"})
                std::filesystem::remove(std::filesystem::temp_directory_path() / name);
        });
    }
    return path;
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// The lines of a file counted with memchr, read 128 KiB at a time (the block size that reads
// fastest here; larger blocks spill the cache the copy from the kernel lands in).
std::size_t MemchrLinesOfFile(const std::string& path) {
    static char block[1 << 17];
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t lines = 0;
    for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) {
        const char* p = block;
        const char* end = block + n;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
            ++lines;
            ++p;
        }
    }
    close(fd);
    return lines;
}

void BM_MemchrLines(benchmark::State& state) {
    const bool ansi = state.range(0) != 0;
    const std::string& path = CaptureFile(ansi);
    std::size_t lines = 0;
    for (auto _ : state) benchmark::DoNotOptimize(lines = MemchrLinesOfFile(path));
    state.counters["lines"] = static_cast<double>(lines);
    SetBytes(state, BigCapture(ansi).size());
}
BENCHMARK(BM_MemchrLines)->ArgName("ansi")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The capture reader alone: line ends, colour codes, long lines; nothing parsed.
void BM_CaptureReaderLines(benchmark::State& state) {
    const std::string& text = BigCapture(state.range(0) != 0);
    std::size_t characters = 0;
    for (auto _ : state) {
        CaptureReader lines(text);
        while (!lines.Ended()) {
            lines.Next();
            characters += lines.Line().size();
        }
        benchmark::DoNotOptimize(characters);
    }
    SetBytes(state, text.size());
}
BENCHMARK(BM_CaptureReaderLines)->ArgName("ansi")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadCaptureFromMemory(benchmark::State& state) {
    const std::string& text = BigCapture(state.range(0) != 0);
    auto u = std::make_unique<Universe>();
    u->SectorCount = ClassicSectors;
    for (auto _ : state) {
        CaptureReader lines(text);
        ReadCapture(*u, lines, nullptr);
        benchmark::ClobberMemory();
    }
    SetBytes(state, text.size());
}
BENCHMARK(BM_ReadCaptureFromMemory)->ArgName("ansi")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportCaptureFile(benchmark::State& state) {
    const bool ansi = state.range(0) != 0;
    const std::string& path = CaptureFile(ansi);
    testing::TestApp t("", ClassicSectors);
    t.console.KeepTranscript(false);
    bench::TimeBesidePeer(state, [&] { ImportCapture(*t, path); }, [&] { benchmark::DoNotOptimize(MemchrLinesOfFile(path)); });
    SetBytes(state, BigCapture(ansi).size());
}
BENCHMARK(BM_ImportCaptureFile)->ArgName("ansi")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Standard input and output on the slave side of a pseudo-terminal of 80 x 25, the master side
// read and thrown away by a thread, for as long as the object lives.
class PseudoTerminal {
public:
    PseudoTerminal() {
        struct winsize size {};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        setenv("TERM", "xterm-256color", 0);
        std::fflush(stdout);
        savedIn_ = dup(STDIN_FILENO);
        savedOut_ = dup(STDOUT_FILENO);
        dup2(slave_, STDIN_FILENO);
        dup2(slave_, STDOUT_FILENO);
        drain_ = std::thread([this] {
            char buffer[1 << 16];
            while (read(master_, buffer, sizeof buffer) > 0) {
            }
        });
    }
    ~PseudoTerminal() {
        if (master_ < 0) return;
        std::fflush(stdout);
        dup2(savedIn_, STDIN_FILENO);
        dup2(savedOut_, STDOUT_FILENO);
        close(savedIn_);
        close(savedOut_);
        close(slave_);   // the last slave descriptor: the drain's read ends
        drain_.join();
        close(master_);
    }
    bool ok() const { return master_ >= 0; }

private:
    int master_ = -1, slave_ = -1, savedIn_ = -1, savedOut_ = -1;
    std::thread drain_;
};

void BM_ImportCaptureTerminal(benchmark::State& state) {
    const bool ansi = state.range(0) != 0;
    const std::string& path = CaptureFile(ansi);
    PseudoTerminal pty;
    if (!pty.ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    {
        std::unique_ptr<Console> con = MakeTerminalConsole();
        auto app = MakeApp(*con);
        app->u.SectorCount = ClassicSectors;
        app->u.CurrentSector = 1;
        bench::TimeBesidePeer(state, [&] { ImportCapture(*app, path); },
                              [&] { benchmark::DoNotOptimize(MemchrLinesOfFile(path)); });
    }
    SetBytes(state, BigCapture(ansi).size());
}
BENCHMARK(BM_ImportCaptureTerminal)->ArgName("ansi")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
