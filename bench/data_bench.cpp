// The data file codec and the derived data rebuilt after every import, on a full-size universe:
// a generated, fully explored game (arg 0) or a random graph (arg 1). Then what the player waits
// for after a small import or a definition of the big ports, on the generated game.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "console_harness.h"
#include "explored_game.h"
#include "core/classify.h"
#include "core/data_file.h"
#include "generator/capture_writer.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "import/import_capture_screen.h"
#include "navigation/big_ports.h"
#include "ports/port_menu.h"
#include "random_universe.h"

namespace corvane {
namespace {

// The big ports defined, as the player leaves them with Port Functions key D.
void FillGame(Universe& u) {
    generator::FillUniverse(ExploredGame(), u, generator::BigPortView::Defined);
    FindBigPorts(u);
}

std::unique_ptr<Universe> FullUniverse(int shape) {
    auto u = std::make_unique<Universe>();
    if (shape == 0) {
        FillGame(*u);
    } else {
        testing::FillRandomUniverse(*u, 2002);
        u->BigPorts = {4321, 1, 1234, 4999};
    }
    return u;
}

void BM_EncodeDataFile(benchmark::State& state) {
    auto u = FullUniverse(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EncodeDataFile(*u));
}
BENCHMARK(BM_EncodeDataFile)->ArgName("random")->Arg(0)->Arg(1);

void BM_DecodeDataFile(benchmark::State& state) {
    auto u = FullUniverse(static_cast<int>(state.range(0)));
    const std::vector<uint8_t> bytes = EncodeDataFile(*u);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeDataFile(bytes, *u).ok());
}
BENCHMARK(BM_DecodeDataFile)->ArgName("random")->Arg(0)->Arg(1);

void BM_ClassifyPorts(benchmark::State& state) {
    auto u = FullUniverse(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ClassifyPorts(*u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClassifyPorts)->ArgName("random")->Arg(0)->Arg(1);

void BM_FindBackDoors(benchmark::State& state) {
    auto u = FullUniverse(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FindBackDoors(*u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FindBackDoors)->ArgName("random")->Arg(0)->Arg(1);

// The four big ports: eight traces.
void BM_TraceSpaceLanes(benchmark::State& state) {
    testing::TestApp t("", ClassicSectors);
    t->u = *FullUniverse(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TraceSpaceLanes(t->u, t->search, [&t](SpaceLane lane) { t.console.WriteLine(SpaceLaneLine(lane)); });
        t.console.ClearTranscript();
    }
}
BENCHMARK(BM_TraceSpaceLanes)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole import of the game's own capture (its CIM reports, deployments, planets and status,
// about 250 KB) into its database: read, classify, back doors, lanes, the progress lines shown.
void BM_ImportSmallCapture(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvane-bench-small.cap";
    const std::string capture = generator::WriteCapture(ExploredGame(), {});
    std::ofstream(path, std::ios::binary) << capture;
    testing::TestApp t("", ClassicSectors);
    t.console.KeepTranscript(false);
    FillGame(t->u);
    for (auto _ : state) ImportCapture(*t, path.string());
    state.counters["bytes"] = static_cast<double>(capture.size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportSmallCapture)->Unit(benchmark::kMicrosecond);

// Port Functions key D: the class 0 ports and the Stargate typed in, the big ports found and the
// lanes traced, menu drawn and left.
void BM_PortMenuDefineBigPorts(benchmark::State& state) {
    const generator::GameModel& game = ExploredGame();
    const std::string keys = "D" + std::to_string(game.classZero1) + "\r" + std::to_string(game.classZero2) + "\r0\r" +
                             std::to_string(game.starDock) + "\rQ";
    auto universe = std::make_unique<Universe>();
    FillGame(*universe);
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<testing::TestApp>(keys, ClassicSectors);
        t->console.KeepTranscript(false);
        (*t)->u = *universe;
        state.ResumeTiming();
        PortFunctionsMenu(**t);
        benchmark::DoNotOptimize((*t)->u.SpaceLaneTable[1][1]);
    }
}
BENCHMARK(BM_PortMenuDefineBigPorts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
