#pragma once
// Remote clusters: a sector t with three or more warps that is the single gateway to the sectors
// it leads to, entered from a sector s that sector 1 reaches by other routes.

#include <cstdint>
#include <vector>

#include "core/universe.h"

namespace corvane {

struct ClusterGateway {
    int16_t gateway = 0;   // t
    int16_t from = 0;      // s
    bool operator==(const ClusterGateway&) const = default;
};

// In listing order: by s ascending, then by the slot of t among the warps of s.
std::vector<ClusterGateway> FindRemoteClusters(const Universe& u);

}  // namespace corvane
