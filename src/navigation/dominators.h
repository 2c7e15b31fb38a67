#pragma once
// Dominators of the warp graph: sector d dominates x when every route from the root to x passes
// through d. This answers "what can still be reached from the root with sector t cut off" for
// every t at once, where a search per t would cost a whole search each.

#include <cstdint>
#include <vector>

#include "core/universe.h"

namespace corvane {

class DominatorTree {
public:
    // Over the known warps of u (damaged entries ignored), from root (1..SectorCount).
    DominatorTree(const Universe& u, int root);

    bool Reachable(int x) const { return pre_.at(x) >= 0; }
    // The immediate dominator of a reachable sector; the root's is itself, 0 when unreachable.
    int ImmediateDominator(int x) const { return idom_.at(x); }
    // True when d and x are reachable and every route from the root to x passes through d
    // (d = x included).
    bool Dominates(int d, int x) const {
        return Reachable(d) && Reachable(x) && pre_[d] <= pre_[x] && post_[x] <= post_[d];
    }

private:
    std::vector<int16_t> idom_;   // by sector; 0 when unreachable
    std::vector<int> pre_;        // dominator-tree preorder number; -1 when unreachable
    std::vector<int> post_;       // dominator-tree postorder number
};

}  // namespace corvane
