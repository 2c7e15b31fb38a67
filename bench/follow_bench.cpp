// Following a capture on a generated, fully explored 20 000-sector game: the time from a screen's
// arrival in the capture file (100 lines of the game's text appended) to its import, the derived
// data brought up to date; beside it, in turns, the same screen imported on its own as key I
// would (open, negate, read, derive), the literal way of getting it in. The program looks at the
// capture every 20 ms while it waits for a key, which adds at most that to the time shown.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "beside_peer.h"
#include "follow/capture_follower.h"
#include "generator/capture_writer.h"
#include "generator/game_model.h"

namespace corvane {
namespace {

class UnwatchedEvents final : public ImportEvents {
    void Step(ImportStep) override {}
    void NewInformation(const ImportItem&) override {}
    bool WatchesItems() const override { return false; }
    void LaneTraced(SpaceLane) override {}
    void ReadFailed(const Status&) override {}
};

struct FollowedGame {
    generator::GameModel model;
    std::string capture;                // the whole game's capture
    std::vector<std::string> screens;   // it, cut into screens of 100 lines
};

const FollowedGame& BigGame() {
    static const FollowedGame game = [] {
        FollowedGame g;
        generator::GenerateOptions options;
        options.exploredShare = 1.0;
        g.model = generator::GenerateGame(MaxSectors, 2002, options);
        g.capture = generator::WriteCapture(g.model, {.ansi = true});
        std::size_t start = 0, lines = 0;
        for (std::size_t at = 0; at < g.capture.size(); ++at) {
            if (g.capture[at] != '\n' || ++lines < 100) continue;
            g.screens.push_back(g.capture.substr(start, at + 1 - start));
            start = at + 1;
            lines = 0;
        }
        return g;
    }();
    return game;
}

std::unique_ptr<Workspace> ImportedWorkspace(const FollowedGame& game) {
    auto ws = std::make_unique<Workspace>();
    ws->u.SectorCount = MaxSectors;
    ClearUniverseTables(ws->u);
    ws->u.CurrentSector = 1;
    ws->FinishOpening();
    UnwatchedEvents events;
    CaptureReader lines(game.capture);
    ws->Import(lines, events);
    ws->RecordBigPorts();
    return ws;
}

void BM_FollowScreenArrivalToImport(benchmark::State& state) {
    const FollowedGame& game = BigGame();
    auto followed = ImportedWorkspace(game);
    auto alone = ImportedWorkspace(game);
    const std::string path = (std::filesystem::temp_directory_path() / ("corvane-follow-bench-" + std::to_string(::getpid()) + ".cap")).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
    UnwatchedEvents events;
    CaptureFollower follower(*followed, path, events);
    follower.StartAtEnd();
    std::ofstream capture(path, std::ios::binary | std::ios::app);
    std::size_t next = 0;
    bench::TimeBesidePeer(
        state,
        [&] {
            capture << game.screens[next % game.screens.size()] << std::flush;   // the screen arrives
            if (follower.Poll().bytes == 0) state.SkipWithError("the screen was not read");
        },
        [&] {
            CaptureReader lines(game.screens[next % game.screens.size()]);
            alone->Import(lines, events);
            ++next;
        });
    follower.Finish();
    std::filesystem::remove(path);
}
BENCHMARK(BM_FollowScreenArrivalToImport)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
