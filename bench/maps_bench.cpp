// The maps on a generated 5000-sector game: a map must be drawn inside one frame (16 ms), and a
// depth whose layout is too much work must be refused at once, not after an exponential walk.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/data_file.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "maps/map_drawing.h"
#include "maps/text_map.h"

namespace corvane {
namespace {

// As a player's data file has it: big ports defined and the major space lanes traced. Made once.
std::unique_ptr<Universe> GeneratedGame(int sectors) {
    auto game = std::make_unique<Universe>();
    Status decoded = DecodeDataFile(generator::DataFileBytes(generator::GenerateGame(sectors, 2002), "bench"), *game);
    if (!decoded) std::abort();
    return game;
}

const Universe& Game5000() {
    static const std::unique_ptr<Universe> u = GeneratedGame(ClassicSectors);
    return *u;
}

// The largest universe a data file holds.
const Universe& Game20000() {
    static const std::unique_ptr<Universe> u = GeneratedGame(MaxSectors);
    return *u;
}

// The best-connected explored sector: the widest map of its depth.
int BusiestSector(const Universe& u) {
    int best = 1;
    for (int s = 1; s <= u.SectorCount; ++s)
        if (WarpCount(u, s) > WarpCount(u, best)) best = s;
    return best;
}

// What the sector map screen does between opening and closing: a fresh surface, layout, drawing.
void BM_SectorMap(benchmark::State& state) {
    const Universe& u = Game5000();
    const int centre = BusiestSector(u);
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Surface surface(640, 480);
        PrepareMapSurface(surface);
        if (!DrawSectorMap(surface, u, centre, depth)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
    MapLayout layout;
    LayoutSectorMap(u, centre, depth, 639, 479, layout);
    int placed = 0;
    for (int s = 1; s <= u.SectorCount; ++s) placed += layout.Placed(s);
    state.counters["placed"] = placed;
    state.counters["laid_out"] = static_cast<double>(SectorMapWork(u, centre, depth));
}
BENCHMARK(BM_SectorMap)->ArgName("depth")->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// The largest walk that is still drawn, next to the refusal of a deeper one: the layout alone,
// and the whole map with every disc it places.
void BM_AtTheWorkLimit(benchmark::State& state) {
    const Universe& u = Game5000();
    const int centre = BusiestSector(u);
    int depth = 1;
    while (SectorMapWork(u, centre, depth + 1) <= SectorMapWorkLimit) ++depth;
    const bool draw = state.range(0) != 0;
    for (auto _ : state) {
        if (draw) {
            Surface surface(640, 480);
            PrepareMapSurface(surface);
            benchmark::DoNotOptimize(DrawSectorMap(surface, u, centre, depth));
        } else {
            MapLayout layout;
            benchmark::DoNotOptimize(LayoutSectorMap(u, centre, depth, 639, 479, layout));
        }
    }
    state.counters["depth"] = depth;
}
BENCHMARK(BM_AtTheWorkLimit)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RefuseTooDeep(benchmark::State& state) {
    const Universe& u = Game5000();
    const int centre = BusiestSector(u);
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Status check = CheckSectorMapDepth(u, centre, depth);
        if (check) state.SkipWithError("not refused");
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(BM_RefuseTooDeep)->ArgName("depth")->Arg(30)->Arg(32767)->Unit(benchmark::kMillisecond);

// The text map of the widest sector map a 20 000-sector game still draws, in windows of 80 x 25,
// 200 x 60 and 400 x 120 (a large screen's), next to the pixel map of the same depth (its peer,
// arg 0). Numbers stand wherever the window has room: the bigger windows place thousands.
void BM_TextMapAtTheWorkLimit(benchmark::State& state) {
    const Universe& u = Game20000();
    const int centre = BusiestSector(u);
    int depth = 1;
    while (SectorMapWork(u, centre, depth + 1) <= SectorMapWorkLimit) ++depth;
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    int labels = 0, leftOut = 0;
    for (auto _ : state) {
        if (columns == 0) {
            Surface surface(640, 480);
            PrepareMapSurface(surface);
            benchmark::DoNotOptimize(DrawSectorMap(surface, u, centre, depth));
        } else {
            TextMap map = SectorTextMap(u, centre, depth, columns, rows, "Press [ENTER] to continue");
            labels = static_cast<int>(map.labels.size());
            leftOut = map.leftOut;
            benchmark::DoNotOptimize(map.frame.At(0, 0));
        }
    }
    state.counters["depth"] = depth;
    state.counters["labels"] = labels;
    state.counters["left_out"] = leftOut;
}
BENCHMARK(BM_TextMapAtTheWorkLimit)->ArgNames({"columns", "rows"})->Args({0, 0})->Args({80, 25})->Args({200, 60})->Args({400, 120})
    ->Unit(benchmark::kMillisecond);

// The trace and the drawing of a path map across the universe.
void BM_PathMap(benchmark::State& state) {
    const Universe& u = Game5000();
    auto tables = std::make_unique<SearchTables>();
    const int from = BusiestSector(u);
    SearchFrom(u, from, tables->HopTable);
    int to = from;
    for (int s = 1; s <= u.SectorCount; ++s)
        if (tables->HopTable[s] != Unreachable && tables->HopTable[s] > tables->HopTable[to]) to = s;
    for (auto _ : state) {
        Surface surface(640, 480);
        PrepareMapSurface(surface);
        DrawPathMap(surface, u, TraceMapRoute(u, *tables, from, to));
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
    state.counters["sectors"] = static_cast<double>(TraceMapRoute(u, *tables, from, to).sectors.size());
}
BENCHMARK(BM_PathMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
