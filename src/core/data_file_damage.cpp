/*
 * Repairs a freshly decoded universe in place, one pass per kind of entry, resetting or trimming
 * whatever lies outside its range. The passes share one DataFileDamage and report to it through
 * Found, and DamageNote later turns that result into a sentence. The sector loops run to
 * SectorCount unchecked, so it must already fit the tables; DecodeDataFile makes sure of that
 * before it calls RemoveDamage.
 */
#include "core/data_file_damage.h"

#include <algorithm>

namespace corvane {

namespace {

// The count is tested before it is raised, so only the first report stores its text.
void Found(DataFileDamage& damage, const std::string& what) {
    if (damage.entries++ == 0) damage.first = what;
}

std::string SectorText(int s) { return "sector " + std::to_string(s); }

// The file pads a text with zero bytes after its last character, and no typed text holds one: a
// text that ends in them had its length byte grown over the padding. They are cut off.
void CheckText(std::string& text, const std::string& what, DataFileDamage& damage) {
    // With no match the search returns npos, and adding 1 wraps it to 0.
    const std::size_t kept = text.find_last_not_of('\0') + 1;   // 0 when every byte is zero
    if (kept == text.size()) return;
    Found(damage, what + " ends in " + std::to_string(text.size() - kept) + " zero bytes");
    text.resize(kept);
}

void CheckPorts(Universe& u, DataFileDamage& damage) {
    for (int s = 1; s <= u.SectorCount; ++s) {
        PortRecord& port = u.PortTable[s];
        if (port.PortClass > LastPortClass) {
            Found(damage, SectorText(s) + " has port class " + std::to_string(port.PortClass));
            // The whole record goes, and its percentages are not checked any more, so such a port
            // counts as one entry.
            port = PortRecord{};
            continue;
        }
        for (int16_t& percent : port.Percent) {
            if (percent >= 0 && percent <= LargestPercent) continue;
            Found(damage, SectorText(s) + " has a percentage of " + std::to_string(percent));
            // The report comes first because it quotes the old value; -5 then becomes 0.
            percent = static_cast<int16_t>(std::clamp<int>(percent, 0, LargestPercent));
        }
    }
}

void CheckWarps(Universe& u, DataFileDamage& damage) {
    for (int s = 1; s <= u.SectorCount; ++s) {
        for (int16_t& warp : u.WarpTable[s].Warp) {
            if (warp == 0 || u.IsSector(warp)) continue;
            Found(damage, SectorText(s) + " has a warp to " + SectorText(warp));
            // Later warps keep their slots, so this can leave a hole before them.
            warp = 0;
        }
    }
}

void CheckStatuses(Universe& u, DataFileDamage& damage) {
    for (int s = 1; s <= u.SectorCount; ++s) {
        uint8_t& flag = u.SectorStatusTable[s].EnemyFlag;
        if (flag <= 1) continue;
        Found(damage, SectorText(s) + " has an enemy flag of " + std::to_string(flag));
        flag = 0;
    }
}

void CheckLanes(Universe& u, DataFileDamage& damage) {
    for (int lane = 1; lane <= MaxLanes; ++lane) {
        LaneRow& row = u.SpaceLaneTable[lane];
        for (int k = 1; k <= LaneLength; ++k) {
            if (row[k] == 0 || u.IsSector(row[k])) continue;
            Found(damage, "space lane " + std::to_string(lane) + " passes " + SectorText(row[k]));
            // The rest of the lane goes too, as one entry: a bad sector at position 7 clears 7 to
            // LaneLength.
            for (int rest = k; rest <= LaneLength; ++rest) row[rest] = 0;
            break;
        }
    }
}

}  // namespace

DataFileDamage RemoveDamage(Universe& u) {
    // In the order of the file, so that the first named is the first in it.
    DataFileDamage damage;
    CheckText(u.FileTitle, "the title", damage);
    CheckPorts(u, damage);
    CheckWarps(u, damage);
    CheckStatuses(u, damage);
    CheckLanes(u, damage);
    for (int i = 1; i <= MaxPlanets; ++i) CheckText(u.PlanetTable[i].Name, "planet " + std::to_string(i) + "'s name", damage);
    return damage;
}

std::string DamageNote(const std::string& fileName, const DataFileDamage& damage) {
    if (damage.entries == 0) return {};
    const std::string removed = damage.entries == 1 ? "the damaged entry was removed."
                                                    : std::to_string(damage.entries) + " damaged entries were removed.";
    return fileName + " was damaged: " + damage.first + "; " + removed;
}

}  // namespace corvane
