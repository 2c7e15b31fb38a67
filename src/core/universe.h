#pragma once
// The database of one Trade Wars universe: plain records in fixed 1-based tables.
// Fields are named as the game's players know them and read and written in place.

#include <cstdint>
#include <string>

#include "core/table.h"

namespace corvane {

// Today's servers make universes of up to 20 000 sectors; a sector number still fits the 16-bit
// fields of the data file.
constexpr int MaxSectors = 20000;
// The largest universe of the first tables; the game writes a sector in 4 columns up to 9999 sectors.
constexpr int ClassicSectors = 5000;
constexpr int MaxWarps = 6;
constexpr int MaxBackDoors = 100;
constexpr int MaxBusts = 56;
constexpr int MaxLanes = 8;
constexpr int LaneLength = 50;
constexpr int MaxPlanets = 20;
constexpr int MaxTitleLength = 80;
// A path as long as Linux allows (PATH_MAX, 4096 bytes with its terminating zero).
constexpr int MaxFileNameLength = 4095;
constexpr int MaxPlanetNameLength = 20;

// Products are numbered 1 Fuel Ore, 2 Organics, 3 Equipment.
constexpr int ProductCount = 3;
// A port's percentages lie in 0..LargestPercent: the CIM port report has three digits for them.
constexpr int LargestPercent = 999;

// Port classes: 0 no port; 1..8 the trading ports, which ClassifyPorts derives from the amounts;
// 9 and 10 are entered by hand and never derived.
constexpr int LastTradeClass = 8;
constexpr int StargateClass = 9;     // Stargate Alpha ("sga")
constexpr int ClassZeroClass = 10;   // a class 0 port ("hfs"): Sol and the two others
constexpr int LastPortClass = 10;

// Sectors 1..10 are the Federation's: no enemy fighters there, and no big port.
constexpr int LastFederationSector = 10;

struct PortRecord {
    Table<int16_t, ProductCount> Amount;   // negative: the port buys; positive: it sells
    Table<int16_t, ProductCount> Percent;
    uint8_t PortClass = 0;                 // 0..LastPortClass, see PortClassNames
    bool operator==(const PortRecord&) const = default;
};

struct WarpList {
    Table<int16_t, MaxWarps> Warp;         // outgoing warps in the game's order, 0 = none
    bool operator==(const WarpList&) const = default;
};

struct SectorStatus {
    uint8_t EnemyFlag = 0;
    int16_t Fighters = 0;      // positive: confirmed by the last import; negative: older
    int16_t ArmidMines = 0;
    int16_t LimpetMines = 0;
    bool operator==(const SectorStatus&) const = default;
};

struct BackDoorEntry {
    int16_t FromSector = 0;
    int16_t ToSector = 0;
    bool operator==(const BackDoorEntry&) const = default;
};

struct BustRecord {
    int16_t Sector = 0;        // 0 = free slot
    uint32_t BustDate = 0;     // packed MS-DOS date and time
    bool operator==(const BustRecord&) const = default;
};

struct PlanetRecord {
    std::string Name;          // at most 20 characters
    int16_t Sector = 0;        // 0 = free slot
    int16_t Colonists = 0;     // thousands
    int16_t CitadelLevel = 0;
    char PlanetClass = 0;
    bool operator==(const PlanetRecord&) const = default;
};

struct GameStatusRecord {
    int16_t PlanetCount = 0;
    int16_t CitadelCount = 0;
    int16_t DaysRunning = 0;
};

struct BigPortSectors {
    int16_t SgaSector = 0;
    int16_t SolSector = 0;
    int16_t ClassZero1Sector = 0;
    int16_t ClassZero2Sector = 0;
};

using LaneRow = Table<int16_t, LaneLength>;

struct Universe {
    int16_t SectorCount = 0;
    std::string FileTitle;     // at most 80 characters
    std::string FileName;      // a path of at most MaxFileNameLength bytes
    int16_t CurrentSector = 0;
    uint8_t DirtyFlag = 0;
    GameStatusRecord GameStatus;

    Table<PortRecord, MaxSectors> PortTable;
    Table<WarpList, MaxSectors> WarpTable;
    Table<SectorStatus, MaxSectors> SectorStatusTable;
    Table<BackDoorEntry, MaxBackDoors> BackDoorList;
    Table<BustRecord, MaxBusts> BustTable;
    Table<LaneRow, MaxLanes> SpaceLaneTable;
    Table<PlanetRecord, MaxPlanets> PlanetTable;

    BigPortSectors BigPorts;   // derived, never saved

    // True for a sector number that names a sector of this universe.
    bool IsSector(int s) const { return s >= 1 && s <= SectorCount; }
};

// Assigns with the field's length limit, as the game's fixed strings do.
void AssignFileName(Universe& u, const std::string& name);
void AssignFileTitle(Universe& u, const std::string& title);

// The columns a sector number takes wherever it is written in a fixed width: 4, or as many as the
// universe's sector count has digits, as the game's own reports grow.
int SectorColumns(int sectorCount);
inline int SectorColumns(const Universe& u) { return SectorColumns(u.SectorCount); }

// The index of the last non-zero warp slot; a 0 between two warps is counted.
int WarpCount(const WarpList& warps);
inline int WarpCount(const Universe& u, int s) { return WarpCount(u.WarpTable[s]); }
inline bool IsExplored(const Universe& u, int s) { return WarpCount(u, s) > 0; }

// Clears the per-sector tables and the saved lists, as a new universe starts.
void ClearUniverseTables(Universe& u);

extern const char* const ProductNames[ProductCount + 1];    // 1-based
extern const char ProductLetters[ProductCount + 1];          // 1-based
extern const char* const PortClassNames[LastPortClass + 1];  // by PortClass 0..10
// The three-letter name of a port class; "???" for a class no port can have.
const char* PortClassName(int portClass);
extern const char PlanetClassLetters[7];
extern const char* const MonthNames[13];                     // 1-based
extern const char SpinnerFrames[8];

}  // namespace corvane
