#include "navigation/remote_clusters.h"

#include "core/known_warps.h"
#include "navigation/dominators.h"

namespace corvane {

// The question for a warp s -> t: with t's own warps cut, can sector 1 still reach s, and can
// neither sector 1 nor s reach any other warp target u of t? Only reachability counts (a search
// is read as 255 or not, never as a distance), and every sector that s reaches in the cut graph
// is reached from sector 1 as soon as s is, so the search from s never decides. What sector 1
// reaches with t cut is t itself if it is reachable at all, and every other reachable sector that
// t does not dominate (when t is sector 1, that leaves sector 1 alone).
std::vector<ClusterGateway> FindRemoteClusters(const Universe& u) {
    std::vector<ClusterGateway> found;
    if (u.SectorCount < 1) return found;
    const DominatorTree tree(u, 1);
    auto reachedWithout = [&](int t, int x) {
        return x == t ? tree.Reachable(t) : tree.Reachable(x) && !tree.Dominates(t, x);
    };

    for (int s = 1; s <= u.SectorCount; ++s) {
        const int slots = KnownWarpCount(u, s);
        for (int k = 1; k <= slots; ++k) {
            const int t = KnownWarp(u, s, k);
            if (t == 0) continue;
            const int tSlots = KnownWarpCount(u, t);
            if (tSlots <= 2) continue;
            bool leadsOn = false, gateway = true;
            for (int j = 1; j <= tSlots && gateway; ++j) {
                int w = KnownWarp(u, t, j);
                if (w == 0 || w == s) continue;
                leadsOn = true;
                if (reachedWithout(t, w)) gateway = false;
            }
            if (leadsOn && !reachedWithout(t, s)) gateway = false;
            if (gateway) found.push_back({static_cast<int16_t>(t), static_cast<int16_t>(s)});
        }
    }
    return found;
}

}  // namespace corvane
