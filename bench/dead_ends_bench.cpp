// The dead-end and remote-cluster analyses on a fully explored 5000-sector universe. The literal
// remote-cluster search (two searches per warp into a junction) runs beside the dominator-tree one.

#include <benchmark/benchmark.h>

#include <memory>

#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "navigation/dead_end_search.h"
#include "navigation/remote_clusters.h"
#include "random_universe.h"
#include "remote_clusters_reference.h"

namespace corvane {
namespace {

// One two-way line through all sectors, with a one-way chord from every 50th sector: a dominator
// tree thousands deep, and distances that wrap past 251.
void FillLine(Universe& u) {
    u.SectorCount = ClassicSectors;
    ClearUniverseTables(u);
    for (int s = 1; s < ClassicSectors; ++s) {
        testing::AddWarp(u, s, s + 1);
        testing::AddWarp(u, s + 1, s);
    }
    for (int s = 50; s <= ClassicSectors; s += 50) testing::AddWarp(u, s, 1 + (s * 7919) % ClassicSectors);
}

// Arg 0: a game-like web; 1: a sparse one (mostly a tree, so deep corridors); 2: the long line;
// 3: a generated game, fully explored, with its pockets, dead ends and corridors.
const Universe& BenchUniverse(int shape) {
    static std::unique_ptr<Universe> universes[4];
    if (!universes[shape]) {
        universes[shape] = std::make_unique<Universe>();
        Universe& u = *universes[shape];
        testing::RandomUniverseOptions options;
        if (shape == 1) options.averageWarps = 1;
        if (shape == 2) {
            FillLine(u);
        } else if (shape == 3) {
            generator::GenerateOptions game;
            game.exploredShare = 1.0;
            generator::FillUniverse(generator::GenerateGame(ClassicSectors, 2002, game), u,
                                    generator::BigPortView::Defined);
        } else {
            testing::FillRandomUniverse(u, 2002, options);
        }
    }
    return *universes[shape];
}

void BM_RemoteClustersLiteral(benchmark::State& state) {
    const Universe& u = BenchUniverse(static_cast<int>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) lines = testing::ReferenceRemoteClusters(u).size();
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_RemoteClustersLiteral)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RemoteClusters(benchmark::State& state) {
    const Universe& u = BenchUniverse(static_cast<int>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) lines = FindRemoteClusters(u).size();
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_RemoteClusters)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_DeadEnds(benchmark::State& state) {
    const Universe& u = BenchUniverse(static_cast<int>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) lines = FindDeadEnds(u, 0).size();
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_DeadEnds)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
