#include "import/read_capture.h"

#include <algorithm>
#include <cstdlib>

#include "import/cim_lines.h"
#include "import/sections.h"

namespace corvane {

void NegateStatus(Universe& u) {
    const int last = std::min<int>(u.SectorCount, MaxSectors);
    for (int s = 1; s <= last; ++s) {
        SectorStatus& status = u.SectorStatusTable[s];
        if (u.PortTable[s].PortClass != 0) status.EnemyFlag = 1;
        status.Fighters = static_cast<int16_t>(-std::abs(int{status.Fighters}));
        status.ArmidMines = static_cast<int16_t>(-std::abs(int{status.ArmidMines}));
        status.LimpetMines = static_cast<int16_t>(-std::abs(int{status.LimpetMines}));
    }
}

ImportCounts ReadCapture(Universe& u, CaptureReader& lines, const ImportProgress& progress) {
    ImportCounts counts;
    // Each test sees the line the previous one left: a section returns on the line it ended with.
    while (!lines.Ended()) {
        lines.Next();
        if (Contains(lines.Line(), " Planet Scan ")) counts.planets += PlanetScanSection(u, lines, progress);
        if (Contains(lines.Line(), " Mine "))
            counts.deployments += DeployedSection(u, lines, DeployedKind::ArmidMines);
        if (Contains(lines.Line(), "Deployed  Limpet "))
            counts.deployments += DeployedSection(u, lines, DeployedKind::LimpetMines);
        if (Contains(lines.Line(), " Fighter ")) counts.deployments += DeployedSection(u, lines, DeployedKind::Fighters);
        if (Contains(lines.Line(), " Configuration ")) StatusSection(u, lines);
        std::string_view line = lines.Line();
        if (IsCimWarpLine(line) && CimWarpLine(u, line)) ++counts.sectors;
        if (IsCimPortLine(line) && CimPortLine(u, line, progress)) ++counts.ports;
    }
    return counts;
}

}  // namespace corvane
