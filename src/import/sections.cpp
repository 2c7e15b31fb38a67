#include "import/sections.h"

#include <algorithm>
#include <string>

namespace corvane {

namespace {

template <typename Examine>
void ReadSection(CaptureReader& lines, std::string_view endMarker, Examine examine) {
    lines.Next();
    while (!HoldsMarker(lines.Line(), endMarker) && !lines.Ended()) {
        lines.Next();
        examine(lines.Line());
    }
}

// Deployment and planet lines end the sector in column 6. A five-digit sector of a large game
// starts in column 2 and is read whole, so that its last four digits are never taken for another.
[[gnu::always_inline]] inline int SectorOfDisplayLine(std::string_view line) {
    return ParseDecimalField(IsDigitAt(line, 2) ? Field(line, 2, 6) : Field(line, 3, 6));
}

int16_t& DeployedCount(SectorStatus& status, DeployedKind kind) {
    switch (kind) {
        case DeployedKind::ArmidMines: return status.ArmidMines;
        case DeployedKind::LimpetMines: return status.LimpetMines;
        case DeployedKind::Fighters: break;
    }
    return status.Fighters;
}

std::string_view EndMarkerOf(DeployedKind kind) { return kind == DeployedKind::LimpetMines ? "Activated" : "Command"; }

// Zero bytes too: the data file pads a name with them, so it would not read one at the end back.
std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    return text;
}

// Colonists in thousands: "250T" gives 250, "3M" gives 3000, a plain number is kept.
int16_t ParseColonists(std::string_view field) {
    std::string c(field);
    if (std::size_t t = c.find('T'); t != std::string::npos) c[t] = ' ';
    if (std::size_t m = c.find('M'); m != std::string::npos) c[m] = 'T';
    if (c.find('T') != std::string::npos) c = ExpandThousands(c);
    while (!c.empty() && !(c.back() >= '0' && c.back() <= '9')) c.pop_back();
    return ParseNumber(c);
}

int FindPlanetSlot(const Universe& u, std::string_view name) {
    for (int k = 1; k <= MaxPlanets; ++k) {
        const PlanetRecord& p = u.PlanetTable[k];
        if (p.Sector == 0 || p.Name == name) return k;
    }
    return 0;
}

int16_t ClampToInt16(long long value) { return static_cast<int16_t>(std::clamp<long long>(value, INT16_MIN, INT16_MAX)); }

}  // namespace

int DeployedSection(Universe& u, CaptureReader& lines, DeployedKind kind, SectorsOutside* outside) {
    int stored = 0;
    ReadSection(lines, EndMarkerOf(kind), [&](std::string_view line) {
        if (!IsDigitAt(line, 6)) return;
        int sector = SectorOfDisplayLine(line);
        if (!IsStorableSector(u, sector, outside)) return;
        DeployedCount(u.SectorStatusTable[sector], kind) = ParseThousands(Field(line, 14, 18));
        ++stored;
    });
    return stored;
}

int PlanetScanSection(Universe& u, CaptureReader& lines, const ImportProgress& progress, SectorsOutside* outside) {
    int stored = 0;
    ReadSection(lines, "ommand [TL=", [&](std::string_view line) {
        if (!IsDigitAt(line, 6)) return;
        int sector = SectorOfDisplayLine(line);
        int slot = 0;
        if (IsStorableSector(u, sector, outside)) {
            std::string_view name = TrimTrailingBlanks(Field(line, 10, 29));
            if (progress) progress(ImportItem::Planet(name));
            slot = FindPlanetSlot(u, name);
            if (slot != 0) {
                PlanetRecord& p = u.PlanetTable[slot];
                p.Sector = static_cast<int16_t>(sector);
                p.Name = std::string(name);
                if (int c = ColumnChar(line, 48); c >= 0) p.PlanetClass = static_cast<char>(c);
                if (IsDigitAt(line, 77)) p.CitadelLevel = static_cast<int16_t>(ColumnChar(line, 77) - '0');
            }
        }
        // The colonists line follows even when the planet is not stored; the reader's line
        // buffer is reused, so the planet line is not looked at after this.
        lines.Next();
        if (slot != 0) {
            u.PlanetTable[slot].Colonists = ParseColonists(Field(lines.Line(), 10, 19));
            ++stored;
        }
    });
    return stored;
}

void StatusSection(Universe& u, CaptureReader& lines, SectorsOutside* outside) {
    ReadSection(lines, "Command", [&](std::string_view line) {
        if (Contains(line, "StarDock")) {
            int sector = ParseNumber(Field(line, 44, ColumnOf(line, ".") - 1));
            if (IsStorableSector(u, sector, outside)) u.BigPorts.SgaSector = static_cast<int16_t>(sector);
        }
        if (Contains(line, "running for"))
            u.GameStatus.DaysRunning = ParseNumber(Field(line, 41, ColumnOf(line, "days") - 2));
        if (Contains(line, "planets exist")) {
            int planets = ParseNumber(Field(line, 2, ColumnOf(line, " planets") - 1));
            int comma = ColumnOf(line, ",");
            int percent = ParseNumber(Field(line, comma + 2, ColumnOf(line, "%") - 1));
            u.GameStatus.PlanetCount = static_cast<int16_t>(planets);
            u.GameStatus.CitadelCount = ClampToInt16((static_cast<long long>(percent) * planets + 50) / 100);
        }
    });
}

}  // namespace corvane
