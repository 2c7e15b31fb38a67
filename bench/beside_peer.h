#pragma once
// A step timed beside its peer (the literal algorithm, a memchr line loop) in one run, in turns, so
// that both see the same load on a shared machine: the benchmark's time is the step's own, and the
// counters give the peer's time and the lowest and the median ratio of the pairs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace corvane::bench {

// Register with ->UseManualTime(). Each iteration runs both once; which of the two runs first
// alternates, so neither always finds the caches the other left.
template <typename Step, typename Peer>
void TimeBesidePeer(benchmark::State& state, Step step, Peer peer) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios, peerSeconds;
    bool peerFirst = true;
    for (auto _ : state) {
        double stepTime = 0, peerTime = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool runPeer = (turn == 0) == peerFirst;
            const auto start = Clock::now();
            if (runPeer) {
                peer();
            } else {
                step();
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            (runPeer ? peerTime : stepTime) = seconds;
        }
        peerFirst = !peerFirst;
        state.SetIterationTime(stepTime);
        ratios.push_back(stepTime / std::max(peerTime, 1e-9));
        peerSeconds.push_back(peerTime);
    }
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    std::sort(peerSeconds.begin(), peerSeconds.end());
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["peer_ms_median"] = peerSeconds[peerSeconds.size() / 2] * 1000;
}

}  // namespace corvane::bench
