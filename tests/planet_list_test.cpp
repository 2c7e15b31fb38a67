/*
 * Exercises the planet table of a Universe: finding a free slot, adding a record, cutting names
 * and classes to their stored form, and removing by name. Slots are counted from 1, so a returned
 * slot of 0 means that none was free. A sector of 0 marks a slot as free, which ties the functions
 * together: a removal zeroes the record and thereby hands its slot to the next add.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "planets/planet_list.h"

namespace corvane {
namespace {

// Writes the records straight into the given slots, past AddPlanet, so that a test can leave gaps
// such as the free slot 2 between slots 1 and 3.
std::unique_ptr<Universe> WithPlanets(std::initializer_list<std::pair<int, PlanetRecord>> planets) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 100;
    for (const auto& [slot, planet] : planets) u->PlanetTable[slot] = planet;
    return u;
}

TEST(PlanetList, TheLowestFreeSlotIsTakenAndAFullListChangesNothing) {
    auto u = WithPlanets({{1, {"Alpha", 3, 1, 0, 'M'}}, {3, {"Gamma", 4, 1, 0, 'K'}}});
    EXPECT_EQ(FreePlanetSlot(*u), 2);
    EXPECT_EQ(AddPlanet(*u, {"Beta", 9, 5, 2, 'O'}), 2);
    EXPECT_EQ(u->PlanetTable[2], (PlanetRecord{"Beta", 9, 5, 2, 'O'}));
    EXPECT_EQ(FreePlanetSlot(*u), 4);

    // Slots 1 to 3 are taken by now, so each add has to land in slot k until MaxPlanets is
    // reached.
    for (int k = 4; k <= MaxPlanets; ++k) EXPECT_EQ(AddPlanet(*u, {"P" + std::to_string(k), 7, 0, 0, 'U'}), k);
    EXPECT_EQ(FreePlanetSlot(*u), 0);
    const auto before = u->PlanetTable;
    EXPECT_EQ(AddPlanet(*u, {"Extra", 8, 1, 1, 'C'}), 0);
    EXPECT_EQ(u->PlanetTable, before);
}

TEST(PlanetList, APlanetOfSectorZeroLeavesItsSlotForTheNextOne) {
    auto u = WithPlanets({});
    EXPECT_EQ(AddPlanet(*u, {"Nowhere", 0, 4, 1, 'L'}), 1);
    // The add reported slot 1, yet its sector 0 keeps that slot free, so the next add overwrites
    // it.
    EXPECT_EQ(FreePlanetSlot(*u), 1);
    EXPECT_EQ(AddPlanet(*u, {"Somewhere", 12, 4, 1, 'L'}), 1);
    EXPECT_EQ(u->PlanetTable[1].Name, "Somewhere");
    EXPECT_EQ(FreePlanetSlot(*u), 2);
}

TEST(PlanetList, NamesKeepTwentyCharacters) {
    auto u = WithPlanets({});
    const std::string longName = "Twenty-five characters!!!";
    // Guards the literal: with 25 characters the cut to 20 below really drops five.
    ASSERT_EQ(longName.size(), 25u);
    ASSERT_EQ(AddPlanet(*u, {longName, 5, 0, 0, 'M'}), 1);
    EXPECT_EQ(u->PlanetTable[1].Name, longName.substr(0, 20));
    EXPECT_EQ(PlanetName(""), "");
    EXPECT_EQ(PlanetName("  Terra  "), "  Terra  ");
}

TEST(PlanetList, ClassIsTheFirstCharacterOrABlank) {
    const std::pair<const char*, char> cases[] = {{"", ' '}, {"M", 'M'}, {"mountain", 'm'}, {" K", ' '}, {"9", '9'}};
    for (const auto& [typed, stored] : cases) EXPECT_EQ(PlanetClassOf(typed), stored) << '"' << typed << '"';
}

TEST(PlanetList, RemoveClearsEveryExactMatchToZeros) {
    const std::string twenty = "Abcdefghijklmnopqrst";
    struct Case {
        std::string answer;
        int removed;
        std::vector<int> cleared;  // slots left all zeros
    };
    const Case cases[] = {
        {"Terra", 2, {2, 5}},
        {"terra", 1, {3}},
        {"Terra ", 0, {}},
        {" Terra", 0, {}},
        {twenty + "uvw", 1, {7}},   // compared by its first 20 characters
        {twenty, 1, {7}},
        {"Nothing", 0, {}},
    };
    for (const Case& c : cases) {
        auto u = WithPlanets({{1, {"Ares", 1, 1, 1, 'M'}},
                              {2, {"Terra", 10, 30, 2, 'M'}},
                              {3, {"terra", 11, 30, 2, 'M'}},
                              {5, {"Terra", 12, 40, 3, 'K'}},
                              {7, {twenty, 13, 1, 1, 'O'}}});
        const auto before = u->PlanetTable;
        EXPECT_EQ(RemovePlanetsNamed(*u, c.answer), c.removed) << '"' << c.answer << '"';
        for (int k = 1; k <= MaxPlanets; ++k) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), k) != c.cleared.end();
            // Slots outside the cleared list are compared too, the empty ones included, so a
            // removal that touches a neighbour fails here.
            EXPECT_EQ(u->PlanetTable[k], cleared ? PlanetRecord{} : before[k]) << '"' << c.answer << "\" slot " << k;
        }
    }
}

TEST(PlanetList, ARemovedSlotIsTheNextToBeFilled) {
    auto u = WithPlanets({{1, {"One", 1, 1, 1, 'M'}}, {2, {"Two", 2, 1, 1, 'M'}}, {3, {"Three", 3, 1, 1, 'M'}}});
    EXPECT_EQ(RemovePlanetsNamed(*u, "Two"), 1);
    EXPECT_EQ(AddPlanet(*u, {"New", 4, 1, 1, 'H'}), 2);
    // Slot 3 stays where it was: a removal leaves a gap and does not move later planets down.
    EXPECT_EQ(u->PlanetTable[3].Name, "Three");
}

}  // namespace
}  // namespace corvane
