// The class and sign rules of editing a port by hand.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "exchange/port_edit.h"
#include "port_fixtures.h"

namespace corvane {
namespace {

PortRecord Port(std::array<int, 3> amounts, int portClass) {
    auto u = std::make_unique<Universe>();
    testing::ports::SetPort(*u, 1, amounts, {50, 60, 70}, portClass);
    return u->PortTable[1];
}

std::array<int, 3> Amounts(const PortRecord& port) { return {port.Amount[1], port.Amount[2], port.Amount[3]}; }

// A new class gives the quantities its signs and keeps their sizes; only an "s" means selling,
// also in the names "sga" and "hfs".
TEST(PortEdit, ANewClassGivesTheQuantitiesItsSigns) {
    struct Case {
        int from, to;
        std::array<int, 3> amounts, expected;
    } cases[] = {
        {1, 8, {-820, 1200, -300}, {-820, -1200, -300}},   // bbb: all bought
        {8, 7, {-820, -1200, -300}, {820, 1200, 300}},     // sss: all sold
        {1, 1, {820, 1200, 300}, {-820, -1200, 300}},      // bbs
        {0, 2, {0, 0, 0}, {0, 0, 0}},                      // a new port: zero quantities
        {3, 3, {5, 6, 7}, {5, -6, -7}},                    // sbb
        {4, 4, {-5, -6, -7}, {5, 6, -7}},                  // ssb
        {1, 5, {-5, -6, -7}, {5, -6, 7}},                  // sbs
        {1, 6, {5, 6, 7}, {-5, 6, 7}},                     // bss
        {7, 0, {820, 1200, 300}, {-820, -1200, -300}},     // class 0: no port, all negative
        {7, 9, {820, -1200, 300}, {820, -1200, -300}},     // sga: the letters are read as they are
        {7, 10, {820, 1200, 300}, {-820, -1200, 300}},     // hfs
        {1, 7, {-32768, 0, 1}, {32767, 0, 1}},             // -32768 sells the largest amount it can
        {7, 8, {-32768, 32767, 0}, {-32768, -32767, 0}},
    };
    for (const Case& c : cases) {
        PortRecord port = Port(c.amounts, c.from);
        SetPortClass(port, c.to);
        EXPECT_EQ(port.PortClass, c.to);
        EXPECT_EQ(Amounts(port), c.expected) << "class " << c.from << " to " << c.to;
        EXPECT_EQ(port.Percent[2], 60);
    }
}

// New quantities give the port the trade class of their signs, whatever class it had; 0 sells.
TEST(PortEdit, NewQuantitiesGiveThePortTheClassOfTheirSigns) {
    struct Case {
        int from;
        std::array<int, 3> amounts;
        const char* pattern;
        int expected;
    } cases[] = {
        {1, {-1, -1, 1}, "bbs", 1}, {1, {-1, 1, -1}, "bsb", 2}, {1, {1, -1, -1}, "sbb", 3},
        {1, {1, 1, -1}, "ssb", 4},  {1, {1, -1, 1}, "sbs", 5},  {1, {-1, 1, 1}, "bss", 6},
        {1, {1, 1, 1}, "sss", 7},   {1, {-1, -1, -1}, "bbb", 8},
        {9, {0, 0, 0}, "sss", 7},               // the Stargate becomes a trade port
        {10, {-2520, 850, -2380}, "bsb", 2},    // so does a class 0 port
        {8, {0, -1, 0}, "sbs", 5},
    };
    for (const Case& c : cases) {
        PortRecord port = Port(c.amounts, c.from);
        EXPECT_EQ(ClassPattern(port), c.pattern);
        ClassFromQuantities(port);
        EXPECT_EQ(port.PortClass, c.expected) << c.pattern;
        EXPECT_EQ(Amounts(port), c.amounts);
    }
}

}  // namespace
}  // namespace corvane
