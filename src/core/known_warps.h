#pragma once
// Warp slots as the graph analyses read them: a damaged entry (outside 1..SectorCount, possible in
// an old file) is no warp, so it is never followed and never used as an index.

#include "core/universe.h"

namespace corvane {

inline int KnownWarp(const Universe& u, int s, int slot) {
    int w = u.WarpTable[s].Warp[slot];
    return u.IsSector(w) ? w : 0;
}

// WarpCount over the known warps: the last slot holding one, holes before it counted.
inline int KnownWarpCount(const Universe& u, int s) {
    for (int k = MaxWarps; k >= 1; --k)
        if (KnownWarp(u, s, k) != 0) return k;
    return 0;
}

}  // namespace corvane
