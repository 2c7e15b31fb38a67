// The Sector Functions analyses on a 5000-sector universe: the plain forms next to the ones
// the program runs. Each must compute its lines well inside one frame (16 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "navigation/route_analysis.h"
#include "navigation/sector_analysis.h"
#include "random_universe.h"
#include "sector_reference.h"

namespace corvane {
namespace {

struct Fixture {
    std::unique_ptr<Universe> u = std::make_unique<Universe>();
    std::unique_ptr<SearchTables> tables = std::make_unique<SearchTables>();
};

// A fully explored universe; with explored = false every other sector is forgotten, which is
// where the scan per unexplored sector does its most work. Random graphs, beside a generated,
// fully explored game (GameFixture) with its pockets, corridors and deployed fighters.
Fixture& Universe5000(bool explored, double fighterShare) {
    static Fixture fixtures[2][2];
    Fixture& f = fixtures[explored][fighterShare > 0.1];
    if (f.u->SectorCount == 0) {
        testing::RandomUniverseOptions options;
        options.fighterShare = fighterShare;
        testing::FillRandomUniverse(*f.u, 2002, options);
        if (!explored)
            for (int s = 2; s <= f.u->SectorCount; s += 2) f.u->WarpTable[s] = WarpList{};
        f.u->CurrentSector = 1;
        RefreshDistances(*f.u, *f.tables);
    }
    return f;
}

Fixture& GameFixture() {
    static Fixture f;
    if (f.u->SectorCount == 0) {
        generator::GenerateOptions options;
        options.exploredShare = 1.0;
        generator::FillUniverse(generator::GenerateGame(5000, 2002, options), *f.u, generator::BigPortView::Defined);
        f.u->CurrentSector = 1;
        RefreshDistances(*f.u, *f.tables);
    }
    return f;
}

// Arg explored 1 or 0: the random graph; 2: the generated game.
Fixture& EtherUniverse(int64_t explored) { return explored == 2 ? GameFixture() : Universe5000(explored != 0, 0.05); }

void EtherProbeReference(benchmark::State& state) {
    Fixture& f = EtherUniverse(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(testing::ReferenceEtherProbeTargets(*f.u));
}
void EtherProbe(benchmark::State& state) {
    Fixture& f = EtherUniverse(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(EtherProbeTargets(*f.u));
}
BENCHMARK(EtherProbeReference)->ArgName("explored")->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(EtherProbe)->ArgName("explored")->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Fighters in 5% or 30% of the sectors of the random graph, or (0) the generated game's own
// deployments; the question crosses the universe.
Fixture& FighterUniverse(int64_t percent) { return percent == 0 ? GameFixture() : Universe5000(true, static_cast<double>(percent) / 100.0); }

void TranswarpReference(benchmark::State& state) {
    Fixture& f = FighterUniverse(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(testing::ReferenceTranswarpRoute(*f.u, *f.tables, 1, 4999));
}
void Transwarp(benchmark::State& state) {
    Fixture& f = FighterUniverse(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FindTranswarpRoute(*f.u, *f.tables, 1, 4999));
}
BENCHMARK(TranswarpReference)->ArgName("fighters%")->Arg(0)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(Transwarp)->ArgName("fighters%")->Arg(0)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);

// Arg random 0: the generated game; 1: the random graph.
Fixture& ByShape(int64_t random) { return random != 0 ? Universe5000(true, 0.05) : GameFixture(); }

void Histogram(benchmark::State& state) {
    Fixture& f = ByShape(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(DistanceHistogram(*f.u, f.tables->DistanceTable));
}
BENCHMARK(Histogram)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The trace and every page of a route across the universe, as the screen shows them.
void NearestPortsRoute(benchmark::State& state) {
    Fixture& f = ByShape(state.range(0));
    auto path = std::make_unique<PathList>();
    for (auto _ : state) {
        int distance = TraceRoute(*f.u, *f.tables, 1, 4999, *path);
        for (int page = 0; page <= distance / 6; ++page)
            benchmark::DoNotOptimize(NearestPortsPage(*f.u, *f.tables, *path, page, 3));
    }
}
BENCHMARK(NearestPortsRoute)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
