// The dead-end and remote-cluster analyses on a fully explored 5000-sector universe. The literal
// remote-cluster search (two searches per warp into a junction) runs beside the dominator-tree one.

#include <benchmark/benchmark.h>

#include <memory>

#include "navigation/dead_end_search.h"
#include "navigation/remote_clusters.h"
#include "random_universe.h"
#include "remote_clusters_reference.h"

namespace corvane {
namespace {

// Arg 0: a game-like web; arg 1: a sparse one (mostly a tree, so deep corridors and dominators).
const Universe& BenchUniverse(int shape) {
    static std::unique_ptr<Universe> universes[2];
    if (!universes[shape]) {
        universes[shape] = std::make_unique<Universe>();
        testing::RandomUniverseOptions options;
        if (shape == 1) options.averageWarps = 1;
        testing::FillRandomUniverse(*universes[shape], 2002, options);
    }
    return *universes[shape];
}

void BM_RemoteClustersLiteral(benchmark::State& state) {
    const Universe& u = BenchUniverse(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(testing::ReferenceRemoteClusters(u));
}
BENCHMARK(BM_RemoteClustersLiteral)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RemoteClusters(benchmark::State& state) {
    const Universe& u = BenchUniverse(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(FindRemoteClusters(u));
}
BENCHMARK(BM_RemoteClusters)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DeadEnds(benchmark::State& state) {
    const Universe& u = BenchUniverse(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(FindDeadEnds(u, 0));
}
BENCHMARK(BM_DeadEnds)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
