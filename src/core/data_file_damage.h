#pragma once
// Damage inside a data file that its layout cannot show: the format has no checksum, so a flipped
// bit reads as a warp to sector 30000 or a port of class 200. What can be checked is checked after
// the file is read, and each damaged entry is taken out, so that no screen or export meets it.

#include <string>

#include "core/universe.h"

namespace corvane {

struct DataFileDamage {
    int entries = 0;      // the damaged entries taken out
    std::string first;    // the first of them in words, such as "sector 12 has a warp to sector 30000"
};

// Ports of a class above 10 are removed, percentages outside 0..LargestPercent brought to the
// nearer end, warps outside the universe set to none, enemy flags other than 0 and 1 cleared, a
// space lane cut before its first sector outside the universe, and the zero bytes a title or a
// planet name ends in cut off. Busts and planets keep any sector: the player may enter one by hand.
DataFileDamage RemoveDamage(Universe& u);

// The one line that tells the player ("game.crv was damaged: sector 12 has a warp to sector 30000;
// 3 damaged entries were removed."), or an empty text when nothing was damaged.
std::string DamageNote(const std::string& fileName, const DataFileDamage& damage);

}  // namespace corvane
