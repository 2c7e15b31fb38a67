// The telnet relay's throughput beside socat relaying the same stream, in one run: a source on
// 127.0.0.1 sends 32 MB of game text to each client through the relay (which also writes its
// capture) or through socat, and a sink reads it to the end.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "loopback_peers.h"
#include "platform/stop_request.h"
#include "relay/relay.h"

extern char** environ;

namespace corvane {
namespace {

using namespace testing;

constexpr std::size_t StreamSize = 32u << 20;

// A game that sends StreamSize bytes of sector displays to every client, then closes.
class StreamingGame {
public:
    StreamingGame() {
        std::string line = "\x1b[1;32mSector  \x1b[33m: \x1b[1;36m1234 \x1b[0;32min \x1b[34muncharted space.\r\n";
        while (block_.size() < (1u << 16)) block_ += line;
        block_.resize(1u << 16);   // StreamSize is a whole number of blocks
        bool loopback = false;
        (void)ListenOn({"127.0.0.1", 0}, listener_, loopback);
        thread_ = std::thread([this] { Serve(); });
    }
    ~StreamingGame() {
        stop_.Request();
        thread_.join();
    }
    int Port() const { return LocalEndpoint(listener_).port; }

private:
    void Serve() {
        std::vector<bool> ready;
        while (WaitReadable({stop_.Fd(), listener_.Fd()}, -1, ready) && !ready[0]) {
            Socket client;
            Endpoint peer;
            if (!AcceptClient(listener_, client, peer)) continue;
            for (std::size_t sent = 0; sent < StreamSize; sent += block_.size())
                if (!SendAll(client, block_, stop_.Fd())) break;
        }
    }

    std::string block_;
    Socket listener_;
    StopRequest stop_;
    std::thread thread_;
};

// Reads one whole stream from the relay at port.
void Drain(benchmark::State& state, int port) {
    Socket sink = ConnectToLoopback(port);
    const std::size_t got = ReadUntilClosed(sink, SecondsFromNow(60)).size();
    if (got != StreamSize) state.SkipWithError("the stream did not arrive whole");
}

void BM_RelayThroughput(benchmark::State& state) {
    StreamingGame game;
    const std::filesystem::path capture = std::filesystem::temp_directory_path() /
                                          ("corvane-bench-" + std::to_string(::getpid()) + ".cap");
    RelayOptions options;
    options.listen = {"127.0.0.1", 0};
    options.game = {"127.0.0.1", game.Port()};
    options.capture = capture.string();
    std::unique_ptr<Relay> relay;
    if (!Relay::Start(options, relay)) {
        state.SkipWithError("the relay did not start");
        return;
    }
    StopRequest stop;
    std::thread running([&] { relay->Run(stop.Fd(), {[](const std::string&) {}, [](const std::string&) {}}); });
    for (auto _ : state) {
        Drain(state, relay->Listening().port);
        std::filesystem::resize_file(capture, 0);   // the page cache, not the disk, is what is timed
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * StreamSize));
    stop.Request();
    running.join();
    std::filesystem::remove(capture);
}
BENCHMARK(BM_RelayThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SocatThroughput(benchmark::State& state) {
    StreamingGame game;
    const int port = UnusedLoopbackPort();
    std::vector<std::string> args = {"socat", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                                     "TCP:127.0.0.1:" + std::to_string(game.Port())};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its complaint about the probe connection below would only clutter the table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "socat", &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        state.SkipWithError("socat is not installed (make bench-deps)");
        return;
    }
    // socat listens once it has started: try for up to 5 seconds.
    bool listening = false;
    for (const Deadline deadline = SecondsFromNow(5); !listening && MillisecondsLeft(deadline) > 0;) {
        Socket probe;
        listening = ConnectTo({"127.0.0.1", port}, 1000, -1, probe).ok();
        if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!listening) state.SkipWithError("socat did not listen");
    for (auto _ : state) {
        if (!listening) break;
        Drain(state, port);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * StreamSize));
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}
BENCHMARK(BM_SocatThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane
