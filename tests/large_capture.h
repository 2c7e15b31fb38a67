#pragma once
// A universe of 20 000 sectors, the Stargate in 20 and no warps yet, and a capture that gives each
// sector its warps both ways and a port: a line pair per sector, far more than one block of the
// capture reader, so that an import of it can be cut off in the middle.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/universe.h"

namespace corvane::testing {

inline std::vector<uint8_t> EmptyLargeFile() {
    auto u = std::make_unique<Universe>();
    u->SectorCount = MaxSectors;
    u->FileTitle = "Large";
    u->PortTable[20].PortClass = StargateClass;
    return EncodeDataFile(*u);
}

// The lines of sectors from to to: the warp line, then the port line of each.
inline std::string SectorLines(int from, int to) {
    std::string text;
    char line[96];
    for (int s = from; s <= to; ++s) {
        std::snprintf(line, sizeof line, "%5d %5d %5d\r\n%5d - 2520 100%%    850 100%% - 2380 100%%\r\n", s,
                      s % MaxSectors + 1, s == 1 ? MaxSectors : s - 1, s);
        text += line;
    }
    return text;
}

// The capture's lines up to the last one an import cut short read, from what it counted: the
// sector lines of sectors 1 to sectors, the last port line left out when ports is one fewer.
inline std::string LinesRead(int sectors, int ports) {
    std::string part = SectorLines(1, sectors);
    if (ports < sectors) part.erase(part.rfind("\r\n", part.size() - 3) + 2);
    return part;
}

}  // namespace corvane::testing
