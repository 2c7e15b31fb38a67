#include "core/classify.h"

#include <cstring>
#include <utility>

namespace corvane {

namespace {

// The Stargate and the class 0 ports are set by hand and never recomputed.
bool IsClassified(int portClass) { return portClass <= LastTradeClass; }

}  // namespace

void ClassifyPorts(Universe& u) {
    for (int s = 1; s <= u.SectorCount; ++s) {
        PortRecord& port = u.PortTable[s];
        if (IsClassified(port.PortClass)) {
            // Amounts of -1..1 say nothing about the direction of trade.
            char letters[ProductCount];
            std::size_t length = 0;
            for (int k = 1; k <= ProductCount; ++k) {
                if (port.Amount[k] < -1) letters[length++] = 'b';
                else if (port.Amount[k] > 1) letters[length++] = 's';
            }
            // Every name has three letters, so a shorter code matches none and changes nothing.
            for (int c = 1; c <= ClassZeroClass && length == ProductCount; ++c)
                if (std::memcmp(letters, PortClassNames[c], ProductCount) == 0) port.PortClass = static_cast<uint8_t>(c);
        }
        if (port.PortClass == ClassZeroClass) u.SectorStatusTable[s].EnemyFlag = 0;
    }
}

void FindBackDoors(Universe& u) {
    u.BackDoorList.Fill(BackDoorEntry{});
    for (int i = 1; i <= u.SectorCount; ++i) {
        const int count = WarpCount(u, i);
        for (int j = 1; j <= count; ++j) {
            const int w = u.WarpTable[i].Warp[j];
            // A warp outside the universe is no warp; one into an unexplored sector proves nothing.
            if (!u.IsSector(w) || !IsExplored(u, w)) continue;
            bool warpBack = false;
            for (int k = 1; k <= WarpCount(u, w); ++k)
                if (u.WarpTable[w].Warp[k] == i) warpBack = true;
            if (warpBack) continue;
            const BackDoorEntry entry{static_cast<int16_t>(i), static_cast<int16_t>(w)};
            // Stored once, in the first free entry; dropped when the list is full.
            for (BackDoorEntry& slot : u.BackDoorList) {
                if (slot.ToSector == 0) slot = entry;
                if (slot == entry) break;
            }
        }
    }
    SortBackDoors(u);
}

void SortBackDoors(Universe& u) {
    // This exact exchange order decides how entries with equal ToSector end up listed.
    for (int p = 1; p < MaxBackDoors; ++p)
        for (int q = p + 1; q <= MaxBackDoors; ++q) {
            BackDoorEntry& a = u.BackDoorList[p];
            BackDoorEntry& b = u.BackDoorList[q];
            if (a.ToSector > b.ToSector && b.ToSector != 0) std::swap(a, b);
        }
}

}  // namespace corvane
