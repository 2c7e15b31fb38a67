#pragma once
// Dead ends: every sector with exactly one warp, walked outward along its corridor of sectors with
// at most two warps until a junction (three or more warps) is met.

#include <cstdint>
#include <vector>

#include "core/universe.h"

namespace corvane {

struct DeadEnd {
    int16_t sector = 0;              // the dead end itself
    std::vector<int16_t> chain;      // corridor sectors in walk order
    int16_t junction = 0;            // first sector met with three or more warps; 0 when one-way
    bool oneWay = false;             // the corridor has no way back somewhere (or runs out)

    int Depth() const { return static_cast<int>(chain.size()) + 1; }
    bool operator==(const DeadEnd&) const = default;
};

// The dead ends of depth >= minDepth, by ascending sector. One-way entries are included: the
// listing writes and then erases them.
std::vector<DeadEnd> FindDeadEnds(const Universe& u, int minDepth);

}  // namespace corvane
