/*
 * Answers two questions about the whole universe with plain passes over its sectors: which
 * unexplored ones no known warp leads to, and how many lie at each distance of an already filled
 * table.
 */
#include "navigation/sector_analysis.h"

#include <bitset>

namespace corvane {

std::vector<int> EtherProbeTargets(const Universe& u) {
    std::vector<int> targets;
    for (int s = 1; s <= u.SectorCount; ++s)
        if (!IsExplored(u, s)) targets.push_back(s);
    if (targets.empty()) return targets;

    // One pass marks every warp target, instead of a scan of all warps per unexplored sector.
    std::bitset<MaxSectors + 1> targeted;
    for (int t = 1; t <= u.SectorCount; ++t) {
        const WarpList& warps = u.WarpTable[t];
        for (int k = 1; k <= WarpCount(warps); ++k) {
            int w = warps.Warp[k];
            if (u.IsSector(w)) targeted.set(static_cast<std::size_t>(w));
        }
    }
    std::erase_if(targets, [&](int s) { return targeted.test(static_cast<std::size_t>(s)); });
    return targets;
}

DistanceCounts DistanceHistogram(const Universe& u, const SectorTable& distances) {
    DistanceCounts counts{};
    for (int s = 1; s <= u.SectorCount; ++s) {
        int d = distances[s];
        // The range test also keeps d inside the 31 counters; 0, the start of the search, and 31
        // or more are not counted.
        if (d >= 1 && d <= 30) ++counts[static_cast<std::size_t>(d)];
    }
    return counts;
}

}  // namespace corvane
