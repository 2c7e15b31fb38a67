#pragma once
// A whole game universe as the game itself holds it, of any size (games of 10 000 and 20 000
// sectors are common, far beyond the database's 5000), together with what the player knows of it.
// Built from a sector count and a seed, and the same for the same two on every machine.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::generator {

constexpr int MinGameSectors = 20;
constexpr int MaxGameSectors = 20000;
constexpr int FedSpaceSectors = 10;   // sectors 1..10, linked among themselves as in every game

enum class PortKind { None, Trade, ClassZero, StarDock };

struct GamePort {
    PortKind kind = PortKind::None;
    int tradeClass = 0;               // 1..8 for a trade port: the class whose letters give the signs
    std::array<int, 3> amount{};      // by product; negative: the port buys
    std::array<int, 3> percent{};
};

struct GameSector {
    std::vector<int> warps;           // outgoing, ascending, as the game lists them; at most 6
    GamePort port;
    int fighters = 0;                 // deployed by the player; below 1000 or whole thousands
    int armidMines = 0;
    int limpetMines = 0;
    bool explored = true;             // the player knows its warps and port (the CIM reports list it)
};

struct GamePlanet {
    std::string name;                 // unique, 1..20 characters, no trailing blank
    int sector = 0;
    char planetClass = 'M';
    int citadelLevel = 0;             // 0..6
    int colonists = 0;                // thousands
    int fighters = 0;
};

// A group of sectors whose only way in and out is one junction sector outside it.
struct Pocket {
    int junction = 0;
    std::vector<int> sectors;         // the first one is linked with the junction
};

struct GameModel {
    int sectorCount = 0;
    uint32_t seed = 0;
    std::vector<GameSector> sectors;  // index 1..sectorCount; 0 unused
    std::vector<GamePlanet> planets;  // in the order of the planet scan
    std::vector<Pocket> pockets;
    std::vector<int> deadEnds;        // sectors with a single warp, the way back
    std::vector<std::vector<int>> corridors;   // chains of sectors with two warps each
    int starDock = 0;
    int classZero1 = 0;               // the two class 0 ports besides Sol, above sector 10
    int classZero2 = 0;
    int daysRunning = 0;              // game facts of the configuration display
    int planetCount = 0;
    int citadelPercent = 0;

    const GameSector& operator[](int s) const { return sectors[static_cast<std::size_t>(s)]; }
    GameSector& operator[](int s) { return sectors[static_cast<std::size_t>(s)]; }
};

struct GenerateOptions {
    double exploredShare = 0.92;      // sectors of the main body the player has been to
    double portShare = 0.5;
    double oneWayShare = 0.2;         // share of the extra links added without a way back
};

// sectorCount must lie in MinGameSectors..MaxGameSectors.
GameModel GenerateGame(int sectorCount, uint32_t seed, const GenerateOptions& options = {});

// The class letters (PortClassNames) of a trade port come from the signs: b buys, s sells.
bool Buys(const GamePort& port, int product);

}  // namespace corvane::generator
