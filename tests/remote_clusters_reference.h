#pragma once
// The remote cluster search exactly as first written: for every warp s -> t into a sector with
// three or more warps, cut t's warps, search from s and from sector 1, decide, restore. It works on
// a copy, so the caller's universe is never touched. Used to check the fast version.

#include <memory>
#include <vector>

#include "core/search.h"
#include "navigation/remote_clusters.h"

namespace corvane::testing {

inline std::vector<ClusterGateway> ReferenceRemoteClusters(const Universe& original) {
    auto u = std::make_unique<Universe>(original);
    auto hops = std::make_unique<SectorTable>();
    auto fromS = std::make_unique<SectorTable>();
    const int n = u->SectorCount;
    auto warp = [&](const WarpList& list, int k) {
        int w = list.Warp[k];
        return w >= 1 && w <= n ? w : 0;
    };
    auto count = [&](const WarpList& list) {
        for (int k = MaxWarps; k >= 1; --k)
            if (warp(list, k) != 0) return k;
        return 0;
    };

    std::vector<ClusterGateway> found;
    for (int s = 1; s <= n; ++s) {
        for (int k = 1; k <= count(u->WarpTable[s]); ++k) {
            int t = warp(u->WarpTable[s], k);
            if (t == 0 || count(u->WarpTable[t]) <= 2) continue;
            const WarpList saved = u->WarpTable[t];
            u->WarpTable[t] = WarpList{};
            SearchFrom(*u, s, *hops);
            *fromS = *hops;
            SearchFrom(*u, 1, *hops);
            bool gateway = true;
            for (int j = 1; j <= count(saved); ++j) {
                int w = warp(saved, j);
                if (w == 0 || w == s) continue;
                if ((*hops)[w] != 255 || (*fromS)[w] != 255 || (*hops)[s] == 255) gateway = false;
            }
            u->WarpTable[t] = saved;
            if (gateway) found.push_back({static_cast<int16_t>(t), static_cast<int16_t>(s)});
        }
    }
    return found;
}

}  // namespace corvane::testing
