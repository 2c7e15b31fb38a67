// Every analysis, listing and file operation on a generated, fully explored game of 20 000
// sectors, beside the same game size of 5000: Arg sectors picks the game. An analysis must give
// its lines inside one frame (16 ms); the pair listings 5 and 8 within 100 ms at their usual
// distances and 500 ms at 256, beside the literal algorithm on 5000 sectors; the import of a
// whole capture of the game within 20 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "beside_peer.h"
#include "console_harness.h"
#include "core/classify.h"
#include "core/data_file.h"
#include "exchange/export_text.h"
#include "generator/capture_writer.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "import/import_capture_screen.h"
#include "import/read_capture.h"
#include "literal_pairs.h"
#include "maps/map_drawing.h"
#include "maps/map_layout.h"
#include "navigation/big_ports.h"
#include "navigation/dead_end_search.h"
#include "navigation/dead_ends_screen.h"
#include "navigation/remote_clusters.h"
#include "navigation/route_analysis.h"
#include "navigation/sector_analysis.h"
#include "ports/trading_pairs.h"

namespace corvane {
namespace {

struct Game {
    generator::GameModel model;
    std::unique_ptr<Universe> u = std::make_unique<Universe>();
    std::unique_ptr<SearchTables> tables = std::make_unique<SearchTables>();
    std::string capture;      // the game's whole capture, plain
    std::string capturePath;  // the same as a file
};

Game& GameOf(int64_t sectors) {
    static std::map<int64_t, std::unique_ptr<Game>> games;
    std::unique_ptr<Game>& game = games[sectors];
    if (!game) {
        game = std::make_unique<Game>();
        generator::GenerateOptions options;
        options.exploredShare = 1.0;
        game->model = generator::GenerateGame(static_cast<int>(sectors), 2002, options);
        generator::FillUniverse(game->model, *game->u, generator::BigPortView::Defined);
        FindBigPorts(*game->u);
        game->u->CurrentSector = 1;
        RefreshDistances(*game->u, *game->tables);
        game->capture = generator::WriteCapture(game->model);
        game->capturePath =
            (std::filesystem::temp_directory_path() / ("corvane-capacity-" + std::to_string(sectors) + ".cap")).string();
        std::ofstream(game->capturePath, std::ios::binary) << game->capture;
        std::atexit([] {
            for (const char* name : {"corvane-capacity-5000.cap", "corvane-capacity-20000.cap"})
                std::filesystem::remove(std::filesystem::temp_directory_path() / name);
        });
    }
    return *game;
}

void BothSizes(benchmark::internal::Benchmark* b) { b->ArgName("sectors")->Arg(5000)->Arg(20000); }

// The sector farthest from sector 1, for routes across the universe.
int FarSector(const Game& g) {
    int far = 1;
    for (int s = 1; s <= g.u->SectorCount; ++s) {
        const int d = g.tables->DistanceTable[s];
        if (d != Unreachable && d > g.tables->DistanceTable[far]) far = s;
    }
    return far;
}

void BM_CapacitySearchFrom(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    for (auto _ : state) {
        SearchFrom(*g.u, 1, g.tables->HopTable);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CapacitySearchFrom)->Apply(BothSizes)->Unit(benchmark::kMicrosecond);

void BM_CapacityDeadEnds(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FindDeadEnds(*g.u, 0).size());
}
BENCHMARK(BM_CapacityDeadEnds)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

void BM_CapacityRemoteClusters(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FindRemoteClusters(*g.u).size());
}
BENCHMARK(BM_CapacityRemoteClusters)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

void BM_CapacityEtherProbe(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(EtherProbeTargets(*g.u).size());
}
BENCHMARK(BM_CapacityEtherProbe)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

void BM_CapacityHistogram(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(DistanceHistogram(*g.u, g.tables->DistanceTable));
}
BENCHMARK(BM_CapacityHistogram)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

void BM_CapacityTranswarp(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    const int far = FarSector(g);
    for (auto _ : state) benchmark::DoNotOptimize(FindTranswarpRoute(*g.u, *g.tables, 1, far));
}
BENCHMARK(BM_CapacityTranswarp)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

// The trace and every page of the route to the farthest sector, cover 3.
void BM_CapacityNearestPorts(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    const int far = FarSector(g);
    auto path = std::make_unique<PathList>();
    for (auto _ : state) {
        const int distance = TraceRoute(*g.u, *g.tables, 1, far, *path);
        for (int page = 0; page <= distance / 6; ++page)
            benchmark::DoNotOptimize(NearestPortsPage(*g.u, *g.tables, *path, page, 3));
    }
}
BENCHMARK(BM_CapacityNearestPorts)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

// The sector map of depth 4 around the busiest sector, and the path map to the farthest sector:
// a fresh surface, the layout, the drawing.
void BM_CapacityMaps(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    int busiest = 1;
    for (int s = 1; s <= g.u->SectorCount; ++s)
        if (WarpCount(*g.u, s) > WarpCount(*g.u, busiest)) busiest = s;
    const int far = FarSector(g);
    for (auto _ : state) {
        Surface sectorMap(640, 480), pathMap(640, 480);
        PrepareMapSurface(sectorMap);
        PrepareMapSurface(pathMap);
        benchmark::DoNotOptimize(DrawSectorMap(sectorMap, *g.u, busiest, 4));
        DrawPathMap(pathMap, *g.u, TraceMapRoute(*g.u, *g.tables, 1, far));
        benchmark::DoNotOptimize(pathMap.Pixels().data());
    }
}
BENCHMARK(BM_CapacityMaps)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

// The two dead-end screens as the player sees them, on a console that keeps no transcript: the
// listing, its spinner and every page (a key at each page prompt, Enter at the end).
void BM_CapacityDeadEndScreens(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    const bool clusters = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<testing::TestApp>(std::string(20000, ' ') + "\r", static_cast<int>(state.range(0)));
        t->console.KeepTranscript(false);
        (*t)->u = *g.u;
        (*t)->search.DistanceTable = g.tables->DistanceTable;
        state.ResumeTiming();
        if (clusters)
            RemoteClusterLocator(**t);
        else
            DeadEndAnalysis(**t, 0);
    }
}
BENCHMARK(BM_CapacityDeadEndScreens)->ArgNames({"sectors", "clusters"})->ArgsProduct({{5000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);

// What an import recomputes at its end: classes, back doors, the lanes.
void BM_CapacityAfterImport(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    auto u = std::make_unique<Universe>(*g.u);
    for (auto _ : state) {
        ClassifyPorts(*u);
        FindBackDoors(*u);
        TraceSpaceLanes(*u, *g.tables);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CapacityAfterImport)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

// Quantities of at least 100, a robbing maximum of 20. The listings within a distance are timed
// as their screen runs them, below.
void PairListings(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sectors", "listing", "distance"});
    for (int sectors : {5000, 20000})
        for (char key : {'1', '2', '3', '4', '7', '9'}) b->Args({sectors, key, 0});
}

void BM_CapacityPairs(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    const auto listing = static_cast<PairListing>(state.range(1));
    const PairQuery query{100, static_cast<int>(state.range(2)), 20000};
    std::size_t rows = 0;
    for (auto _ : state) {
        auto found = ListPairs(*g.u, listing, query);
        rows = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CapacityPairs)->Apply(PairListings)->Unit(benchmark::kMillisecond);

// Listings 5 and 8 as their screen runs them: the rows of one first sector at a time, every row
// made, none kept (the screen writes them and pages). On the 5000-sector game the literal
// algorithm (a full search from every first sector) runs in turns beside it; on 20000 sectors it
// takes seconds a run, and the scan is timed alone.
void DistanceListings(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sectors", "listing", "distance"});
    for (int sectors : {5000, 20000})
        for (char key : {'5', '8'})
            for (int distance : {3, 6, 256}) b->Args({sectors, key, distance});
}

void BM_CapacityPairScan(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    const auto listing = static_cast<PairListing>(state.range(1));
    const PairQuery query{100, static_cast<int>(state.range(2)), 20000};
    std::vector<PairRow> rows;
    std::size_t listed = 0, literal = 0;
    const auto scan = [&] {
        DistancePairScan pairs(*g.u, listing, query);
        listed = 0;
        for (int s1 = 1; s1 <= g.u->SectorCount - 1; ++s1) {
            rows.clear();
            pairs.RowsFrom(s1, rows);
            listed += rows.size();
            benchmark::DoNotOptimize(rows.data());
        }
    };
    if (state.range(0) <= ClassicSectors) {
        bench::TimeBesidePeer(state, scan, [&] { literal = testing::LiteralPairs(*g.u, listing, query).size(); });
        if (literal != listed) state.SkipWithError("the scan and the literal algorithm list different rows");
    } else {
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            scan();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["rows"] = static_cast<double>(listed);
}
BENCHMARK(BM_CapacityPairScan)->Apply(DistanceListings)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole import of one full capture of the game, from the file into a universe of its size,
// with its progress lines on a console that keeps no transcript.
void BM_CapacityImportCapture(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    testing::TestApp t("", static_cast<int>(state.range(0)));
    t.console.KeepTranscript(false);
    for (auto _ : state) ImportCapture(*t, g.capturePath);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(g.capture.size()));
}
BENCHMARK(BM_CapacityImportCapture)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

void BM_CapacityDataFile(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    auto read = std::make_unique<Universe>();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeDataFile(EncodeDataFile(*g.u), *read));
}
BENCHMARK(BM_CapacityDataFile)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

void BM_CapacityCimExport(benchmark::State& state) {
    Game& g = GameOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CimExportText(*g.u).size());
}
BENCHMARK(BM_CapacityCimExport)->Apply(BothSizes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
