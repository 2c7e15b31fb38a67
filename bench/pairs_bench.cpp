// The trading pair listings on a generated, fully explored universe of 5000 sectors: the fast
// scan against the plain algorithm, and the distance listings through the screen.

#include <benchmark/benchmark.h>

#include <memory>

#include "console_harness.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "literal_pairs.h"
#include "ports/paired_ports_menu.h"
#include "ports/port_menu.h"
#include "ports/trading_pairs.h"
#include "random_universe.h"

namespace corvane {
namespace {

// The function-local static is filled on the first call and then shared, so the fast scan and the
// literal algorithm run on identical data. The fixed seed 2002 keeps runs comparable.
const Universe& BenchUniverse() {
    static const std::unique_ptr<Universe> u = [] {
        auto made = std::make_unique<Universe>();
        testing::FillRandomUniverse(*made, 2002);
        return made;
    }();
    return *u;
}

// A game from the universe generator with every sector explored.
const Universe& GameUniverse() {
    // Built once like the random universe and returned as const, so no benchmark can change the
    // ports another one reads.
    static const std::unique_ptr<Universe> u = [] {
        auto made = std::make_unique<Universe>();
        generator::GenerateOptions options;
        options.exploredShare = 1.0;
        generator::FillUniverse(generator::GenerateGame(5000, 1994, options), *made, generator::BigPortView::Defined);
        return made;
    }();
    return *u;
}

// Quantities of at least 100, a robbing maximum of 20 (every two-way pair of ports).
PairQuery QueryFor(int maxDistance) { return PairQuery{100, maxDistance, 20000}; }

// Argument 0 is the listing's key as a character code, cast straight to PairListing, and argument
// 1 is the greatest distance. With ASCII, the pair {'5', 3} arrives as 53 and 3.
void BM_ListPairs(benchmark::State& state) {
    const auto listing = static_cast<PairListing>(state.range(0));
    const PairQuery query = QueryFor(static_cast<int>(state.range(1)));
    std::size_t rows = 0;
    for (auto _ : state) {
        auto found = ListPairs(BenchUniverse(), listing, query);
        // Overwritten on each pass, not summed, so the counter shows the rows of one listing
        // whatever the iteration count.
        rows = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Takes the same arguments and universe as BM_ListPairs, so equal arguments give times and row
// counts that can be set side by side.
void BM_LiteralPairs(benchmark::State& state) {
    const auto listing = static_cast<PairListing>(state.range(0));
    const PairQuery query = QueryFor(static_cast<int>(state.range(1)));
    std::size_t rows = 0;
    for (auto _ : state) {
        auto found = testing::LiteralPairs(BenchUniverse(), listing, query);
        rows = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Registers twelve runs: six listings at distance 0, then listings 5 and 8 at three distances
// each.
void AllListings(benchmark::internal::Benchmark* b) {
    for (char key : {'1', '2', '3', '4', '7', '9'}) b->Args({key, 0});
    for (char key : {'5', '8'})
        for (int distance : {3, 6, 256}) b->Args({key, distance});
}

BENCHMARK(BM_ListPairs)->Apply(AllListings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralPairs)->Apply(AllListings)->Unit(benchmark::kMillisecond);

void BM_ListPairsGame(benchmark::State& state) {
    const auto listing = static_cast<PairListing>(state.range(0));
    const PairQuery query = QueryFor(static_cast<int>(state.range(1)));
    std::size_t rows = 0;
    // Only the size outlives the statement; the list is a temporary, so freeing it is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(rows = ListPairs(GameUniverse(), listing, query).size());
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_LiteralPairsGame(benchmark::State& state) {
    const auto listing = static_cast<PairListing>(state.range(0));
    const PairQuery query = QueryFor(static_cast<int>(state.range(1)));
    std::size_t rows = 0;
    for (auto _ : state) benchmark::DoNotOptimize(rows = testing::LiteralPairs(GameUniverse(), listing, query).size());
    state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_ListPairsGame)->Apply(AllListings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralPairsGame)->Apply(AllListings)->Unit(benchmark::kMillisecond);

// Listing 8 through the screen: spinner, key poll, entries and page prompts on a scripted console.
void BM_EquipmentTransportScreen(benchmark::State& state) {
    for (auto _ : state) {
        // The menu consumes its scripted keys, so each pass needs a new app. Building it and
        // copying the shared universe into it happen while the clock is stopped.
        state.PauseTiming();
        // The 2000 spaces are a stock of keys for the prompts met along the way, and the closing
        // keys follow them.
        auto t = std::make_unique<testing::TestApp>("83\r" + std::string(2000, ' ') + "\rq", 5000);
        (*t)->u = state.range(0) != 0 ? BenchUniverse() : GameUniverse();
        state.ResumeTiming();
        PairedPortsMenu(**t);
        benchmark::DoNotOptimize(t->console.Transcript().size());
    }
}
BENCHMARK(BM_EquipmentTransportScreen)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
