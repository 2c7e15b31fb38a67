// The universe generator: making a game and writing its capture, up to the largest games.

#include <benchmark/benchmark.h>

#include "generator/capture_writer.h"
#include "generator/game_model.h"

namespace corvane {
namespace {

void BM_GenerateGame(benchmark::State& state) {
    const int sectors = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(generator::GenerateGame(sectors, 2002));
    // Counts sectors as the items, so the reported rate is sectors per second and the three sizes
    // compare directly: 10 iterations at 5000 sectors give 50000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * sectors);
}
BENCHMARK(BM_GenerateGame)->ArgName("sectors")->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_WriteCapture(benchmark::State& state) {
    // Made once ahead of the loop, so the time shown is the writing alone.
    const generator::GameModel model = generator::GenerateGame(static_cast<int>(state.range(0)), 2002);
    const generator::CaptureOptions options{.ansi = state.range(1) != 0};
    // Outlives each pass's text; the last pass's size, times the iterations, gives the throughput
    // below.
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = generator::WriteCapture(model, options);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
// Four runs: each size with ansi off, then on.
BENCHMARK(BM_WriteCapture)->ArgNames({"sectors", "ansi"})->ArgsProduct({{5000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
