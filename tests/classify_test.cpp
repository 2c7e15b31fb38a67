#include <gtest/gtest.h>

#include "console_harness.h"
#include "core/classify.h"

namespace corvane {
namespace {

using testing::SetWarps;

struct ClassifyFixture : ::testing::Test {
    void SetUp() override { u->SectorCount = 200; }
    void SetPort(int s, int fuel, int organics, int equipment, int portClass) {
        PortRecord& p = u->PortTable[s];
        p.Amount[1] = static_cast<int16_t>(fuel);
        p.Amount[2] = static_cast<int16_t>(organics);
        p.Amount[3] = static_cast<int16_t>(equipment);
        p.PortClass = static_cast<uint8_t>(portClass);
    }
    std::vector<BackDoorEntry> Filled() const {
        std::vector<BackDoorEntry> out;
        for (const BackDoorEntry& e : u->BackDoorList)
            if (e.ToSector != 0) out.push_back(e);
        return out;
    }
    std::unique_ptr<Universe> u = std::make_unique<Universe>();
};

TEST_F(ClassifyFixture, ClassesFollowTheSignsOfTheAmounts) {
    struct Case { int fuel, organics, equipment, before, after; };
    const Case cases[] = {
        {-500, 300, 20, 0, 6},     // bss
        {-500, 1, 20, 4, 4},       // bs: too short, class kept
        {-1, 0, 1, 3, 3},          // no letters: never back to "no port"
        {-1, 0, 1, 0, 0},
        {-1, 300, 20, 4, 4},       // -1 and 1 beside two real amounts: still too short
        {-300, 1, -20, 2, 2},
        {-2, -2, 2, 0, 1},         // magnitude 2 is enough
        {2, 2, 2, 8, 7},
        {-9, -9, -9, 1, 8},
        {5, -5, 5, 0, 5},
        {-500, 300, 20, 9, 9},     // Stargate and class 0 are set by hand only
        {500, 300, 20, 10, 10},
    };
    int s = 1;
    for (const Case& c : cases) SetPort(s++, c.fuel, c.organics, c.equipment, c.before);
    ClassifyPorts(*u);
    s = 1;
    for (const Case& c : cases) EXPECT_EQ(u->PortTable[s++].PortClass, c.after) << "case " << s - 1;
}

TEST_F(ClassifyFixture, ClassZeroPortsAreNeverEnemyPlaces) {
    SetPort(3, 100, 100, 100, 10);
    SetPort(4, 100, 100, 100, 9);
    u->SectorStatusTable[3].EnemyFlag = 1;
    u->SectorStatusTable[4].EnemyFlag = 1;
    u->SectorCount = 3;
    u->PortTable[5].PortClass = 10;   // beyond SectorCount: untouched
    u->SectorStatusTable[5].EnemyFlag = 1;
    ClassifyPorts(*u);
    EXPECT_EQ(u->SectorStatusTable[3].EnemyFlag, 0);
    EXPECT_EQ(u->SectorStatusTable[4].EnemyFlag, 1);
    EXPECT_EQ(u->SectorStatusTable[5].EnemyFlag, 1);
}

TEST_F(ClassifyFixture, OneWayWarpIntoAnExploredSectorIsABackDoor) {
    SetWarps(*u, 10, {11, 12});
    SetWarps(*u, 11, {10});
    SetWarps(*u, 12, {13});
    SetWarps(*u, 20, {30});    // 30 is unexplored: proves nothing
    SetWarps(*u, 40, {0, 0, 41, 41});   // the same pair twice is stored once
    SetWarps(*u, 41, {0, 42});
    SetWarps(*u, 50, {9999, -4, 201});  // damaged warps are never followed
    FindBackDoors(*u);
    // Sector 13 is unexplored, so 12 -> 13 is no back door either.
    EXPECT_EQ(Filled(), (std::vector<BackDoorEntry>{{10, 12}, {40, 41}}));
}

TEST_F(ClassifyFixture, EqualTargetsEndInTheExchangeOrder) {
    SetWarps(*u, 7, {8});
    SetWarps(*u, 5, {7});
    SetWarps(*u, 20, {7});
    FindBackDoors(*u);
    EXPECT_EQ(Filled(), (std::vector<BackDoorEntry>{{5, 7}, {20, 7}}));

    // Detected as (1,50) (2,50) (3,40); the exchanges leave (2,50) before (1,50).
    u->WarpTable.Fill({});
    SetWarps(*u, 1, {50});
    SetWarps(*u, 2, {50});
    SetWarps(*u, 3, {40});
    SetWarps(*u, 40, {60});
    SetWarps(*u, 50, {60});
    FindBackDoors(*u);
    EXPECT_EQ(Filled(), (std::vector<BackDoorEntry>{{3, 40}, {2, 50}, {1, 50}}));

    // Detected as (1,30) (2,20) (3,30) (4,20) (5,10): the 20s end reversed, the 30s not.
    u->WarpTable.Fill({});
    const std::pair<int, int> oneWay[] = {{1, 30}, {2, 20}, {3, 30}, {4, 20}, {5, 10}};
    for (auto [from, to] : oneWay) SetWarps(*u, from, {to});
    for (int t : {10, 20, 30}) SetWarps(*u, t, {6});
    FindBackDoors(*u);
    EXPECT_EQ(Filled(), (std::vector<BackDoorEntry>{{5, 10}, {4, 20}, {2, 20}, {1, 30}, {3, 30}}));
}

TEST_F(ClassifyFixture, TheHundredAndFirstBackDoorIsDropped) {
    u->SectorCount = 300;
    // Sectors 1..101 each warp one way into 200 + (s % 3), which warp only to sector 300.
    for (int s = 1; s <= 101; ++s) SetWarps(*u, s, {200 + s % 3});
    for (int t = 200; t <= 202; ++t) SetWarps(*u, t, {300});
    FindBackDoors(*u);
    std::vector<BackDoorEntry> filled = Filled();
    ASSERT_EQ(filled.size(), 100u);
    for (const BackDoorEntry& e : filled) EXPECT_NE(e.FromSector, 101);
    for (std::size_t i = 1; i < filled.size(); ++i) EXPECT_LE(filled[i - 1].ToSector, filled[i].ToSector);
    EXPECT_EQ(filled.front().ToSector, 200);
    EXPECT_EQ(filled.back().ToSector, 202);
}

}  // namespace
}  // namespace corvane
