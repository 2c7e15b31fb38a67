#pragma once
// A random universe shaped like a game's, for randomised checks and benchmarks: 1-6 warps a
// sector, mostly two-way, some one-way; ports in about half the sectors; a few deployments.
// Deterministic for a seed. (The full generator in tools/ also writes capture text.)

#include <cstdint>
#include <random>

#include "core/universe.h"

namespace corvane::testing {

struct RandomUniverseOptions {
    int sectorCount = 5000;
    double oneWayShare = 0.1;      // share of warps added without the way back
    double portShare = 0.5;
    double fighterShare = 0.05;
    int averageWarps = 3;          // outgoing warps a sector aims for, 1..6
};

inline bool AddWarp(Universe& u, int from, int to) {
    WarpList& w = u.WarpTable[from];
    for (int k = 1; k <= MaxWarps; ++k) {
        if (w.Warp[k] == to) return true;
        if (w.Warp[k] == 0) {
            w.Warp[k] = static_cast<int16_t>(to);
            return true;
        }
    }
    return false;
}

inline void FillRandomUniverse(Universe& u, uint32_t seed, const RandomUniverseOptions& options = {}) {
    std::mt19937 random(seed);
    const int n = options.sectorCount;
    auto below = [&](int bound) { return static_cast<int>(random() % static_cast<uint32_t>(bound)); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };

    u.SectorCount = static_cast<int16_t>(n);
    ClearUniverseTables(u);
    // A chain keeps most of the universe connected; random links make it a web.
    for (int s = 2; s <= n; ++s) {
        int t = 1 + below(s - 1);
        AddWarp(u, s, t);
        if (!chance(options.oneWayShare)) AddWarp(u, t, s);
    }
    for (int s = 1; s <= n; ++s) {
        int wanted = 1 + below(options.averageWarps * 2 - 1);
        for (int tries = 0; tries < wanted; ++tries) {
            if (WarpCount(u, s) >= wanted) break;
            int t = 1 + below(n);
            if (t == s) continue;
            AddWarp(u, s, t);
            if (!chance(options.oneWayShare)) AddWarp(u, t, s);
        }
    }
    for (int s = 1; s <= n; ++s) {
        if (chance(options.portShare)) {
            PortRecord& p = u.PortTable[s];
            for (int k = 1; k <= ProductCount; ++k) {
                int amount = 100 + below(3000);
                p.Amount[k] = static_cast<int16_t>(chance(0.5) ? -amount : amount);
                p.Percent[k] = static_cast<int16_t>(10 + below(91));
            }
            p.PortClass = static_cast<uint8_t>(1 + below(8));
        }
        if (chance(options.fighterShare)) u.SectorStatusTable[s].Fighters = static_cast<int16_t>(1 + below(500));
    }
}

}  // namespace corvane::testing
