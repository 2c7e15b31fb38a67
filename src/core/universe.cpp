/*
 * Holds the fixed texts and letters that numbers in a universe are shown with, and the small
 * helpers on its records: length-limited names, column widths, warp counts and clearing.
 */
#include "core/universe.h"

namespace corvane {

const char* const ProductNames[ProductCount + 1] = {"", "Fuel Ore", "Oganics", "Equipment"};
const char ProductLetters[ProductCount + 1] = {' ', 'F', 'O', 'E'};
const char* const PortClassNames[LastPortClass + 1] = {"   ", "bbs", "bsb", "sbb", "ssb", "sbs",
                                        "bss", "sss", "bbb", "sga", "hfs"};
const char PlanetClassLetters[7] = {'M', 'K', 'O', 'L', 'C', 'H', 'U'};
const char* const MonthNames[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char SpinnerFrames[8] = {'|', '|', '\\', '\\', '-', '-', '/', '/'};

// The range test comes before the lookup, so a class outside 0..LastPortClass cannot index past
// the array.
const char* PortClassName(int portClass) {
    return portClass >= 0 && portClass <= LastPortClass ? PortClassNames[portClass] : "???";
}

void AssignFileName(Universe& u, const std::string& name) {
    u.FileName = name.substr(0, MaxFileNameLength);
}

void AssignFileTitle(Universe& u, const std::string& title) {
    u.FileTitle = title.substr(0, MaxTitleLength);
}

// Each division by 10 drops one digit: 20000 gives 5 columns, 9999 gives 4, and 500 has 3 digits
// but still gets 4.
int SectorColumns(int sectorCount) {
    int digits = 1;
    for (int n = sectorCount; n >= 10; n /= 10) ++digits;
    return digits > 4 ? digits : 4;
}

// Scans down from the last slot, so warps 12, 0, 40, 0, 0, 0 give 3.
int WarpCount(const WarpList& warps) {
    for (int k = MaxWarps; k >= 1; --k)
        if (warps.Warp[k] != 0) return k;
    return 0;
}

void ClearUniverseTables(Universe& u) {
    u.PortTable.Fill(PortRecord{});
    u.WarpTable.Fill(WarpList{});
    u.SectorStatusTable.Fill(SectorStatus{});
    u.BustTable.Fill(BustRecord{});
    u.SpaceLaneTable.Fill(LaneRow{});
    u.PlanetTable.Fill(PlanetRecord{});
}

}  // namespace corvane
