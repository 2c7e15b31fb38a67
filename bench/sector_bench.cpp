// The Sector Functions analyses on a 5000-sector universe: the plain forms next to the ones
// the program runs. Each must compute its lines well inside one frame (16 ms).

#include <benchmark/benchmark.h>

#include <memory>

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
// where the scan per unexplored sector does its most work.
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

void EtherProbeReference(benchmark::State& state) {
    Fixture& f = Universe5000(state.range(0) != 0, 0.05);
    for (auto _ : state) benchmark::DoNotOptimize(testing::ReferenceEtherProbeTargets(*f.u));
}
void EtherProbe(benchmark::State& state) {
    Fixture& f = Universe5000(state.range(0) != 0, 0.05);
    for (auto _ : state) benchmark::DoNotOptimize(EtherProbeTargets(*f.u));
}
BENCHMARK(EtherProbeReference)->ArgName("explored")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(EtherProbe)->ArgName("explored")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Fighters in 5% or 30% of the sectors; the question crosses the universe.
void TranswarpReference(benchmark::State& state) {
    Fixture& f = Universe5000(true, state.range(0) / 100.0);
    for (auto _ : state) benchmark::DoNotOptimize(testing::ReferenceTranswarpRoute(*f.u, *f.tables, 1, 4999));
}
void Transwarp(benchmark::State& state) {
    Fixture& f = Universe5000(true, state.range(0) / 100.0);
    for (auto _ : state) benchmark::DoNotOptimize(FindTranswarpRoute(*f.u, *f.tables, 1, 4999));
}
BENCHMARK(TranswarpReference)->ArgName("fighters%")->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(Transwarp)->ArgName("fighters%")->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);

void Histogram(benchmark::State& state) {
    Fixture& f = Universe5000(true, 0.05);
    for (auto _ : state) benchmark::DoNotOptimize(DistanceHistogram(*f.u, f.tables->DistanceTable));
}
BENCHMARK(Histogram)->Unit(benchmark::kMillisecond);

// The trace and every page of a route across the universe, as the screen shows them.
void NearestPortsRoute(benchmark::State& state) {
    Fixture& f = Universe5000(true, 0.05);
    auto path = std::make_unique<PathList>();
    for (auto _ : state) {
        int distance = TraceRoute(*f.u, *f.tables, 1, 4999, *path);
        for (int page = 0; page <= distance / 6; ++page)
            benchmark::DoNotOptimize(NearestPortsPage(*f.u, *f.tables, *path, page, 3));
    }
}
BENCHMARK(NearestPortsRoute)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
