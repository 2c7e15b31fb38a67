// The shell's questions as whole processes, the way a player's script runs them: `corvane route`,
// `sector`, `ports`, `pairs` and `deadends` on the data file of a generated, fully explored
// 20 000-sector game, each beside `cat` of the same data file in the same run. A query's time
// is its start, its whole read of the file, its answer and its exit.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "beside_peer.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"

extern char** environ;

namespace corvane {
namespace {

const std::string& DataFile() {
    static const std::string path = [] {
        generator::GenerateOptions options;
        options.exploredShare = 1.0;
        const generator::GameModel game = generator::GenerateGame(MaxSectors, 2002, options);
        const std::vector<uint8_t> bytes = generator::DataFileBytes(game, "Query benchmark");
        const std::string name = (std::filesystem::temp_directory_path() / "corvane-query-bench.crv").string();
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return name;
    }();
    return path;
}

// Runs a program with its output to /dev/null and waits for it; false when it did not exit 0.
bool Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        while (waitpid(pid, &status, 0) < 0) {
        }
    posix_spawn_file_actions_destroy(&actions);
    return status == 0;
}

const std::vector<std::vector<std::string>>& Queries() {
    static const std::vector<std::vector<std::string>> queries = {
        {"route", "1", "19999"},
        {"route", "1", "19999", "--json"},
        {"route", "17", "12345", "--via", "7000"},
        {"sector", "1", "500", "19999", "--from", "1"},
        {"sector", "1", "500", "19999", "--from", "1", "--json"},
        {"ports", "--buys", "equipment", "--near", "1", "--within", "8"},
        {"ports", "--json"},
        {"pairs"},
        {"pairs", "--listing", "4", "--json"},
        {"pairs", "--listing", "5", "--within", "4"},
        {"deadends"},
        {"deadends", "--json"},
    };
    return queries;
}

void BM_QueryBesideCat(benchmark::State& state) {
    const std::vector<std::string>& query = Queries()[static_cast<std::size_t>(state.range(0))];
    std::vector<std::string> command = {CORVANE_BINARY, query[0], DataFile()};
    command.insert(command.end(), query.begin() + 1, query.end());
    std::string label;
    for (const std::string& word : query) label += (label.empty() ? "" : " ") + word;
    state.SetLabel(label);
    if (!Run(command)) {
        state.SkipWithError(("corvane " + label + " failed").c_str());
        return;
    }
    bool ok = true;
    bench::TimeBesidePeer(state, [&] { ok = Run(command) && ok; }, [&] { Run({"cat", DataFile()}); });
    if (!ok) state.SkipWithError("a query failed");
}
BENCHMARK(BM_QueryBesideCat)->DenseRange(0, 11)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
