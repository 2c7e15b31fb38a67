#pragma once
// Writes a universe as the game's CIM reports (and a fighter display), in the layout the game
// uses for the given width of sector numbers: 4 columns, or 5 in games of 10 000 sectors or more.
// Line ends are CR LF, as captures record them.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/universe.h"

namespace corvane::testing {

inline void AppendCimWarpReport(std::string& out, const Universe& u, int width = 4) {
    char buffer[64];
    for (int s = 1; s <= u.SectorCount; ++s) {
        int count = WarpCount(u, s);
        if (count == 0) continue;
        out.append(buffer, static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%*d", width, s)));
        for (int k = 1; k <= count; ++k)
            out.append(buffer, static_cast<std::size_t>(
                                   std::snprintf(buffer, sizeof buffer, "%*d", width + 1, u.WarpTable[s].Warp[k])));
        out += "\r\n";
    }
}

// A port is listed when it has any amount; a five-digit amount runs into the blank after the sign.
inline void AppendCimPortReport(std::string& out, const Universe& u, int width = 4) {
    char buffer[64];
    for (int s = 1; s <= u.SectorCount; ++s) {
        const PortRecord& p = u.PortTable[s];
        if (p.Amount[1] == 0 && p.Amount[2] == 0 && p.Amount[3] == 0) continue;
        out.append(buffer, static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%*d", width, s)));
        for (int k = 1; k <= ProductCount; ++k)
            out.append(buffer, static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, " %c%5d %3d%%",
                                                                      p.Amount[k] < 0 ? '-' : ' ',
                                                                      std::abs(int{p.Amount[k]}), int{p.Percent[k]})));
        out += "\r\n";
    }
}

inline void AppendFighterDisplay(std::string& out, const Universe& u) {
    out += "                 Deployed  Fighter  Scan\r\n\r\n";
    out += " Sector    Fighters    Personal/Corp    Mode        Tolls\r\n";
    out += "===========================================================\r\n";
    char buffer[96];
    for (int s = 1; s <= u.SectorCount; ++s) {
        int fighters = u.SectorStatusTable[s].Fighters;
        if (fighters <= 0) continue;
        out.append(buffer, static_cast<std::size_t>(std::snprintf(
                               buffer, sizeof buffer, "  %4d%12d       Personal    Defensive            N/A\r\n", s, fighters)));
    }
    out += "\r\nCommand [TL=00:00:00]:[1] (?=Help)? : ";
}

}  // namespace corvane::testing
