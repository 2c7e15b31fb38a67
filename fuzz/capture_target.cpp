#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "core/data_file.h"
#include "fuzz_targets.h"
#include "import/read_capture.h"

namespace corvane::fuzz {
namespace {

// Sizes where the edges of the import show: the smallest universes, sector numbers of three and
// four digits, the first tables' end, the change to the wide layout, and the largest universe.
// The large ones come seldom: every sector loop runs over them, and the parsers are the point.
constexpr int UniverseSizes[] = {1,   2,   3,   12,  12,  12,   100,  100,  100,  100,  999,
                                 999, 999, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000,
                                 1000, 1000, 1000, 1000, 1000, 5000, 5001, 9999, 10000, 20000};

// One universe for every input: a fresh one per input would cost more than the parsers.
Universe& Reused() {
    static auto u = std::make_unique<Universe>();
    return *u;
}

// A capture may fill sectors above SectorCount up to the first tables' end, so every entry that
// this input or the one before could reach is cleared, or one input would see what another left.
void StartUniverse(Universe& u, int sectors) {
    static const auto blank = std::make_unique<Universe>();
    static int reachedBefore = MaxSectors;
    const int reach = std::max(sectors, ClassicSectors);
    for (int s = 1; s <= std::max(reach, reachedBefore); ++s) {
        u.PortTable[s] = {};
        u.WarpTable[s] = {};
        u.SectorStatusTable[s] = {};
    }
    reachedBefore = reach;
    u.BackDoorList = blank->BackDoorList;
    u.BustTable = blank->BustTable;
    u.SpaceLaneTable = blank->SpaceLaneTable;
    u.PlanetTable = blank->PlanetTable;
    u.GameStatus = {};
    u.SectorCount = static_cast<int16_t>(sectors);
}

// The import's reading steps; the classification after them is the analyses target's.
void Import(Universe& u, std::string_view text) {
    NegateStatus(u);
    CaptureReader lines(text);
    ReadCapture(u, lines, [](const ImportItem&) {});
}

// Whether the import left a sector's entries as cleared, read field by field: the comparison
// operators would go through the sanitizer's memcmp for every one of 20 000 sectors.
bool Untouched(const Universe& u, int s) {
    const PortRecord& port = u.PortTable[s];
    int16_t any = static_cast<int16_t>(port.PortClass);
    for (int16_t w : u.WarpTable[s].Warp) any |= w;
    for (int16_t a : port.Amount) any |= a;
    for (int16_t p : port.Percent) any |= p;
    const SectorStatus& status = u.SectorStatusTable[s];
    any |= static_cast<int16_t>(status.EnemyFlag | status.Fighters | status.ArmidMines | status.LimpetMines);
    return any == 0;
}

void CheckRanges(const Universe& u) {
    const int reach = std::max<int>(u.SectorCount, ClassicSectors);
    for (int s = 1; s <= reach; ++s) Require(u.PortTable[s].PortClass <= 10, "port class above 10");
    for (int s = reach + 1; s <= MaxSectors; ++s)
        Require(Untouched(u, s), "the import stored a sector beyond its universe");
    for (int i = 1; i <= MaxPlanets; ++i)
        Require(u.PlanetTable[i].Name.size() <= MaxPlanetNameLength, "planet name too long");
}

// The saved fields and the counts of two databases, sector by sector up to the universe's end.
bool SameDatabase(const Universe& a, const Universe& b) {
    if (a.SectorCount != b.SectorCount || a.FileTitle != b.FileTitle) return false;
    for (int s = 1; s <= a.SectorCount; ++s) {
        if (!(a.PortTable[s] == b.PortTable[s] && a.WarpTable[s] == b.WarpTable[s] &&
              a.SectorStatusTable[s] == b.SectorStatusTable[s]))
            return false;
    }
    for (int i = 1; i <= MaxBusts; ++i)
        if (!(a.BustTable[i] == b.BustTable[i])) return false;
    for (int i = 1; i <= MaxLanes; ++i)
        if (!(a.SpaceLaneTable[i] == b.SpaceLaneTable[i])) return false;
    for (int i = 1; i <= MaxPlanets; ++i)
        if (!(a.PlanetTable[i] == b.PlanetTable[i])) return false;
    return a.GameStatus.PlanetCount == b.GameStatus.PlanetCount && a.GameStatus.CitadelCount == b.GameStatus.CitadelCount &&
           a.GameStatus.DaysRunning == b.GameStatus.DaysRunning;
}

// What SameDatabase compares, copied: a whole copy of the tables would cost more than the parsers.
void CopyDatabase(const Universe& from, Universe& to) {
    to.SectorCount = from.SectorCount;
    to.FileTitle = from.FileTitle;
    for (int s = 1; s <= from.SectorCount; ++s) {
        to.PortTable[s] = from.PortTable[s];
        to.WarpTable[s] = from.WarpTable[s];
        to.SectorStatusTable[s] = from.SectorStatusTable[s];
    }
    to.BustTable = from.BustTable;
    to.SpaceLaneTable = from.SpaceLaneTable;
    to.PlanetTable = from.PlanetTable;
    to.GameStatus = from.GameStatus;
}

}  // namespace

void CaptureImport(const uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const int sectors = UniverseSizes[data[0] % std::size(UniverseSizes)];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    Universe& u = Reused();
    StartUniverse(u, sectors);
    Import(u, text);
    CheckRanges(u);

    // What the import leaves must save and open again as it was. Small universes show it as well as
    // large ones, whose encoding would cost more than the parsers; the data file target does the rest.
    if (sectors <= 100) {
        const std::vector<uint8_t> saved = EncodeDataFile(u);
        static auto reopened = std::make_unique<Universe>();
        Require(DecodeDataFile(saved, *reopened).ok(), "the saved import does not open");
        Require(EncodeDataFile(*reopened) == saved, "the saved import opens with other fields");
    }

    // The same capture imported again confirms the same things: nothing changes.
    static auto once = std::make_unique<Universe>();
    CopyDatabase(u, *once);
    Import(u, text);
    Require(SameDatabase(u, *once), "importing a capture twice differs from once");
}

}  // namespace corvane::fuzz
