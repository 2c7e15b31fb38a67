#include "navigation/big_ports.h"

#include <algorithm>
#include <array>
#include <memory>

namespace corvane {

namespace {

struct LanePair {
    SpaceLane lane;
    const char* line;
    int16_t BigPortSectors::*first;
    int16_t BigPortSectors::*second;
    int row;   // the way there; the way back is the next row
};

constexpr LanePair LanePairs[] = {
    {SpaceLane::SgaSol, "MSL :  SGA <> Sol", &BigPortSectors::SgaSector, &BigPortSectors::SolSector, 1},
    {SpaceLane::SgaClassZero1, "MSL :  SGA <> C1", &BigPortSectors::SgaSector, &BigPortSectors::ClassZero1Sector, 3},
    {SpaceLane::SgaClassZero2, "MSL :  SGA <> C2", &BigPortSectors::SgaSector, &BigPortSectors::ClassZero2Sector, 5},
    {SpaceLane::ClassZero1ClassZero2, "MSL :  C1 <> C2", &BigPortSectors::ClassZero1Sector, &BigPortSectors::ClassZero2Sector, 7},
};

}  // namespace

std::string_view SpaceLaneLine(SpaceLane lane) {
    for (const LanePair& pair : LanePairs)
        if (pair.lane == lane) return pair.line;
    return {};
}

void FindBigPorts(Universe& u) {
    BigPortSectors& big = u.BigPorts;
    big = BigPortSectors{};
    big.SolSector = 1;
    for (int s = LastFederationSector + 1; s <= u.SectorCount; ++s) {
        const int portClass = u.PortTable[s].PortClass;
        if (portClass == StargateClass) big.SgaSector = static_cast<int16_t>(s);
        if (portClass == ClassZeroClass) {
            if (big.ClassZero1Sector == 0)
                big.ClassZero1Sector = static_cast<int16_t>(s);
            else
                big.ClassZero2Sector = static_cast<int16_t>(s);
        }
    }
}

void TraceSpaceLanes(Universe& u, SearchTables& search, const LaneProgress& progress) {
    // A route can be as long as the universe: too big for the stack of every caller. The four big
    // ports end up to eight traces: each is searched from and reversed-searched to once.
    auto path = std::make_unique<PathList>();
    auto ends = std::make_unique<std::array<RouteEnd, 4>>();
    int prepared = 0;
    bool reversed = false;
    const auto endAt = [&](int sector) -> const RouteEnd& {
        for (int i = 0; i < prepared; ++i)
            if ((*ends)[static_cast<std::size_t>(i)].sector == sector) return (*ends)[static_cast<std::size_t>(i)];
        if (!reversed) ReverseWarps(u, search.trace);
        reversed = true;
        RouteEnd& end = (*ends)[static_cast<std::size_t>(prepared++)];
        PrepareRouteEnd(u, sector, search.trace, end);
        return end;
    };
    const BigPortSectors& big = u.BigPorts;
    for (const LanePair& pair : LanePairs) {
        const int first = big.*pair.first;
        const int second = big.*pair.second;
        if (first == 0 || second == 0) continue;
        // A Stargate read from a status display may lie outside the sectors this file knows.
        if (!u.IsSector(first) || !u.IsSector(second)) continue;
        if (progress) progress(pair.lane);
        const RouteEnd& there = endAt(first);
        const RouteEnd& back = endAt(second);
        TraceBetween(u, there, back, *path, search.HopTable);
        RecordLane(u, pair.row, *path);
        TraceBetween(u, back, there, *path, search.HopTable);
        RecordLane(u, pair.row + 1, *path);
    }
}

void RecordLane(Universe& u, int row, const PathList& path) {
    LaneRow& lane = u.SpaceLaneTable[row];
    lane.Fill(0);
    // A route longer than a row is cut at the row's end.
    for (int k = 1; k <= LaneLength && path[k] != 0; ++k) lane[k] = path[k];
}

}  // namespace corvane
