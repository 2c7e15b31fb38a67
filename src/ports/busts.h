#pragma once
// Busted ports: the dates kept in BustTable.

#include <cstdint>
#include <string>

#include "core/universe.h"

namespace corvane {

// The game clears its busts every this many days.
constexpr int BustClearPeriod = 14;

// The date part of a BustDate (packed MS-DOS date and time) as the screens show it, e.g. "Mar 5, 1994". A month outside 1..12 (a damaged
// file) is shown as "???".
std::string FormatBustDate(uint32_t packed);

// Gives sector the date packed: its own slot if it has one, else the first free slot.
// False when all slots hold other ports.
bool RecordBust(Universe& u, int sector, uint32_t packed);
// Empties every slot that holds sector and returns how many there were.
int ClearBust(Universe& u, int sector);

}  // namespace corvane
