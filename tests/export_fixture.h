#pragma once
// The small universe whose exports are kept in tests/data/export_small.cim and .rpt: every kind of
// sector an export tells apart (a dead end, an empty slot 1, a hole between warps, six warps,
// unexplored sectors with and without a port, an amount of 0, -32768, classes 1, 7, 8, 9 and 10).

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "console_harness.h"
#include "port_fixtures.h"
#include "test_data.h"
#include "core/universe.h"

namespace corvane::testing {

inline void FillExportFixture(Universe& u) {
    u.SectorCount = 10;
    ClearUniverseTables(u);
    SetWarps(u, 1, {2, 3, 4});
    ports::SetPort(u, 1, {1200, -340, 0}, {100, 55, 0}, 10);
    SetWarps(u, 2, {1});
    ports::SetPort(u, 2, {-820, -1200, 300}, {45, 100, 12}, 1);
    u.SectorStatusTable[2].EnemyFlag = 1;
    SetWarps(u, 3, {0, 1});
    SetWarps(u, 4, {1, 2, 3, 5, 6, 7});
    ports::SetPort(u, 4, {5, -3, 0}, {10, 20, 30}, 9);
    ports::SetPort(u, 5, {100, 200, 300}, {1, 2, 3}, 7);
    SetWarps(u, 6, {5, 7});
    ports::SetPort(u, 6, {0, 1500, 2000}, {0, 80, 90}, 7);
    SetWarps(u, 7, {6, 8});
    u.SectorStatusTable[7].EnemyFlag = 1;
    SetWarps(u, 8, {7});
    ports::SetPort(u, 8, {-32768, -1, -9999}, {100, 0, 7}, 8);
    SetWarps(u, 10, {9, 0, 1});
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fixture file of tests/data, byte for byte.
inline std::string ExpectedExport(const std::string& name) { return FileBytes(FixturePath(name)); }

}  // namespace corvane::testing
