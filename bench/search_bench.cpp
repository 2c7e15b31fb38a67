// Breadth-first search on a game-sized universe, beside Boost.Graph's breadth_first_search on the
// same graph, so the figures can be read against the search a C++ programmer would reach for.
// Each benchmark reports the heap allocations it makes per call.

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/two_bit_color_map.hpp>
#include <boost/graph/visitors.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/search.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "random_universe.h"

// Counts heap allocations, so a benchmark can show that a search makes none. (GCC cannot see that
// the replaced operator new hands out malloc'ed memory.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Only ever rises: each benchmark uses the difference of two readings, so nothing resets it.
// Relaxed order is enough because the count guards no other data.
std::atomic<long> gAllocations{0};
}

// The default array and nothrow forms of new call this one, so they are counted as well; direct
// malloc calls are not. malloc may answer a size of 0 with null, which would look like exhausted
// memory here, so 1 byte is asked for instead.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Both forms are replaced along with new: the memory came from malloc, so it has to go back
// through free whichever form the compiler picks.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace corvane {
namespace {

constexpr int Sectors = 5000;
constexpr uint32_t Seed = 2002;

using CsrGraph = boost::compressed_sparse_row_graph<boost::directedS>;
using ListGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;

// One universe and its graph forms, built once for every benchmark: a generated, fully explored
// game (shape 0), or a random graph of the same size (shape 1).
struct World {
    std::unique_ptr<Universe> u = std::make_unique<Universe>();
    std::unique_ptr<SearchTables> tables = std::make_unique<SearchTables>();
    std::vector<std::pair<int, int>> edges;  // 0-based, in warp order
    std::unique_ptr<CsrGraph> csr;
    std::unique_ptr<ListGraph> list;
    std::vector<int> starts;
    std::vector<std::pair<int, int>> routes;

    explicit World(int shape) {
        if (shape == 0) {
            generator::GenerateOptions options;
            options.exploredShare = 1.0;
            generator::FillUniverse(generator::GenerateGame(Sectors, Seed, options), *u, generator::BigPortView::Defined);
        } else {
            testing::FillRandomUniverse(*u, Seed, {.sectorCount = Sectors});
        }
        // Taking the sectors in rising order leaves the edges sorted by source, as
        // edges_are_sorted below promises to the CSR constructor; another loop order would break
        // that promise.
        for (int s = 1; s <= Sectors; ++s)
            for (int k = 1; k <= MaxWarps; ++k) {
                int t = u->WarpTable[s].Warp[k];
                // Entries outside 1..Sectors, such as 0, have no vertex and are left out. A warp
                // from sector 1 to sector 5000 becomes the edge (0, 4999).
                if (t >= 1 && t <= Sectors) edges.emplace_back(s - 1, t - 1);
            }
        csr = std::make_unique<CsrGraph>(boost::edges_are_sorted, edges.begin(), edges.end(), Sectors);
        list = std::make_unique<ListGraph>(edges.begin(), edges.end(), Sectors);
        std::mt19937 random(Seed);
        for (int i = 0; i < 64; ++i) {
            starts.push_back(1 + static_cast<int>(random() % Sectors));
            routes.emplace_back(1 + static_cast<int>(random() % Sectors), 1 + static_cast<int>(random() % Sectors));
        }
    }
};

// Builds a world on first request and keeps it until exit. The shape is an index, so it must be 0
// or 1. main asks for both through SameDistances before the benchmarks run, which keeps the
// building out of their times and allocation counts.
World& TheWorld(int shape) {
    static std::unique_ptr<World> worlds[2];
    if (!worlds[shape]) worlds[shape] = std::make_unique<World>(shape);
    return *worlds[shape];
}

// A first-in-first-out buffer for Boost's search over storage made once: pushing and popping
// never allocate, unlike boost::queue's deque.
class FixedQueue {
public:
    using value_type = std::size_t;
    // The capacity must cover all pushes between two calls of clear, as a popped slot is not
    // reused and push checks no bound.
    explicit FixedQueue(std::size_t capacity) : slots_(capacity) {}
    void push(std::size_t v) { slots_[tail_++] = v; }
    void pop() { ++head_; }
    std::size_t& top() { return slots_[head_]; }
    const std::size_t& top() const { return slots_[head_]; }
    bool empty() const { return head_ == tail_; }
    std::size_t size() const { return tail_ - head_; }
    // Needed before each search: one that reached all 5000 vertices leaves tail_ at 5000, and the
    // next push would write past the last slot.
    void clear() { head_ = tail_ = 0; }

private:
    std::vector<std::size_t> slots_;
    std::size_t head_ = 0, tail_ = 0;   // each vertex is pushed at most once per search
};

// Boost's search as usually written: a distance recorder on tree edges, default colour map and queue.
template <typename Graph>
void BoostDistances(const Graph& g, int start, std::vector<int>& distance) {
    // The recorder writes only on a tree edge, setting the target to its source's distance plus 1.
    // Unreached vertices therefore keep this -1, and the start, which no tree edge leads to, needs
    // its 0 beforehand: from vertex 0, a tree edge to vertex 7 gives 0 + 1 = 1.
    std::fill(distance.begin(), distance.end(), -1);
    distance[static_cast<std::size_t>(start)] = 0;
    boost::breadth_first_search(
        g, static_cast<typename boost::graph_traits<Graph>::vertex_descriptor>(start),
        boost::visitor(boost::make_bfs_visitor(boost::record_distances(distance.data(), boost::on_tree_edge()))));
}

// The same with its colour map and queue made once, outside the timed loop: no allocation per call.
void BoostDistancesPrepared(const CsrGraph& g, int start, std::vector<int>& distance,
                            boost::two_bit_color_map<>& colour, FixedQueue& queue) {
    std::fill(distance.begin(), distance.end(), -1);
    distance[static_cast<std::size_t>(start)] = 0;
    // breadth_first_visit takes the colours as it finds them, unlike breadth_first_search. Without
    // this pass, vertices blackened by the previous search would count as visited and be skipped.
    // The pass is part of the timed work.
    for (std::size_t v = 0; v < static_cast<std::size_t>(Sectors); ++v) put(colour, v, boost::two_bit_white);
    queue.clear();
    boost::breadth_first_visit(
        g, static_cast<std::size_t>(start), queue,
        boost::make_bfs_visitor(boost::record_distances(distance.data(), boost::on_tree_edge())), colour);
}

// Both searches must agree on every sector, or the figures compare different work.
bool SameDistances(int shape) {
    World& w = TheWorld(shape);
    std::vector<int> distance(Sectors);
    for (int start : w.starts) {
        // Sector numbers start at 1 and Boost's vertices at 0, so the same search begins at start
        // here and at start - 1 there, and distance[s - 1] is compared with HopTable[s].
        SearchFrom(*w.u, start, w.tables->HopTable);
        BoostDistances(*w.csr, start - 1, distance);
        for (int s = 1; s <= Sectors; ++s) {
            int d = distance[static_cast<std::size_t>(s - 1)];
            // Boost gives the true number of hops while HopTable holds the wrapped form, so
            // Boost's figure is converted first; -1 means the vertex was not reached.
            int expected = d < 0 ? Unreachable : WrappedDistance(d);
            if (w.tables->HopTable[s] != expected) {
                std::fprintf(stderr, "search_bench: from %d, sector %d: SearchFrom %d, Boost %d\n", start, s,
                             w.tables->HopTable[s], d);
                return false;
            }
        }
    }
    return true;
}

// Call it after the timed loop, with a reading taken just before that loop, so that setup is not
// counted: 3000 allocations over 1000 iterations are reported as 3. The counter is shared by all
// threads.
void CountAllocations(benchmark::State& state, long before) {
    state.counters["allocs/call"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_SearchFrom(benchmark::State& state) {
    World& w = TheWorld(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    long before = gAllocations.load();
    for (auto _ : state) {
        SearchFrom(*w.u, w.starts[i++ % w.starts.size()], w.tables->HopTable);
        // The benchmark itself never reads the table; these two calls keep the compiler from
        // dropping the search's writes as unused.
        benchmark::DoNotOptimize(w.tables->HopTable.items.data());
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}
// The argument is the shape given to TheWorld. Its name becomes part of the benchmark's name, as
// in BM_SearchFrom/random:0, which PrintSearchRatios looks up, so the two must change together.
BENCHMARK(BM_SearchFrom)->ArgName("random")->Arg(0)->Arg(1);

void BM_BoostBfsCsr(benchmark::State& state) {
    World& w = TheWorld(static_cast<int>(state.range(0)));
    std::vector<int> distance(Sectors);
    std::size_t i = 0;
    long before = gAllocations.load();
    for (auto _ : state) {
        BoostDistances(*w.csr, w.starts[i++ % w.starts.size()] - 1, distance);
        benchmark::DoNotOptimize(distance.data());
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_BoostBfsCsr)->ArgName("random")->Arg(0)->Arg(1);

void BM_BoostBfsCsrPrepared(benchmark::State& state) {
    World& w = TheWorld(static_cast<int>(state.range(0)));
    std::vector<int> distance(Sectors);
    // The colour map and the queue are made before the counter is read, so their storage stays out
    // of allocs/call; each has room for every vertex.
    boost::two_bit_color_map<> colour(Sectors);
    FixedQueue queue(Sectors);
    std::size_t i = 0;
    long before = gAllocations.load();
    for (auto _ : state) {
        BoostDistancesPrepared(*w.csr, w.starts[i++ % w.starts.size()] - 1, distance, colour, queue);
        benchmark::DoNotOptimize(distance.data());
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_BoostBfsCsrPrepared)->ArgName("random")->Arg(0)->Arg(1);

void BM_BoostBfsAdjacencyList(benchmark::State& state) {
    World& w = TheWorld(static_cast<int>(state.range(0)));
    std::vector<int> distance(Sectors);
    std::size_t i = 0;
    long before = gAllocations.load();
    for (auto _ : state) {
        BoostDistances(*w.list, w.starts[i++ % w.starts.size()] - 1, distance);
        benchmark::DoNotOptimize(distance.data());
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_BoostBfsAdjacencyList)->ArgName("random")->Arg(0)->Arg(1);

void BM_TracePath(benchmark::State& state) {
    World& w = TheWorld(static_cast<int>(state.range(0)));
    PathList path;
    std::size_t i = 0;
    long before = gAllocations.load();
    for (auto _ : state) {
        // Both ends are sector numbers from 1 and are passed on unchanged, with no shift as for
        // Boost.
        auto [from, to] = w.routes[i++ % w.routes.size()];
        TracePath(*w.u, *w.tables, from, to, path);
        benchmark::DoNotOptimize(path.items.data());
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_TracePath)->ArgName("random")->Arg(0)->Arg(1);

// Keeps each benchmark's time per call so the run can end with the ratios: the searches beside
// Boost's, the imports beside the memchr line count (bench/import_bench.cpp).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark; without, its one run does.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.str();
            // Single runs overwrite one another until a median arrives, and are ignored after it.
            // Repetitions of 5, 6 and 9 ms, in that order, leave 9 ms until the median replaces it
            // with 6 ms. The time comes in the run's own unit, hence the conversion.
            if (median || (run.run_type == Run::RT_Iteration && !medians_.count(name)))
                nanoseconds_[name] = run.GetAdjustedRealTime() * ToNanoseconds(run.time_unit);
            if (median) medians_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        PrintSearchRatios();
        PrintImportRatios();
    }

private:
    void PrintSearchRatios() const {
        for (const char* shape : {"/random:0", "/random:1"}) {
            // A benchmark that was filtered out or failed has no entry. Without SearchFrom's time
            // there is nothing to divide by, so the whole shape is skipped; a missing peer costs
            // only its own line.
            auto search = nanoseconds_.find(std::string("BM_SearchFrom") + shape);
            if (search == nanoseconds_.end()) continue;
            std::printf("\nSearchFrom on %d sectors, %s: %.1f us per search\n", Sectors,
                        shape == std::string("/random:0") ? "a generated, fully explored game" : "a random graph",
                        search->second / 1000);
            for (const char* peer : {"BM_BoostBfsCsr", "BM_BoostBfsCsrPrepared", "BM_BoostBfsAdjacencyList"}) {
                auto found = nanoseconds_.find(std::string(peer) + shape);
                if (found == nanoseconds_.end()) continue;
                // peer + 3 drops the BM_ prefix. With 150000 ns for the peer and 50000 ns for
                // SearchFrom this prints 150.0 us and 3.00 x.
                std::printf("%-26s %8.1f us, %.2f x the time of SearchFrom\n", peer + 3, found->second / 1000,
                            found->second / search->second);
            }
        }
    }

    // The import benchmarks all read the same 100 MB: each beside the memchr line count of it.
    void PrintImportRatios() const {
        for (const char* kind : {"/ansi:0", "/ansi:1"}) {
            auto memchr = nanoseconds_.find(std::string("BM_MemchrLines") + kind);
            if (memchr == nanoseconds_.end()) continue;
            std::printf("\nImport of 100 MB of %s capture: the memchr line count takes %.1f ms\n",
                        kind == std::string("/ansi:0") ? "plain" : "coloured", memchr->second / 1e6);
            for (const char* peer :
                 {"BM_CaptureReaderLines", "BM_ReadCaptureFromMemory", "BM_ImportCaptureFile", "BM_ImportCaptureTerminal"}) {
                auto found = nanoseconds_.find(std::string(peer) + kind);
                if (found == nanoseconds_.end()) continue;
                std::printf("%-26s %8.1f ms, %.2f x the time of the memchr count\n", peer + 3, found->second / 1e6,
                            found->second / memchr->second);
            }
        }
    }

    static double ToNanoseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1;
        }
    }
    std::map<std::string, double> nanoseconds_;
    // Names whose entry in nanoseconds_ is a median, which a single run may no longer replace.
    std::set<std::string> medians_;
};

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // A disagreement ends the program with status 1 before any figure is printed.
    if (!corvane::SameDistances(0) || !corvane::SameDistances(1)) return 1;
    corvane::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
