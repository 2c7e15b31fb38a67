/*
 * Keeps dated bust records by sector in the universe's BustTable, where sector 0 marks a free
 * slot.
 */
#include "ports/busts.h"

#include "core/universe.h"
#include "platform/clock.h"

namespace corvane {

std::string FormatBustDate(uint32_t packed) {
    const DateTime t = UnpackDosDateTime(packed);
    // A month outside 1 to 12 must not index MonthNames.
    const std::string month = t.month >= 1 && t.month <= 12 ? MonthNames[t.month] : "???";
    return month + " " + std::to_string(t.day) + ", " + std::to_string(t.year);
}

bool RecordBust(Universe& u, int sector, uint32_t packed) {
    // The whole table is searched for the sector first, so a second bust renews its date instead
    // of taking another slot.
    for (BustRecord& bust : u.BustTable)
        if (bust.Sector == sector) {
            bust.BustDate = packed;
            return true;
        }
    for (BustRecord& bust : u.BustTable)
        if (bust.Sector == 0) {
            bust = BustRecord{static_cast<int16_t>(sector), packed};
            return true;
        }
    return false;
}

int ClearBust(Universe& u, int sector) {
    // Free slots hold 0 and would otherwise all count as cleared.
    if (sector == 0) return 0;
    int cleared = 0;
    // The date stays in the slot; only the sector marks it as used.
    for (BustRecord& bust : u.BustTable)
        if (bust.Sector == sector) {
            bust.Sector = 0;
            ++cleared;
        }
    return cleared;
}

}  // namespace corvane
