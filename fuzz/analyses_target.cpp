/*
 * Turns arbitrary fuzz input into a small universe with damaged contents, then runs the
 * classification, the searches and the route and sector analyses over it. The first input byte
 * picks the number of sectors and the rest becomes the body of a data file image, which goes
 * through the ordinary decoder. All steps share that one universe and one set of search tables, so
 * their order matters: big ports are found before lanes are traced, and distances are refreshed
 * before the histogram reads them. Some results are checked for staying inside the universe;
 * others are discarded, the call itself being the test.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "core/classify.h"
#include "core/data_file.h"
#include "core/search.h"
#include "fuzz_targets.h"
#include "navigation/big_ports.h"
#include "navigation/dead_end_search.h"
#include "navigation/dominators.h"
#include "navigation/remote_clusters.h"
#include "navigation/route_analysis.h"
#include "navigation/sector_analysis.h"
#include "ports/trading_pairs.h"

namespace corvane::fuzz {
namespace {

// Kept small because CheckSearches starts a search from every sector and looks at every sector
// each time, so its work grows at least with the square of this.
constexpr int MaxFuzzSectors = 48;
constexpr std::size_t HeaderSize = 83;
constexpr std::size_t PortRecordSize = 13;

// A data file of a small universe whose body is the input: warps, amounts and counts as damaged
// as an old file may hold them. Port classes are folded into 0..10, since the reader refuses more.
std::vector<uint8_t> DamagedImage(const uint8_t* data, std::size_t size, int sectors) {
    std::vector<uint8_t> image(static_cast<std::size_t>(DataFileSize(sectors)), 0);
    image[0] = static_cast<uint8_t>(sectors);
    // Input beyond the image's end is cut off, and a short input leaves the remaining bytes 0. The
    // header after its first byte stays 0 too.
    std::copy_n(data, std::min(size, image.size() - HeaderSize), image.begin() + HeaderSize);
    for (int s = 0; s < sectors; ++s) {
        // The class is the last byte of the 13-byte record: for s = 2 it lies at 83 + 26 + 12 =
        // 121. A byte of 200 there is folded to 200 % 11 = 2.
        uint8_t& portClass = image[HeaderSize + PortRecordSize * static_cast<std::size_t>(s) + 12];
        portClass = static_cast<uint8_t>(portClass % 11);
    }
    return image;
}

// A range check only: with at most 48 sectors a true distance cannot exceed 47, so a wrong value
// below 252 passes.
bool IsHopValue(int16_t d) { return (d >= 0 && d <= 251) || d == Unreachable; }

void CheckSearches(const Universe& u, SearchTables& tables) {
    const int n = u.SectorCount;
    for (int start = 1; start <= n; ++start) {
        SearchFrom(u, start, tables.HopTable);
        Require(tables.HopTable[start] == 0, "the start of a search is not at distance 0");
        for (int s = 1; s <= n; ++s) Require(IsHopValue(tables.HopTable[s]), "a distance outside the hop values");
    }
    PathList path;
    // The strides thin out the pairs: 48 sectors give 7 starts and 10 ends, so 70 routes instead
    // of 2304. Ends that cannot be reached are included, and path[1] must hold the start for them
    // as well.
    for (int from = 1; from <= n; from += 7) {
        for (int to = 1; to <= n; to += 5) {
            TracePath(u, tables, from, to, path);
            Require(path[1] == from, "a route that does not start at its start");
        }
    }
}

// The lanes of each pair whose big ports are both known were traced afresh: they run from their
// start through sectors of the universe. Rows of other pairs keep what the file held.
void CheckLanes(const Universe& u) {
    const BigPortSectors& b = u.BigPorts;
    // The order must match the rows of SpaceLaneTable: pair p has rows 2p + 1 and 2p + 2, one for
    // each direction. Pair 3 with way 1 is row 8, starting at ClassZero2Sector.
    const int16_t ends[4][2] = {{b.SgaSector, b.SolSector},
                                {b.SgaSector, b.ClassZero1Sector},
                                {b.SgaSector, b.ClassZero2Sector},
                                {b.ClassZero1Sector, b.ClassZero2Sector}};
    for (int pair = 0; pair < 4; ++pair) {
        if (ends[pair][0] == 0 || ends[pair][1] == 0) continue;
        for (int way = 0; way < 2; ++way) {
            const LaneRow& lane = u.SpaceLaneTable[2 * pair + way + 1];
            Require(lane[1] == ends[pair][way], "a traced lane that does not start at its big port");
            // A 0 ends a lane early; a lane that fills its row has none, so the length bound is
            // needed too.
            for (int i = 1; i <= LaneLength && lane[i] != 0; ++i)
                Require(u.IsSector(lane[i]), "a traced lane through a sector outside the universe");
        }
    }
}

void CheckPairs(const Universe& u) {
    const PairListing listings[] = {PairListing::OrganicsEquipment, PairListing::FuelEquipment, PairListing::FuelOrganics,
                                    PairListing::Triple,           PairListing::Transwarp,     PairListing::EquipmentSteal,
                                    PairListing::EquipmentTransport, PairListing::CreditRobbing};
    PairQuery query;
    query.minQuantity = 0;
    query.maxDistance = 4;
    query.maxRobbing = 1000000;
    for (PairListing listing : listings) {
        for (const PairRow& row : ListPairs(u, listing, query)) {
            Require(u.IsSector(row.first) && u.IsSector(row.second), "a pair of sectors outside the universe");
        }
    }
}

}  // namespace

void Analyses(const uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const int sectors = 1 + data[0] % MaxFuzzSectors;
    auto u = std::make_unique<Universe>();
    // The image has the right size and no class above 10, so a refusal by the decoder counts as a
    // failure, not as an input to pass over.
    if (!DecodeDataFile(DamagedImage(data + 1, size - 1, sectors), *u).ok()) Fail("a damaged image was refused");
    auto tables = std::make_unique<SearchTables>();

    ClassifyPorts(*u);
    FindBackDoors(*u);
    FindBigPorts(*u);
    for (int s = 1; s <= u->SectorCount; ++s) Require(u->PortTable[s].PortClass <= 10, "port class above 10");

    TraceSpaceLanes(*u, *tables);
    CheckLanes(*u);

    CheckSearches(*u, *tables);
    // Sector 1 exists in every universe made here, even one of a single sector, so it can serve as
    // the current sector and as the start of the analyses below.
    u->CurrentSector = 1;
    RefreshDistances(*u, *tables);
    DistanceHistogram(*u, tables->DistanceTable);
    for (int s : EtherProbeTargets(*u)) Require(u->IsSector(s), "a probe target outside the universe");
    for (const DeadEnd& end : FindDeadEnds(*u, 1)) Require(u->IsSector(end.sector), "a dead end outside the universe");
    for (const ClusterGateway& g : FindRemoteClusters(*u))
        Require(u->IsSector(g.gateway) && u->IsSector(g.from), "a cluster gateway outside the universe");
    DominatorTree dominators(*u, 1);

    const int last = u->SectorCount;
    FindTranswarpRoute(*u, *tables, 1, last);
    PathList path;
    // The path is passed on only when TraceRoute found a route. In a one-sector universe last is
    // 1, so the route runs from sector 1 to itself.
    if (TraceRoute(*u, *tables, 1, last, path) != Unreachable) NearestPortsPage(*u, *tables, path, 0, 2);
    CheckPairs(*u);
}

}  // namespace corvane::fuzz
