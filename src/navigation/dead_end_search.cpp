/*
 * Follows each sector with a single known warp outward until a sector with three or more warps is
 * met, keeping the sectors passed and marking the walk one-way when it cannot go on.
 */
#include "navigation/dead_end_search.h"

#include "core/known_warps.h"

namespace corvane {

std::vector<DeadEnd> FindDeadEnds(const Universe& u, int minDepth) {
    std::vector<DeadEnd> found;
    DeadEnd walk;
    for (int i = 1; i <= u.SectorCount; ++i) {
        if (KnownWarpCount(u, i) != 1) continue;
        walk.sector = static_cast<int16_t>(i);
        walk.chain.clear();
        walk.oneWay = false;
        int prev = i;
        int cur = KnownWarp(u, i, 1);
        // With 5 -> 9, 9 -> 5 and 12, and four warps at 12, sector 5 gets chain {9}, junction 12
        // and depth 2. A junction right next door leaves the chain empty and the depth 1.
        while (KnownWarpCount(u, cur) < 3) {
            walk.chain.push_back(static_cast<int16_t>(cur));
            int next = 0;
            if (KnownWarp(u, cur, 1) == prev)
                next = KnownWarp(u, cur, 2);
            else if (KnownWarp(u, cur, 2) == prev)
                next = KnownWarp(u, cur, 1);
            // No warp back, or the only way on is the way back: the corridor cannot be followed.
            if (next == 0) {
                walk.oneWay = true;
                break;
            }
            prev = cur;
            cur = next;
        }
        walk.junction = walk.oneWay ? 0 : static_cast<int16_t>(cur);
        if (walk.Depth() >= minDepth) found.push_back(walk);
    }
    return found;
}

}  // namespace corvane
