#pragma once
// Warps learnt from a path: an ether probe's or a course plot's consecutive sectors are joined by
// a warp from each to the next. A path names only the warps it used, so a join adds one warp to
// what the sector already has and takes none away.
//
// The joins of a capture are gathered and added once the whole capture was read: a sector display
// or CIM line read later in the same capture writes the sector's warps from its first slot, and
// adding after them keeps a second import of the same capture from changing anything.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/universe.h"
#include "import/capture_text.h"

namespace corvane {

class WarpJoins {
public:
    // Sectors beyond the universe that a path names are noted in outside, when given.
    explicit WarpJoins(SectorsOutside* outside = nullptr) : outside_(outside) {}
    // A warp from one sector to the next of a path. Sectors the universe cannot hold are passed
    // over, as a CIM line of theirs would be.
    void Add(const Universe& u, int from, int to);
    // Adds each gathered warp that its sector lacks into the sector's first empty slot (a sector
    // whose six slots are taken keeps them), then forgets them. Returns the number of sectors that
    // the paths gave a warp from, whether they had it already or not.
    int Apply(Universe& u);
    bool Empty() const { return joins_.empty(); }

private:
    void Compact();

    SectorsOutside* outside_;
    std::vector<std::pair<int16_t, int16_t>> joins_;
    std::size_t compactAt_ = 1 << 16;
};

}  // namespace corvane
