#pragma once
// The whole-universe questions of the Sector Functions menu, as plain results for the screens.

#include <array>
#include <vector>

#include "core/search.h"
#include "core/universe.h"

namespace corvane {

// The sectors nothing is known about, ascending: no known warps of their own, and no known warp
// of any sector leads to them.
std::vector<int> EtherProbeTargets(const Universe& u);

// counts[d] for d = 1..30: the sectors whose distance in the table is exactly d (counts[0] unused).
using DistanceCounts = std::array<int, 31>;
DistanceCounts DistanceHistogram(const Universe& u, const SectorTable& distances);

}  // namespace corvane
