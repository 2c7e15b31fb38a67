#include "import/warp_joins.h"

#include <algorithm>

#include "import/capture_text.h"

namespace corvane {

void WarpJoins::Add(const Universe& u, int from, int to) {
    // Both ends are looked at, so that each one beyond the universe is noted.
    const bool fromStorable = IsStorableSector(u, from, outside_);
    const bool toStorable = IsStorableSector(u, to, outside_);
    if (from == to || !fromStorable || !toStorable) return;
    joins_.emplace_back(static_cast<int16_t>(from), static_cast<int16_t>(to));
    // A capture of many plots repeats the same warps: the list keeps each once.
    if (joins_.size() >= compactAt_) {
        Compact();
        compactAt_ = std::max(compactAt_, 2 * joins_.size());
    }
}

void WarpJoins::Compact() {
    std::sort(joins_.begin(), joins_.end());
    joins_.erase(std::unique(joins_.begin(), joins_.end()), joins_.end());
}

int WarpJoins::Apply(Universe& u) {
    Compact();
    int sectors = 0;
    int16_t last = 0;
    for (auto [from, to] : joins_) {
        if (from != last) ++sectors;   // the joins are in order of their sectors
        last = from;
        WarpList& warps = u.WarpTable[from];
        if (std::find(warps.Warp.begin(), warps.Warp.end(), to) != warps.Warp.end()) continue;
        int16_t* empty = std::find(warps.Warp.begin(), warps.Warp.end(), int16_t{0});
        if (empty != warps.Warp.end()) *empty = to;
    }
    joins_.clear();
    return sectors;
}

}  // namespace corvane
