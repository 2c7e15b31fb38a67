#include <gtest/gtest.h>

#include <cmath>

#include "console_harness.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "literal_pairs.h"
#include "port_fixtures.h"
#include "ports/paired_ports_menu.h"
#include "ports/port_menu.h"
#include "ports/trading_pairs.h"
#include "random_universe.h"
#include "screen_rows.h"

namespace corvane {
namespace {

using testing::ports::ColourOf;
using testing::CountOf;
using testing::ports::SetPort;
using testing::SetWarps;
using testing::TestApp;

constexpr char Esc = static_cast<char>(KeyEscape);

TEST(IsCrossTradePair, SignsThresholdsAndWarps) {
    // Sector 1 buys Organics and sells Equipment, sector 2 the other way round; both ways joined.
    struct Case {
        const char* what;
        std::array<int, 3> a, b;
        std::vector<int> warpsOfB;
        int minQuantity;
        bool expected;
    } cases[] = {
        {"opposite roles", {0, -500, 500}, {0, 500, -500}, {1}, 100, true},
        {"every amount equal to the minimum", {0, -500, 500}, {0, 500, -500}, {1}, 500, true},
        {"one amount below the minimum", {0, -499, 500}, {0, 500, -500}, {1}, 500, false},
        {"the other port's amount below the minimum", {0, -500, 500}, {0, 500, -499}, {1}, 500, false},
        {"a minimum of 0 or below takes any amount", {0, -1, 1}, {0, 1, -1}, {1}, -5, true},
        {"a zero amount never qualifies", {0, -500, 0}, {0, 500, -500}, {1}, 0, false},
        {"first port sells the first product", {0, 500, 500}, {0, 500, -500}, {1}, 100, false},
        {"second port buys the first product", {0, -500, 500}, {0, -500, -500}, {1}, 100, false},
        {"roles swapped", {0, 500, -500}, {0, -500, 500}, {1}, 100, false},
        {"no warp back", {0, -500, 500}, {0, 500, -500}, {3}, 100, false},
        {"warp back behind an empty slot", {0, -500, 500}, {0, 500, -500}, {0, 3, 0, 1}, 100, true},
        {"warp back outside the universe is none", {0, -500, 500}, {0, 500, -500}, {9999}, 100, false},
        {"Fuel Ore plays no part", {-7, -500, 500}, {-7, 500, -500}, {1}, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp t;
        SetPort(t->u, 1, c.a);
        SetPort(t->u, 2, c.b);
        t->u.WarpTable[2] = WarpList{};
        for (std::size_t k = 0; k < c.warpsOfB.size(); ++k)
            t->u.WarpTable[2].Warp[static_cast<int>(k) + 1] = static_cast<int16_t>(c.warpsOfB[k]);
        EXPECT_EQ(IsCrossTradePair(t->u, 1, 2, 2, 3, c.minQuantity), c.expected);
    }
}

TEST(PairFactors, TradeStealAndRobbing) {
    TestApp t;
    SetPort(t->u, 1, {1, 1, 1}, {90, 90, 50});
    SetPort(t->u, 2, {1, 1, 1}, {90, 90, 40});
    EXPECT_DOUBLE_EQ(CrossTradeFactor(t->u, 1, 2, 1, 2), 0.6561);
    EXPECT_DOUBLE_EQ(CrossTradeFactor(t->u, 1, 2, 2, 3), 0.9 * 0.5 * 0.9 * 0.4);
    EXPECT_DOUBLE_EQ(StealFactor(t->u, 1, 2), 0.2);

    struct Case {
        std::array<int, 3> a, b;
        int factor;
    } robbing[] = {
        {{0, 0, 0}, {100, 100, 100}, 1},           // one port at 0% everywhere
        {{100, 100, 100}, {100, 100, 100}, 10648}, // 22 * 22 * 22
        {{100, 0, 0}, {100, 0, 0}, 22},
        {{50, 50, 50}, {50, 50, 50}, 16 * 16 * 16},  // ln 51 squared is 15.46
        {{1, 1, 1}, {1, 1, 1}, 1},                 // ln 2 squared is 0.48
        {{-20, 100, 100}, {100, 100, 100}, 22 * 22},  // a negative percentage counts as 0
    };
    for (const auto& c : robbing) {
        SetPort(t->u, 3, {1, 1, 1}, c.a);
        SetPort(t->u, 4, {1, 1, 1}, c.b);
        EXPECT_EQ(RobbingFactor(t->u, 3, 4), c.factor);
        EXPECT_EQ(RobbingFactor(t->u, 3, 4), testing::LiteralRobbingFactor(t->u, 3, 4));
    }
}

// Warps that an old or damaged file may hold: out of range, duplicated, zeros between warps;
// and percentages from direct editing.
void Damage(Universe& u, uint32_t seed) {
    std::mt19937 random(seed);
    const int n = u.SectorCount;
    for (int i = 0; i < n / 20; ++i) {
        int s = 1 + static_cast<int>(random() % static_cast<uint32_t>(n));
        int k = 1 + static_cast<int>(random() % 6);
        int16_t kinds[] = {0, static_cast<int16_t>(n + 7), -3, u.WarpTable[s].Warp[1]};
        u.WarpTable[s].Warp[k] = kinds[random() % 4];
    }
    for (int i = 0; i < n / 50; ++i) u.PortTable[1 + static_cast<int>(random() % static_cast<uint32_t>(n))].Percent[2] = -5;
}

void ExpectSameRows(const Universe& u, PairListing listing, const PairQuery& query, int from = 1) {
    SCOPED_TRACE(std::string("listing ") + static_cast<char>(listing) + " distance " +
                 std::to_string(query.maxDistance) + " from " + std::to_string(from));
    std::vector<PairRow> fast = ListPairs(u, listing, query, from);
    std::vector<PairRow> literal = testing::LiteralPairs(u, listing, query, from);
    ASSERT_EQ(fast.size(), literal.size());
    for (std::size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], literal[i]) << "row " << i;
}

TEST(PairListings, MatchThePlainAlgorithmOnGeneratedUniverses) {
    auto u = std::make_unique<Universe>();
    int listed = 0;
    for (uint32_t seed : {1u, 2u, 3u}) {
        testing::RandomUniverseOptions options;
        options.sectorCount = 300 + 150 * static_cast<int>(seed);
        options.oneWayShare = 0.1 * seed;
        testing::FillRandomUniverse(*u, seed, options);
        if (seed == 3) Damage(*u, seed);
        for (char key : {'1', '2', '3', '4', '7', '9'})
            for (int quantity : {0, 1000}) {
                PairQuery query{quantity, 0, 1000L * (quantity == 0 ? 4 : 11)};
                ExpectSameRows(*u, static_cast<PairListing>(key), query);
                listed += static_cast<int>(ListPairs(*u, static_cast<PairListing>(key), query).size());
            }
        for (int distance : {-1, 1, 2, 4, 7, 255, 256, 1000}) {
            ExpectSameRows(*u, PairListing::EquipmentTransport, {0, distance, 0});
            ExpectSameRows(*u, PairListing::Transwarp, {500, distance, 0});
        }
        ExpectSameRows(*u, PairListing::Transwarp, {0, 6, 0}, 200);
        ExpectSameRows(*u, PairListing::Transwarp, {0, 6, 0}, options.sectorCount);
    }
    EXPECT_GT(listed, 100);  // the universes do hold pairs of every kind
}

TEST(PairListings, MatchThePlainAlgorithmOnAGeneratedGame) {
    // Partly explored, with the Stargate and class 0 ports defined.
    auto u = std::make_unique<Universe>();
    generator::FillUniverse(generator::GenerateGame(700, 7), *u, generator::BigPortView::Defined);
    for (char key : {'1', '2', '3', '4', '7', '9'}) ExpectSameRows(*u, static_cast<PairListing>(key), {100, 0, 6000});
    for (int distance : {2, 5, 300}) {
        ExpectSameRows(*u, PairListing::EquipmentTransport, {0, distance, 0});
        ExpectSameRows(*u, PairListing::Transwarp, {100, distance, 0});
    }
}

TEST(PairListings, DistancesPastTheSearchDepthWrapAsTheSearchTableHoldsThem) {
    // A corridor of 600 sectors: sector 253 is 252 warps from sector 1, which the search table
    // holds as 1. Every port buys Equipment; the literal scan lists such far pairs as close.
    auto u = std::make_unique<Universe>();
    u->SectorCount = 600;
    for (int s = 1; s <= 600; ++s) {
        u->WarpTable[s] = WarpList{};
        int k = 1;
        if (s > 1) u->WarpTable[s].Warp[k++] = static_cast<int16_t>(s - 1);
        if (s < 600) u->WarpTable[s].Warp[k++] = static_cast<int16_t>(s + 1);
        SetPort(*u, s, {s % 3 ? 100 : -100, 0, -100}, {50, 50, s % 100});
    }
    std::vector<PairRow> rows = ListPairs(*u, PairListing::EquipmentTransport, {0, 3, 0});
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [](const PairRow& row) { return row.first == 1 && row.second == 253 && row.distance == 1; }));
    ExpectSameRows(*u, PairListing::EquipmentTransport, {0, 3, 0});
    ExpectSameRows(*u, PairListing::Transwarp, {0, 40, 0});
}

TEST(PairListings, NearAndFarFirstSectorsMixed) {
    // A web around sector 1 whose searches stop at the maximum distance, and, numbered among its
    // sectors, a corridor of 500 that sector 1 cannot reach: its searches run on to where the
    // distances wrap.
    auto u = std::make_unique<Universe>();
    testing::RandomUniverseOptions options;
    options.sectorCount = 1000;
    testing::FillRandomUniverse(*u, 5, options);
    const auto inCorridor = [](int s) { return s % 2 == 0; };
    for (int s = 1; s <= 1000; ++s) {
        WarpList kept;
        int k = 1;
        for (int w : u->WarpTable[s].Warp)
            if (w != 0 && !inCorridor(w) && !inCorridor(s)) kept.Warp[k++] = static_cast<int16_t>(w);
        u->WarpTable[s] = kept;
        SetPort(*u, s, {s % 3 ? 100 : -100, -100, s % 5 ? -100 : 100}, {50, 40 + s % 60, s % 100});
    }
    for (int s = 2; s <= 1000; s += 2) {
        std::vector<int> warps;
        if (s > 2) warps.push_back(s - 2);
        if (s < 1000) warps.push_back(s + 2);
        if (s == 2) warps.push_back(1);
        u->WarpTable[s] = WarpList{};
        for (std::size_t k = 0; k < warps.size(); ++k) u->WarpTable[s].Warp[static_cast<int>(k) + 1] = static_cast<int16_t>(warps[k]);
    }
    for (int distance : {2, 3, 6, 40, 251, 252, 256}) {
        ExpectSameRows(*u, PairListing::EquipmentTransport, {0, distance, 0});
        ExpectSameRows(*u, PairListing::Transwarp, {0, distance, 0});
    }
    const std::vector<PairRow> rows = ListPairs(*u, PairListing::EquipmentTransport, {0, 3, 0});
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const PairRow& row) { return row.first % 2 == 0 && row.second % 2 == 1; }))
        << "a corridor sector reaches the web";
}

TEST(PairListings, ADistanceAtTheMaximumIsNotListed) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 4;
    for (int s = 1; s <= 4; ++s) SetPort(*u, s, {1, 1, -1});
    SetWarps(*u, 1, {2});
    SetWarps(*u, 2, {3});
    SetWarps(*u, 3, {4});  // 1 -> 4 is three warps; 4 leads nowhere
    auto seconds = [&](int distance) {
        std::vector<std::pair<int, int>> pairs;
        for (const PairRow& row : ListPairs(*u, PairListing::EquipmentTransport, {0, distance, 0}))
            pairs.emplace_back(row.second, row.distance);
        return pairs;
    };
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(seconds(3), (P{{2, 1}, {3, 2}, {3, 1}, {4, 2}, {4, 1}}));
    EXPECT_EQ(seconds(4), (P{{2, 1}, {3, 2}, {4, 3}, {3, 1}, {4, 2}, {4, 1}}));
    EXPECT_EQ(seconds(1), P{});
    EXPECT_EQ(seconds(256).size(), 6u);  // all reachable; nothing reaches back to a lower sector
}

TEST(PairListings, AdjacentListingsListTwoWayPairsOnceOrTwice) {
    TestApp t("", 6);
    Universe& u = t->u;
    SetPort(u, 1, {-100, -100, 100}, {90, 80, 70});   // buys Fuel and Organics, sells Equipment
    SetPort(u, 2, {100, 100, -100}, {60, 50, 40});    // the opposite
    SetPort(u, 3, {100, 100, -100});
    SetWarps(u, 1, {2, 3});
    SetWarps(u, 2, {1});   // 1 and 2 both ways; 1 -> 3 one way
    SetWarps(u, 3, {});
    auto pairs = [&](PairListing listing, long maxRobbing = 0) {
        std::vector<std::pair<int, int>> found;
        for (const PairRow& row : ListPairs(u, listing, {0, 0, maxRobbing})) found.emplace_back(row.first, row.second);
        return found;
    };
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(pairs(PairListing::OrganicsEquipment), (P{{1, 2}}));  // the port buying Organics first
    EXPECT_EQ(pairs(PairListing::FuelOrganics), P{});               // 1 buys both
    EXPECT_EQ(pairs(PairListing::Triple), (P{{1, 2}, {1, 3}, {2, 1}}));
    SetPort(u, 1, {-100, -100, -100});
    EXPECT_EQ(pairs(PairListing::EquipmentSteal), (P{{1, 2}, {2, 1}}));
    EXPECT_EQ(pairs(PairListing::CreditRobbing, 11000), (P{{1, 2}}));
    SetWarps(u, 1, {1, 2, 3});  // a self-warp is no pair
    EXPECT_EQ(pairs(PairListing::CreditRobbing, 11000), (P{{1, 2}}));
    SetWarps(u, 1, {2, 3});
    SetWarps(u, 2, {1, 1});  // a duplicated warp back lists the pair again
    EXPECT_EQ(pairs(PairListing::CreditRobbing, 11000), (P{{1, 2}, {1, 2}}));
    u.PortTable[2].PortClass = 10;
    EXPECT_EQ(pairs(PairListing::CreditRobbing, 11000), P{});
}

// --- the screen ---

TEST(PairedPortsMenu, MenuScreen) {
    TestApp t("");
    EXPECT_THROW(PairedPortsMenu(*t), ScriptExhausted);
    using testing::ports::Centered;
    const std::string expected =
        Centered("Paired ports for cross trading") + "\n\n\n" +
        Centered("Adjacent Trading            Transwarp Trading                ") + "\n\n" +
        Centered("(1) Organics / Equipment    (5) Org / Eqt, both sell Fuel Ore") + "\n" +
        Centered("(2) Fuel Ore / Equipment                                     ") + "\n" +
        Centered("(3) Fuel Ore / Organics                                      ") + "\n" +
        Centered("(4) Triple Trading                                           ") + "\n\n" +
        Centered("Adjacent Stealing           Transport Stealing               ") + "\n\n" +
        Centered("(7) Equipment               (8) Equipment                    ") + "\n" +
        Centered("(9) Credits                                                  ") + "\n\n" +
        Centered("(Q)uit                                                       ") + "\n";
    EXPECT_EQ(testing::Rows(t.console, 1, 16), expected);
    EXPECT_EQ(t.console.RowText(6).substr(0, 10), std::string(9, ' ') + "(");  // 61-character lines
    const int colours[][2] = {{1, 12}, {4, 9}, {6, 7}, {9, 7}, {11, 9}, {13, 7}, {16, 7}};
    for (auto [row, colour] : colours) EXPECT_EQ(t.console.ColourAt(11, row), colour) << row;
    EXPECT_EQ(t.console.CursorRow(), 17);
}

TEST(PairedPortsMenu, AListingWithoutPairsReturnsAtOnce) {
    // No "Press [ENTER] to continue.": the next key is taken by the menu again.
    for (std::string keys : {"1\rq", "4-3\rq", "7q", "85\rq", "5\r9\r1\rq", "950\rq", "6q", "xq"}) {
        SCOPED_TRACE(keys);
        TestApp t(keys);
        t->MenuKey = 'X';
        PairedPortsMenu(*t);
        EXPECT_EQ(CountOf(t.console.Transcript(), "Press [ENTER]"), 0);
        EXPECT_EQ(t->MenuKey, 0);
        EXPECT_EQ(t->u.DirtyFlag, 0);
        EXPECT_TRUE(t.console.ScriptDone());
    }
}

TEST(PairedPortsMenu, PromptsAndHeadings) {
    struct Case {
        std::string keys;
        std::string shown;
    } cases[] = {
        {"1abc\r7\rq", "Enter the lowest product quantity to consider:  abc\n"
                       "Invalid Numerical Entry.  Please try again.  7\n"},
        {"1\rq", "Organics / Equipment Cross Trading Pairs\n"},
        {"2\rq", "Fuel Ore / Equipment Cross Trading Pairs\n"},
        {"3\rq", "Fuel Ore / Organic Cross Trading Pairs\n"},
        {"4\rq", "Triple Trading Pairs\n"},
        {"7q", "Eqipment Stealing Pairs\n"},
        {"9\rq", "What is the maximum Robbing factor (1-100)?\n\nCredit Cross Robbing Pairs\n"},
        {"5\r3\r0\r-2\r1\rq", "Organic / Eqipment Cross Trading Pairs, Selling Fuel Ore\n\n"
                              "Maximum distance between ports?  3\n"
                              "From what sector to you want to begin the scan at?  0\n"
                              "Sectors are numbered 1 to 100.\n"
                              "From what sector to you want to begin the scan at?  -2\n"
                              "Sectors are numbered 1 to 100.\n"
                              "From what sector to you want to begin the scan at?  1\n"
                              "This can take some time.  Press any key to abort.\n"},
        {"83\rq", "Eqipment Steal/Xport Pairs\n\nMaximum distance between ports?  3\n"
                    "This can take some time.  Press any key to abort.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TestApp t(c.keys);
        PairedPortsMenu(*t);
        EXPECT_NE(t.console.Transcript().find(c.shown), std::string::npos) << t.console.Transcript();
    }
}

// Sector 1 buys Organics and sells Equipment; sectors 2.. the other way round, all joined to 1
// both ways.
void TradingStar(Universe& u, int arms) {
    SetPort(u, 1, {0, -500, 500}, {90, 90, 90});
    std::vector<int> warps;
    for (int s = 2; s <= arms + 1; ++s) {
        SetPort(u, s, {0, 500, -500}, {100, 100, 100});
        SetWarps(u, s, {1});
        warps.push_back(s);
    }
    u.WarpTable[1] = WarpList{};
    for (std::size_t k = 0; k < warps.size(); ++k) u.WarpTable[1].Warp[static_cast<int>(k) + 1] = static_cast<int16_t>(warps[k]);
}

TEST(PairedPortsMenu, EntryFormatA) {
    TestApp t("1\r");
    TradingStar(t->u, 1);
    t->search.DistanceTable[2] = 1;
    t->u.BustTable[3].Sector = 2;  // a busted port's line is white
    EXPECT_THROW(PairedPortsMenu(*t), ScriptExhausted);
    EXPECT_EQ(testing::Rows(t.console, 1, 21),
              "Organics / Equipment Cross Trading Pairs\n"
              "Ports    1 and    2 have a cross trade factor of:  0.810\n"
              "Port    1: F:     0 ( 90%), O:  -500 ( 90%), E:   500 ( 90%), D: 0\n"
              "Port    2: F:     0 (100%), O:   500 (100%), E:  -500 (100%), D: 1\n"
              "\n"
              "Press [ENTER] to continue.\n");
    EXPECT_EQ(testing::ColourOfText(t.console, 2, "Ports    1 and    2 have a cross trade factor of:"), 7);
    EXPECT_EQ(testing::ColourOfText(t.console, 2, "0.810"), 14);
    EXPECT_EQ(t.console.ColourAt(1, 3), 7);
    EXPECT_EQ(t.console.ColourAt(1, 4), 15);
    EXPECT_EQ(t.console.ColourAt(1, 6), 7);
}

TEST(PairedPortsMenu, PagePromptAtTheFifthEntryAndEscapeFinishesTheFirstSector) {
    // Six entries from sector 1: the fifth brings the page prompt; ESC there still lets the
    // sixth print, then no further first sector is taken (sectors 8 and 9 would pair too).
    TestApp t(std::string("1\r") + Esc + "\rq");
    TradingStar(t->u, 6);
    SetPort(t->u, 8, {0, -500, 500});
    SetPort(t->u, 9, {0, 500, -500});
    SetWarps(t->u, 8, {9});
    SetWarps(t->u, 9, {8});
    PairedPortsMenu(*t);
    const std::string& out = t.console.Transcript();
    const std::size_t prompt = out.find("Press ESC to abort, or any other key to continue...");
    ASSERT_NE(prompt, std::string::npos);
    EXPECT_EQ(CountOf(out.substr(0, prompt), "have a cross trade factor"), 5);
    EXPECT_EQ(CountOf(out.substr(prompt), "have a cross trade factor"), 1);
    EXPECT_NE(out.find("Ports    1 and    7"), std::string::npos);
    EXPECT_EQ(out.find("Ports    8"), std::string::npos);
    EXPECT_EQ(CountOf(out, "Press [ENTER] to continue."), 1);  // the sixth entry came after the prompt

    // Any other key goes on with the next first sector.
    TestApp on(std::string("1\r") + " \rq");
    TradingStar(on->u, 6);
    SetPort(on->u, 8, {0, -500, 500});
    SetPort(on->u, 9, {0, 500, -500});
    SetWarps(on->u, 8, {9});
    SetWarps(on->u, 9, {8});
    PairedPortsMenu(*on);
    EXPECT_NE(on.console.Transcript().find("Ports    8 and    9"), std::string::npos);

    // Four entries and no more: no page prompt, one pause.
    TestApp four("1\r\rq");
    TradingStar(four->u, 4);
    PairedPortsMenu(*four);
    EXPECT_EQ(CountOf(four.console.Transcript(), "Press ESC"), 0);
    EXPECT_EQ(CountOf(four.console.Transcript(), "Press [ENTER] to continue."), 1);

    // Exactly five: the page prompt, then nothing left to show, so no pause.
    TestApp five("1\r q");
    TradingStar(five->u, 5);
    PairedPortsMenu(*five);
    EXPECT_EQ(CountOf(five.console.Transcript(), "Press ESC"), 1);
    EXPECT_EQ(CountOf(five.console.Transcript(), "Press [ENTER] to continue."), 0);
}

// Sector 1 buys Organics and sells Equipment, sector 3 the other way round, both selling Fuel
// Ore; 3 is two warps from 1 and the four sectors form a ring.
void TransportRing(Universe& u) {
    SetPort(u, 1, {100, -500, 500}, {50, 60, 70});
    SetPort(u, 3, {100, 500, -500}, {50, 50, 50});
    SetWarps(u, 1, {2});
    SetWarps(u, 2, {3});
    SetWarps(u, 3, {4});
    SetWarps(u, 4, {1});
}

// The same ring, sectors 1 to 3 buying Equipment at 70, 80 and 50 percent.
void StealRing(Universe& u) {
    TransportRing(u);
    SetPort(u, 1, {0, 0, -100}, {0, 0, 70});
    SetPort(u, 2, {0, 0, -100}, {0, 0, 80});
    SetPort(u, 3, {0, 0, -100}, {0, 0, 50});
}

TEST(PairedPortsMenu, EntryFormatB) {
    TestApp t("5\r3\r1\r", 4);
    TransportRing(t->u);
    EXPECT_THROW(PairedPortsMenu(*t), ScriptExhausted);
    int row = testing::ports::FindRow(t.console, "Ports 1");
    ASSERT_GT(row, 0);
    EXPECT_EQ(t.console.RowTextTrimmed(row), "Ports 1 and 3 have a trade factor of 0.105 and are 2 sectors apart.");
    const int colours[][2] = {{1, 7}, {38, 14}, {42, 14}, {43, 7}, {52, 13}, {53, 7}, {54, 7}};
    for (auto [column, colour] : colours) EXPECT_EQ(t.console.ColourAt(column, row), colour) << column;
    EXPECT_EQ(CountOf(t.console.Transcript(), "have a trade factor"), 1);

    // At exactly the maximum distance: not listed.
    TestApp at("5\r2\r1\rq", 4);
    TransportRing(at->u);
    PairedPortsMenu(*at);
    EXPECT_EQ(CountOf(at.console.Transcript(), "have a trade factor"), 0);
}

TEST(PairedPortsMenu, EntryFormatDAndTheSpinner) {
    TestApp t("83\r", 4);
    StealRing(t->u);
    EXPECT_THROW(PairedPortsMenu(*t), ScriptExhausted);
    const std::string& out = t.console.Transcript();
    EXPECT_NE(out.find("Ports 1 and 2 have a steal factor of 0.560 and are 1 sectors apart.\n"), std::string::npos);
    EXPECT_NE(out.find("Ports 1 and 3 have a steal factor of 0.350 and are 2 sectors apart.\n"), std::string::npos);
    EXPECT_NE(out.find("Ports 2 and 3 have a steal factor of 0.400 and are 1 sectors apart.\n"), std::string::npos);
    EXPECT_EQ(CountOf(out, "have a steal factor"), 3);
    // One spinner frame per first sector, each followed by a backspace.
    EXPECT_NE(out.find("abort.\n|\b"), std::string::npos);
    EXPECT_EQ(CountOf(out, "|\b"), 1);
    EXPECT_EQ(CountOf(out, "\\\b"), 2);
    // The search table holds the search from the last first sector, 3.
    EXPECT_EQ(t->search.HopTable[3], 0);
    EXPECT_EQ(t->search.HopTable[4], 1);
    EXPECT_EQ(t->search.HopTable[1], 2);
}

TEST(PairedPortsMenu, EntryFormatC) {
    TestApp t("7", 4);
    StealRing(t->u);
    SetWarps(t->u, 2, {3, 1});  // 1 and 2 both ways; 2 -> 3 one way
    EXPECT_THROW(PairedPortsMenu(*t), ScriptExhausted);
    const std::string& out = t.console.Transcript();
    EXPECT_NE(out.find("Ports 1 and 2 have a cross steal factor of:  0.560\n"), std::string::npos);
    EXPECT_NE(out.find("Ports 2 and 1 have a cross steal factor of:  0.560\n"), std::string::npos);
    EXPECT_EQ(CountOf(out, "have a cross steal factor"), 2);
    const int row = testing::ports::FindRow(t.console, "Ports 1 and 2");
    EXPECT_EQ(t.console.ColourAt(45, row), 7);
    EXPECT_EQ(t.console.ColourAt(46, row), 14);
}

// A key pressed while the scan runs: it waits from the moment the screen has shown `after`
// `times` times, and is seen by the next poll of the abort key.
class KeyDuringScan : public ScriptedConsole {
public:
    KeyDuringScan(std::string keys, std::string after, int times, std::string key = "x")
        : ScriptedConsole(std::move(keys)), after_(std::move(after)), times_(times), key_(std::move(key)) {}
    bool KeyPressed() override {
        if (!pressed_ && CountOf(Transcript(), after_) >= times_) {
            pressed_ = true;
            PressDuringWork(key_);
        }
        return ScriptedConsole::KeyPressed();
    }

private:
    std::string after_;
    int times_;
    std::string key_;
    bool pressed_ = false;
};

TEST(PairedPortsMenu, AKeyPressEndsTheScanBeforeTheNextPair) {
    // The ring lists (1, 2), (1, 3) and (2, 3); sector 4 is a candidate of every first sector but
    // has no port. The key is polled before every pair, so it stops the scan before the next
    // entry, and before the spinner of the next first sector while pairs of this one remain.
    struct Case {
        const char* after;
        int times;
        int listed;        // entries printed before the scan stopped
        int searchedFrom;  // the first sectors spun, and the search left in the search table
    } cases[] = {
        {"abort.", 1, 0, 1},         // a key waits from the start
        {"sectors apart.", 1, 1, 1},
        {"sectors apart.", 2, 2, 1}, // (1, 4) is still to be examined
        {"sectors apart.", 3, 3, 2},
        {"never shown", 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.after) + " " + std::to_string(c.times));
        KeyDuringScan console("89\r\rq", c.after, c.times);
        auto app = MakeApp(console);
        app->u.SectorCount = 4;
        StealRing(app->u);
        PairedPortsMenu(*app);
        const std::string& out = console.Transcript();
        EXPECT_EQ(CountOf(out, "have a steal factor"), c.listed);
        EXPECT_EQ(CountOf(out, "\b"), c.searchedFrom);
        EXPECT_TRUE(console.ScriptDone());  // the key was taken by the scan, not by the menu
        EXPECT_EQ(app->search.HopTable[c.searchedFrom], 0);
        EXPECT_EQ(CountOf(out, "Press [ENTER] to continue."), c.listed > 0 ? 1 : 0);
    }
}

// Ctrl-C during the scan stops it as any key does (what was listed waits for ENTER, as after ESC),
// and the menu then leaves for the main menu's quit question without reading a key.
TEST(PairedPortsMenu, CtrlCEndsTheScanAndLeavesTheMenu) {
    KeyDuringScan console("89\r\r", "sectors apart.", 1, "\x03");
    auto app = MakeApp(console);
    app->u.SectorCount = 4;
    StealRing(app->u);
    PairedPortsMenu(*app);
    const std::string& out = console.Transcript();
    EXPECT_EQ(CountOf(out, "have a steal factor"), 1);
    EXPECT_EQ(CountOf(out, "Press [ENTER] to continue."), 1);
    EXPECT_TRUE(console.ScriptDone());
    EXPECT_TRUE(console.QuitRequested());
    EXPECT_EQ(app->MenuKey, 0);
}

// Sectors 1 to 8 buy Equipment; 1 warps to 2..7, each of them back to 1.
void StealStar(Universe& u) {
    SetPort(u, 1, {0, 0, -100}, {0, 0, 50});
    u.WarpTable[1] = WarpList{};
    for (int s = 2; s <= 8; ++s) {
        SetPort(u, s, {0, 0, -100}, {0, 0, 50});
        SetWarps(u, s, {1});
        if (s <= 7) u.WarpTable[1].Warp[s - 1] = static_cast<int16_t>(s);
    }
}

TEST(PairedPortsMenu, ThePagePromptOfADistanceScan) {
    // At distances below 3, sector 1 pairs with 2..7, sector 2 with 3..7, and so on; sector 8 is
    // out of reach. The fifth entry brings the page prompt.
    struct Case {
        const char* what;
        std::string keys;
        bool typedAhead;  // a second key follows the answer to the page prompt
        int listed;
        int pauses;
        bool quits;  // Ctrl-C: the menu leaves for the quit question
    } cases[] = {
        {"ESC: the rest of sector 1, then no further first sector", "83\r\x1b\rq", false, 6, 1, false},
        {"another key goes on", "83\r    \rq", false, 6 + 5 + 4 + 3 + 2 + 1, 1, false},
        {"a key typed ahead ends the scan at the next pair", "83\r q", true, 5, 0, false},
        // A first sector can have pages of pairs still to come: a request to quit waits for none.
        {"Ctrl-C stops at once", "83\r\x03", false, 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyDuringScan console(c.keys, c.typedAhead ? "Press ESC to abort" : "never shown", 1);
        auto app = MakeApp(console);
        app->u.SectorCount = 8;
        StealStar(app->u);
        PairedPortsMenu(*app);
        const std::string& out = console.Transcript();
        EXPECT_EQ(CountOf(out, "have a steal factor"), c.listed);
        EXPECT_EQ(CountOf(out, "Press [ENTER] to continue."), c.pauses);
        EXPECT_TRUE(console.ScriptDone());
        EXPECT_EQ(CountOf(out, "Ports 1 and 8"), 0);
        EXPECT_EQ(console.QuitRequested(), c.quits);
    }
}

TEST(PairedPortsMenu, TheSmallestUniverses) {
    // One sector has no pair; two sectors joined both ways, both buying Equipment, pair once in
    // the distance scan and twice in the adjacent one. A warp outside the universe is no warp.
    struct Case {
        int sectors;
        std::string keys;
        int listed;
    } cases[] = {
        {1, "7q", 0}, {1, "82\rq", 0}, {1, "5\r9\r1\rq", 0}, {1, "950\rq", 0},
        {2, "7\rq", 2}, {2, "82\r\rq", 1}, {2, "81\rq", 0}, {2, "950\r\rq", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sectors) + " " + c.keys);
        TestApp t(c.keys, c.sectors);
        SetPort(t->u, 1, {100, -100, -100});
        SetPort(t->u, 2, {100, 100, -100});
        SetWarps(t->u, 1, {2, 3, -1});
        SetWarps(t->u, 2, {1, 5000});
        PairedPortsMenu(*t);
        EXPECT_EQ(CountOf(t.console.Transcript(), "Ports "), c.listed);
        EXPECT_TRUE(t.console.ScriptDone());
    }
}

TEST(PairedPortsMenu, AScanStartAboveTheLastFirstSector) {
    // A start sector above the last first sector scans nothing and searches nothing.
    TestApp late("5\r9\r4\rq", 4);
    TransportRing(late->u);
    late->search.HopTable[1] = 77;
    PairedPortsMenu(*late);
    EXPECT_EQ(late->search.HopTable[1], 77);
    EXPECT_EQ(CountOf(late.console.Transcript(), "|\b"), 0);
    EXPECT_NE(late.console.Transcript().find("abort.\n"), std::string::npos);
}

TEST(PairedPortsMenu, RobbingMaximumKeepsItsValueFrom33To100) {
    // A pair at 100% everywhere has the largest robbing factor, 10648.
    struct Case {
        std::string entered;
        bool listed;
    } cases[] = {{"1", false}, {"10", false}, {"11", true}, {"33", true}, {"100", true}, {"0", false}, {"-5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        TestApp t("9" + c.entered + "\r\rq", 4);
        SetPort(t->u, 1, {100, -500, 500});
        SetPort(t->u, 2, {100, 500, -500});
        SetWarps(t->u, 1, {2});
        SetWarps(t->u, 2, {1});
        PairedPortsMenu(*t);
        EXPECT_EQ(CountOf(t.console.Transcript(), "Ports    1 and    2 have a cross trade factor of:  1.000"),
                  c.listed ? 1 : 0);
    }
    // One port at 0% everywhere: factor 1, listed for any maximum of 1 or more.
    TestApp zero("91\r\rq", 4);
    SetPort(zero->u, 1, {100, -500, 500}, {0, 0, 0});
    SetPort(zero->u, 2, {100, 500, -500});
    SetWarps(zero->u, 1, {2});
    SetWarps(zero->u, 2, {1});
    PairedPortsMenu(*zero);
    EXPECT_EQ(CountOf(zero.console.Transcript(), "have a cross trade factor of:  0.000"), 1);
}

}  // namespace
}  // namespace corvane
