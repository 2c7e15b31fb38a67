/*
 * Gathers what is known of one sector into a SectorFacts and turns that into coloured lines of
 * text. FindSectorFacts does the reading of the universe's tables; BustLines and NoticeLines work
 * from the gathered facts alone, so they need neither the universe nor a console. The distance
 * table must already be filled by a search from the current sector, since nothing is searched
 * here.
 */
#include "navigation/sector_facts.h"

namespace corvane {

namespace {

bool OnSpaceLane(const Universe& u, int sector) {
    for (const LaneRow& row : u.SpaceLaneTable)
        for (int16_t s : row)
            if (s == sector) return true;
    return false;
}

}  // namespace

bool IsBustedPort(const Universe& u, int s) {
    for (const BustRecord& bust : u.BustTable)
        if (bust.Sector == s) return true;
    return false;
}

const char* BustMonthName(int month) { return month >= 1 && month <= 12 ? MonthNames[month] : "???"; }

std::vector<FactLine> BustLines(const SectorFacts& facts) {
    std::vector<FactLine> lines;
    for (const DateTime& date : facts.busts)
        lines.push_back({DosColour::White, std::string("You were busted at this port on ") + BustMonthName(date.month) + " " +
                                 std::to_string(date.day) + ", " + std::to_string(date.year) + "."});
    return lines;
}

// The order of the tests is the order of the lines. A fact left at its default gives no line,
// except the distance, which is written whenever withDistance is true, even for an unexplored
// sector.
std::vector<FactLine> NoticeLines(const SectorFacts& f, bool withDistance) {
    auto number = [](int value) { return std::to_string(value); };
    std::vector<FactLine> lines;
    if (f.likelyEnemyFighters) lines.push_back({DosColour::Yellow, "This sector is a likely place for enemy fighters."});
    if (f.portWithoutCimData) lines.push_back({DosColour::Yellow, "This sector has a port, but no CIM data found in last import"});
    if (f.deadEnd) lines.push_back({DosColour::LightCyan, "This sector is a dead end."});
    for (int from : f.backDoorsFrom) lines.push_back({DosColour::LightGreen, "This sector has a back door from " + number(from) + "."});
    if (f.fighters > 0) lines.push_back({DosColour::LightRed, "This sector has " + number(f.fighters) + " deployed fighters."});
    if (f.armidMines > 0) lines.push_back({DosColour::LightRed, "This sector has " + number(f.armidMines) + " deployed Armid mines."});
    if (f.limpetMines > 0) lines.push_back({DosColour::LightRed, "This sector has " + number(f.limpetMines) + " deployed Limpet mines."});
    if (f.onSpaceLane) lines.push_back({DosColour::LightBlue, "This sector lies on a Major Space Lane."});
    if (withDistance)
        lines.push_back({DosColour::LightMagenta, "This sector is " + number(f.distance) + " sectors from your current position."});
    for (const PlanetFact& planet : f.planets)
        lines.push_back({DosColour::LightGreen, "The planet " + planet.name + " (L" + number(planet.citadelLevel) +
                                 " citadel) is in this sector."});
    return lines;
}

SectorFacts FindSectorFacts(const Universe& u, const SectorTable& distances, int s) {
    SectorFacts facts;
    facts.sector = s;
    facts.inUniverse = u.IsSector(s);
    facts.explored = facts.inUniverse && IsExplored(u, s);
    // Past this point s is a valid index into the tables; otherwise the facts keep their defaults,
    // with the distance at Unreachable.
    if (!facts.explored) return facts;

    const WarpList& warps = u.WarpTable[s];
    for (int k = 1; k <= WarpCount(warps); ++k) {
        const int w = warps.Warp[k];
        facts.warps.push_back({w, IsExploredWarp(u, w)});
    }
    const PortRecord& port = u.PortTable[s];
    facts.portClass = port.PortClass;
    for (int p = 1; p <= ProductCount; ++p) {
        facts.amount[p] = port.Amount[p];
        facts.percent[p] = port.Percent[p];
    }
    for (const BustRecord& bust : u.BustTable)
        if (bust.Sector == s) facts.busts.push_back(UnpackDosDateTime(bust.BustDate));

    const SectorStatus& status = u.SectorStatusTable[s];
    // With the flag at 1, the sector number decides between this fact and the next:
    // LastFederationSector itself still falls on the Federation side, the sector after it does
    // not.
    facts.likelyEnemyFighters = status.EnemyFlag == 1 && port.PortClass < StargateClass && s > LastFederationSector;
    facts.portWithoutCimData = status.EnemyFlag == 1 && s <= LastFederationSector;
    facts.deadEnd = WarpCount(u, s) == 1;
    for (const BackDoorEntry& door : u.BackDoorList)
        if (door.ToSector == s) facts.backDoorsFrom.push_back(door.FromSector);
    // The sign tells how recent the count is, so it is split in two: 500 gives fighters 500 and
    // olderFighters false, -500 gives fighters 0 and olderFighters true.
    facts.fighters = status.Fighters > 0 ? status.Fighters : 0;
    facts.olderFighters = status.Fighters < 0;
    facts.armidMines = status.ArmidMines > 0 ? status.ArmidMines : 0;
    facts.limpetMines = status.LimpetMines > 0 ? status.LimpetMines : 0;
    facts.onSpaceLane = OnSpaceLane(u, s);
    // SearchFrom restarts its count after 251, so a sector 252 warps away reads as 1 here.
    facts.distance = distances[s];
    for (const PlanetRecord& planet : u.PlanetTable)
        if (planet.Sector == s) facts.planets.push_back({planet.Name, planet.CitadelLevel});
    return facts;
}

}  // namespace corvane
