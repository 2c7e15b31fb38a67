#pragma once
// The breadth-first search written the plain way, to check the faster searches and the analyses
// built on them against.

#include <memory>

#include "core/search.h"
#include "core/universe.h"

namespace corvane::testing {

// The breadth-first search step by step, with its own queue circular over 1..SectorCount, 0 for a
// sector not yet met, 255 marking the start and a depth above 250 counting as 0 (the 251 wrap).
// Only a warp outside 1..SectorCount is passed over, as no analysis ever follows one.
inline void LiteralSearchFrom(const Universe& u, int start, SectorTable& hops) {
    const int n = u.SectorCount;
    auto slot = std::make_unique<Table<int16_t, MaxSectors>>();
    int head = 1, tail = 1;
    auto advance = [n](int& index) { index = index == n ? 1 : index + 1; };
    for (int s = 1; s <= n; ++s) hops[s] = 0;
    (*slot)[tail] = static_cast<int16_t>(start);
    advance(tail);
    hops[start] = 255;
    while (head != tail) {
        int s = (*slot)[head];
        advance(head);
        int d = hops[s];
        if (d > 250) d = 0;
        for (int k = 1; k <= MaxWarps; ++k) {
            int w = u.WarpTable[s].Warp[k];
            if (w > 0 && w <= n && hops[w] == 0) {
                (*slot)[tail] = static_cast<int16_t>(w);
                advance(tail);
                hops[w] = static_cast<int16_t>(d + 1);
            }
        }
    }
    for (int s = 1; s <= n; ++s) {
        if (hops[s] == 0)
            hops[s] = 255;
        else if (hops[s] == 255)
            hops[s] = 0;
    }
}

// The route trace exactly as first written: a new search from every candidate neighbour.
inline void ReferenceTracePath(const Universe& u, int from, int to, PathList& path) {
    auto hops = std::make_unique<SectorTable>();
    auto work = std::make_unique<SectorTable>();
    path.Fill(0);
    path[1] = static_cast<int16_t>(from);
    LiteralSearchFrom(u, from, *hops);
    *work = *hops;
    int D = (*work)[to];
    for (int r = 1; r <= D; ++r) {
        for (int s = 1; s <= u.SectorCount; ++s) {
            if ((*work)[s] != 1) continue;
            LiteralSearchFrom(u, s, *hops);
            if ((*hops)[to] == D - r) {
                path[r + 1] = static_cast<int16_t>(s);
                *work = *hops;
                break;
            }
        }
    }
    path[D + 1] = static_cast<int16_t>(to);
}

}  // namespace corvane::testing
