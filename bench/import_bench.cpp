// Capture import throughput: about 100 MB of CIM reports of a full 5000-sector universe, read from
// memory (the parsers alone) and from a file through the whole import with its progress lines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console_harness.h"
#include "import/import_capture.h"
#include "import/read_capture.h"
#include "import_capture_writer.h"
#include "random_universe.h"

namespace corvane {
namespace {

constexpr std::size_t CaptureSize = 100u << 20;

// The CIM reports and a fighter display, as often as it takes to reach the size, with
// ANSI colour codes on the report prompts as a terminal program records them.
const std::string& BigCapture() {
    static const std::string text = [] {
        auto u = std::make_unique<Universe>();
        testing::FillRandomUniverse(*u, 2002);
        std::string dump = "\x1b[35mCommand [\x1b[1;33mTL\x1b[0;33m=\x1b[1m00:00:00\x1b[0;35m]? : ^\r\x1b[0m\n: \r\n";
        testing::AppendCimWarpReport(dump, *u);
        dump += "\r\n: \r\n";
        testing::AppendCimPortReport(dump, *u);
        dump += "\r\n: ENDINTERROG\r\n";
        testing::AppendFighterDisplay(dump, *u);
        dump += "\r\n";
        std::string all;
        all.reserve(CaptureSize + dump.size());
        while (all.size() < CaptureSize) all += dump;
        return all;
    }();
    return text;
}

void BM_ReadCaptureFromMemory(benchmark::State& state) {
    const std::string& text = BigCapture();
    auto u = std::make_unique<Universe>();
    u->SectorCount = MaxSectors;
    for (auto _ : state) {
        CaptureReader lines(text);
        ReadCapture(*u, lines, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadCaptureFromMemory)->Unit(benchmark::kMillisecond);

void BM_ImportCaptureFile(benchmark::State& state) {
    const std::string& text = BigCapture();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvane-import-bench.cap";
    std::ofstream(path, std::ios::binary) << text;
    testing::TestApp t("", MaxSectors);
    for (auto _ : state) {
        ImportCapture(*t, path.string());
        t.console.ClearTranscript();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportCaptureFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
