// The data file codec and the derived data rebuilt after every import, on a full-size universe.

#include <benchmark/benchmark.h>

#include <memory>

#include "console_harness.h"
#include "core/classify.h"
#include "core/data_file.h"
#include "navigation/big_ports.h"
#include "random_universe.h"

namespace corvane {
namespace {

std::unique_ptr<Universe> FullUniverse() {
    auto u = std::make_unique<Universe>();
    testing::FillRandomUniverse(*u, 2002);
    return u;
}

void BM_EncodeDataFile(benchmark::State& state) {
    auto u = FullUniverse();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeDataFile(*u));
}
BENCHMARK(BM_EncodeDataFile);

void BM_DecodeDataFile(benchmark::State& state) {
    auto u = FullUniverse();
    const std::vector<uint8_t> bytes = EncodeDataFile(*u);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeDataFile(bytes, *u).ok());
}
BENCHMARK(BM_DecodeDataFile);

void BM_ClassifyPorts(benchmark::State& state) {
    auto u = FullUniverse();
    for (auto _ : state) {
        ClassifyPorts(*u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClassifyPorts);

void BM_FindBackDoors(benchmark::State& state) {
    auto u = FullUniverse();
    for (auto _ : state) {
        FindBackDoors(*u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FindBackDoors);

// Four pairs of big ports spread over the universe: eight traces.
void BM_TraceSpaceLanes(benchmark::State& state) {
    testing::TestApp t("", 5000);
    testing::FillRandomUniverse(t->u, 2002);
    t->u.BigPorts = {4321, 1, 1234, 4999};
    for (auto _ : state) {
        TraceSpaceLanes(t->u, t->search, [&t](std::string_view line) { t.console.WriteLine(line); });
        t.console.ClearTranscript();
    }
}
BENCHMARK(BM_TraceSpaceLanes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
