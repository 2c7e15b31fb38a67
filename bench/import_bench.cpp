// Capture import throughput: about 100 MB of captures of a full 5000-sector game, read from
// memory (the parsers alone) and from a file through the whole import with its progress lines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console_harness.h"
#include "generator/capture_writer.h"
#include "generator/game_model.h"
#include "import/import_capture_screen.h"
#include "import/read_capture.h"

namespace corvane {
namespace {

constexpr std::size_t CaptureSize = 100u << 20;

// A generated game's capture (CIM reports, deployments, planet scan, configuration display and
// the game text between them), as often as it takes to reach the size; plain or coloured.
const std::string& BigCapture(bool ansi) {
    static std::string texts[2];
    std::string& text = texts[ansi ? 1 : 0];
    if (text.empty()) {
        const generator::GameModel model = generator::GenerateGame(MaxSectors, 2002);
        const std::string dump = generator::WriteCapture(model, {.ansi = ansi});
        text.reserve(CaptureSize + dump.size());
        while (text.size() < CaptureSize) text += dump;
    }
    return text;
}

void BM_ReadCaptureFromMemory(benchmark::State& state) {
    const std::string& text = BigCapture(state.range(0) != 0);
    auto u = std::make_unique<Universe>();
    u->SectorCount = MaxSectors;
    for (auto _ : state) {
        CaptureReader lines(text);
        ReadCapture(*u, lines, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadCaptureFromMemory)->ArgName("ansi")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportCaptureFile(benchmark::State& state) {
    const std::string& text = BigCapture(state.range(0) != 0);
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
BENCHMARK(BM_ImportCaptureFile)->ArgName("ansi")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
