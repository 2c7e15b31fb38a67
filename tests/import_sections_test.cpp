/*
 * Builds small captures column by column, reads them into a fresh universe through the import, and
 * checks which table entries and progress messages come out. The sections covered are the fighter,
 * mine, limpet, planet and status displays, with attention to where each begins, which line ends
 * it and which lines are examined in between. Text passes from the line builders through the
 * fixture's import step into the universe, which keeps its contents from one import to the next
 * within a test. Tests that import repeatedly therefore either build on the earlier state or
 * replace the universe and clear the messages first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/data_file_damage.h"
#include "import/read_capture.h"
#include "recorded_import_events.h"

namespace corvane {
namespace {

// A capture line with each text placed at its column (1-based), blanks between.
std::string At(std::initializer_list<std::pair<int, std::string_view>> parts) {
    std::string line;
    for (auto [column, text] : parts) {
        // The padding comes first because replace throws when it starts past the end of the
        // string. It only ever lengthens the line: for {3, "1234"} and {16, "500"} the line grows
        // to 2 blanks, takes 1234 in columns 3-6, grows to 15 characters and takes 500 in 16-18.
        // Where parts overlap, the later one wins.
        if (line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
        line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    }
    return line;
}

std::string Capture(std::initializer_list<std::string> lines) {
    std::string text;
    // Each line gets its line end, the last one too, so a capture built here never stops in the
    // middle of a line.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

struct SectionFixture : ::testing::Test {
    // Sectors 1 to 5000 are the ones that store; tests use 0, 5001 and 12345 as sectors outside. A
    // test that replaces the universe has to set the count again.
    void SetUp() override { u->SectorCount = 5000; }
    void Import(const std::string& text) {
        CaptureReader reader(text);
        // The universe is looked up at each call, so a test may put a new one in its place between
        // imports. Messages are appended and not cleared here, so a second import adds to those of
        // the first.
        ReadCapture(*u, reader, [this](const ImportItem& item) { messages.push_back(testing::ProgressLine(item)); });
    }
    SectorStatus& Status(int s) { return u->SectorStatusTable[s]; }
    // GoogleTest builds a new fixture object for each test, so no test sees the tables or messages
    // of another.
    std::unique_ptr<Universe> u = std::make_unique<Universe>();
    std::vector<std::string> messages;
};

const std::string FighterHeading = "                 Deployed  Fighter  Scan";
// The line right after a heading is not read as data. Other tests put an empty line or "---" in
// this place, but leaving it out would cost the first data line.
const std::string FighterColumns = " Sector    Fighters    Personal/Corp    Mode        Tolls";
const std::string Prompt = "Command [TL=00:00:00]:[1] (?=Help)? : ";

// A section whose end marker never comes ends on the capture's last line, and the CIM tests see
// that line next; a line that starts no section is read as a CIM line once.
TEST_F(SectionFixture, TheLineASectionEndsOnGoesToTheCimTests) {
    // The port line stands inside the open fighter section and is used up there, so port 2 stays
    // untouched. The warp line is the last of the capture, so the section ends on it and it still
    // reaches the warp table.
    Import(Capture({FighterHeading, FighterColumns, "   2 - 2520 100%    850 100% - 2380 100%", "   7    8    9"}));
    EXPECT_EQ(u->WarpTable[7].Warp[1], 8);
    EXPECT_EQ(u->WarpTable[7].Warp[2], 9);
    EXPECT_EQ(u->PortTable[2].Amount[1], 0);   // examined as a fighter line only
    EXPECT_EQ(messages, std::vector<std::string>{});

    // The same port line without a heading before it is now read as a CIM line: the amount becomes
    // -2520, the minus sign included, and one message is given.
    Import(Capture({"   2 - 2520 100%    850 100% - 2380 100%", "   3    4"}));
    EXPECT_EQ(u->PortTable[2].Amount[1], -2520);
    EXPECT_EQ(messages, std::vector<std::string>{"New information for Port 2"});
    EXPECT_EQ(u->WarpTable[3].Warp[1], 4);
}

TEST_F(SectionFixture, FighterCountsEndInColumn18) {
    // The count is read up to column 18 and a blank after its digits spoils it: 500 in columns
    // 16-18 gives 500, but in 14-16 it gives 0. T stands for three zeros, so 12T gives 12000, and
    // 99999 is held to 32767.
    Import(Capture({FighterHeading, FighterColumns, "=========",
                    At({{3, "1234"}, {16, "500"}, {27, "Personal"}}),
                    At({{3, "1235"}, {14, "500"}, {27, "Personal"}}),
                    At({{3, " 983"}, {17, "1T"}, {27, "Corp"}}),
                    At({{3, "  77"}, {16, "12T"}}),
                    At({{3, "  78"}, {14, "99999"}}),
                    At({{2, "12345"}, {18, "7"}}),       // a five-digit sector of a large game
                    At({{3, "   0"}, {18, "7"}}),
                    At({{3, "5001"}, {18, "7"}}),
                    "                50 Total                                  0 Total", Prompt}));
    EXPECT_EQ(Status(1234).Fighters, 500);
    EXPECT_EQ(Status(1235).Fighters, 0);
    EXPECT_EQ(Status(983).Fighters, 1000);
    EXPECT_EQ(Status(77).Fighters, 12000);
    EXPECT_EQ(Status(78).Fighters, 32767);
    // Sector 12345 lies above the 5000 of this universe. Reading only columns 3-6 would drop its
    // first digit and credit the 7 to sector 2345.
    EXPECT_EQ(Status(2345).Fighters, 0);
    // The total line has its 50 in columns 17-18, where a count stands, but no sector before it,
    // so it must store nothing.
    EXPECT_EQ(Status(50).Fighters, 0);
}

TEST_F(SectionFixture, EachKindWritesItsOwnCount) {
    // One sector is used for all three displays, so a count written to the wrong field would show.
    // The "Activated" line closes the limpet display and must not open another, or the fighter
    // line below would count as limpets.
    Import(Capture({"                 Deployed  Mine  Scan", " Sector    Mines", At({{3, "  10"}, {18, "3"}}), Prompt,
                    "                 Deployed  Limpet  Scan", " Sector    Limpets", At({{3, "  10"}, {18, "4"}}),
                    "                 Activated  Limpet  Scan", FighterHeading, FighterColumns,
                    At({{3, "  10"}, {18, "5"}}), Prompt}));
    EXPECT_EQ(Status(10).ArmidMines, 3);
    EXPECT_EQ(Status(10).LimpetMines, 4);
    EXPECT_EQ(Status(10).Fighters, 5);
}

TEST_F(SectionFixture, TheLimpetDisplayEndsOnlyAtActivated) {
    // The prompt ends the other displays but not this one, so sector 11 after it is still stored.
    // Sector 12 follows the "Activated" line and is not.
    Import(Capture({"                 Deployed  Limpet  Scan", " Sector    Limpets", At({{3, "  10"}, {18, "4"}}), Prompt,
                    At({{3, "  11"}, {18, "6"}}), "                 Activated  Limpet  Scan",
                    At({{3, "  12"}, {18, "8"}})}));
    EXPECT_EQ(Status(10).LimpetMines, 4);
    EXPECT_EQ(Status(11).LimpetMines, 6);
    EXPECT_EQ(Status(12).LimpetMines, 0);
}

TEST_F(SectionFixture, TheEndMarkerLineIsExaminedUnlessItComesFirst) {
    // The word "Command" ends the section wherever it stands in the line, but the line's own
    // sector and count are taken before the section closes.
    Import(Capture({FighterHeading, FighterColumns, At({{3, "  20"}, {18, "9"}, {30, "Command"}})}));
    EXPECT_EQ(Status(20).Fighters, 9);
    // Here the end marker is on the line right after the heading, which is passed over as a column
    // heading. The section ends there at once, so neither that line nor the one for sector 22 is
    // stored.
    Import(Capture({FighterHeading, At({{3, "  21"}, {18, "9"}, {30, "Command"}}), At({{3, "  22"}, {18, "9"}})}));
    EXPECT_EQ(Status(21).Fighters, 0);
    EXPECT_EQ(Status(22).Fighters, 0);
}

TEST_F(SectionFixture, ASectionWithoutItsEndMarkerTakesTheRestOfTheCapture) {
    // The warp line in the middle belongs to the open section and never reaches the CIM tests, so
    // sector 1 gets no warps.
    Import(Capture({FighterHeading, FighterColumns, At({{3, "  30"}, {18, "9"}}), "   1    2    3",
                    At({{3, "  31"}, {18, "8"}})}));
    EXPECT_EQ(Status(30).Fighters, 9);
    EXPECT_EQ(Status(31).Fighters, 8);
    EXPECT_EQ(u->WarpTable[1].Warp[1], 0);
}

TEST_F(SectionFixture, TestsAfterASectionSeeTheLineItEndedOn) {
    // The mine display ends on a line that also starts a fighter display.
    Import(Capture({"Deployed  Mine  Scan", "", At({{3, "  40"}, {18, "2"}}), "Command Deployed  Fighter  Scan", "",
                    At({{3, "  40"}, {18, "7"}}), Prompt}));
    EXPECT_EQ(Status(40).ArmidMines, 2);
    EXPECT_EQ(Status(40).Fighters, 7);
}

// Planet line: sector in 3-6, name in 10-29, class in 48, citadel level in 77.
std::string PlanetLine(std::string_view sector, std::string_view name, std::string_view planetClass = "M",
                       std::string_view citadel = "3") {
    return At({{3, sector}, {10, name}, {48, planetClass}, {77, citadel}});
}
// The number starts in column 10, where a planet's name starts on the line above it; only the
// order of the two lines tells them apart.
std::string ColonistsLine(std::string_view colonists) { return At({{10, colonists}}); }

const std::string PlanetHeading = "                        Corporate Planet Scan ";
const std::string PlanetPrompt = "Command [TL=00:00:00]:[1] (?=Help)? :";

TEST_F(SectionFixture, PlanetsGoToTheFirstFreeOrSameNamedEntry) {
    // Entries 1 to 4 are taken by other names, so the search passes them and stops at the Terra in
    // entry 5, which is updated in place.
    for (int k = 1; k <= 4; ++k) u->PlanetTable[k] = PlanetRecord{"Old " + std::to_string(k), 100, 1, 1, 'K'};
    u->PlanetTable[5] = PlanetRecord{"Terra", 200, 5, 2, 'H'};
    Import(Capture({PlanetHeading, "---", PlanetLine(" 300", "Terra", "M", "4"), ColonistsLine("250T"), PlanetPrompt}));
    EXPECT_EQ(u->PlanetTable[5], (PlanetRecord{"Terra", 300, 250, 4, 'M'}));
    EXPECT_EQ(messages, std::vector<std::string>{"Updating Planet Terra"});

    // With entry 3 emptied, the search stops there before it reaches the Terra in entry 5. The
    // first entry that fits wins, so the name now stands in the table twice and the older record
    // keeps its values.
    u->PlanetTable[3] = PlanetRecord{};
    Import(Capture({PlanetHeading, "---", PlanetLine(" 301", "Terra"), ColonistsLine("3M"), PlanetPrompt}));
    EXPECT_EQ(u->PlanetTable[3], (PlanetRecord{"Terra", 301, 3000, 3, 'M'}));
    EXPECT_EQ(u->PlanetTable[5], (PlanetRecord{"Terra", 300, 250, 4, 'M'}));
}

TEST_F(SectionFixture, PlanetClassAndCitadelAreKeptWhenTheLineLacksThem) {
    u->PlanetTable[1] = PlanetRecord{"Short", 10, 1, 5, 'L'};
    // Short's line ends after the name, so class L and citadel 5 stay while sector and colonists
    // are replaced. Other goes to a new entry, where a blank citadel column and an empty colonists
    // line leave zeros.
    Import(Capture({PlanetHeading, "---", At({{3, "  11"}, {10, "Short"}}), ColonistsLine("12"),
                    PlanetLine("  12", "Other", "O", " "), ColonistsLine(""), PlanetPrompt}));
    EXPECT_EQ(u->PlanetTable[1], (PlanetRecord{"Short", 11, 12, 5, 'L'}));
    EXPECT_EQ(u->PlanetTable[2], (PlanetRecord{"Other", 12, 0, 0, 'O'}));
}

// A capture's zero bytes are text, but the data file pads a name with them: a name read with
// zero bytes at its end would be taken for damage when the file is opened again.
TEST_F(SectionFixture, APlanetNameKeepsNoZeroBytesAtItsEnd) {
    // The lengths are given because a string made from a plain literal would stop at its first
    // zero byte. The second name mixes blanks and zero bytes at its end, so trimming one kind and
    // then the other once is not enough; the third has its zero byte inside, where it must stay.
    const std::string names[] = {std::string("Kept\0\0", 6), std::string("Kept \0 \0\0  ", 11), std::string("Ke\0pt", 5)};
    const std::string stored[] = {"Kept", "Kept", std::string("Ke\0pt", 5)};
    for (std::size_t k = 0; k < std::size(names); ++k) {
        SCOPED_TRACE(k);
        u->PlanetTable[1] = PlanetRecord{};
        Import(Capture({PlanetHeading, "---", PlanetLine("  60", names[k]), ColonistsLine("5"), PlanetPrompt}));
        EXPECT_EQ(u->PlanetTable[1].Name, stored[k]);
        auto reopened = std::make_unique<Universe>();
        DataFileDamage damage;
        // The name is also taken through the data file and back into an empty universe, which must
        // report no damaged entries. If decoding fails, the checks after it mean nothing, so the
        // test stops here.
        ASSERT_TRUE(DecodeDataFile(EncodeDataFile(*u), *reopened, &damage).ok());
        EXPECT_EQ(damage.entries, 0) << damage.first;
        EXPECT_EQ(reopened->PlanetTable[1].Name, stored[k]);
    }
}

TEST_F(SectionFixture, ColonistsAreCountedInThousands) {
    struct Case {
        // T leaves the number as it is and M multiplies it by 1000, so 250T gives 250 and 3M gives
        // 3000; a bare number is taken as thousands already. 99M would be 99000 and is held to
        // 32767, and text that is not a whole number gives 0.
        const char* field;
        int expected;
    } cases[] = {{"250T", 250}, {"3M", 3000}, {"1234", 1234}, {"  12T  ", 12}, {"   abc", 0}, {"", 0},
                 {"99M", 32767}, {"1.5M", 0}};
    for (const Case& c : cases) {
        u->PlanetTable[1] = PlanetRecord{};
        Import(Capture({PlanetHeading, "---", PlanetLine("  50", "Colony"), ColonistsLine(c.field), PlanetPrompt}));
        EXPECT_EQ(u->PlanetTable[1].Colonists, c.expected) << '"' << c.field << '"';
    }
}

TEST_F(SectionFixture, PlanetsBeyondTheTwentyEntriesAreAnnouncedButNotStored) {
    // The text is built up in a loop because Capture takes a fixed list of lines.
    std::string text = PlanetHeading + "\r\n---\r\n";
    for (int k = 1; k <= 21; ++k) {
        // The colonists line looks like a planet line too: it must be taken as colonists.
        text += PlanetLine(std::to_string(1000 + k), "Planet " + std::to_string(k)) + "\r\n";
        // Read as a planet line, this would be a planet in sector 7 named after k, and the
        // messages would outnumber the 21 planets.
        text += At({{6, "7"}, {10, std::to_string(k)}}) + "\r\n";
    }
    Import(text + PlanetPrompt);
    EXPECT_EQ(messages.size(), 21u);
    EXPECT_EQ(messages.back(), "Updating Planet Planet 21");
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(u->PlanetTable[k], (PlanetRecord{"Planet " + std::to_string(k),
                                                                             static_cast<int16_t>(1000 + k),
                                                                             static_cast<int16_t>(k), 3, 'M'}));
}

TEST_F(SectionFixture, PlanetLinesOfSectorsOutsideTheTablesStoreNothing) {
    // Their colonists lines, which look like planet lines here, are passed over with them.
    Import(Capture({PlanetHeading, "---", PlanetLine("   0", "Nowhere"), At({{6, "7"}, {10, "5"}}),
                    At({{2, "12345"}, {10, "Far"}}), At({{6, "8"}, {10, "6"}}), PlanetPrompt}));
    // Entry 1 would hold a planet named "5" in sector 7 if the colonists line after the refused
    // planet were read as a planet line.
    EXPECT_EQ(u->PlanetTable[1], PlanetRecord{});
    EXPECT_TRUE(messages.empty());
}

// In a universe larger than 5000 sectors the displays store every sector of the universe, five
// digits included, and nothing above it.
TEST_F(SectionFixture, DisplaysOfALargeUniverseStoreItsSectorsOnly) {
    // With 12345 sectors, 12345 is the last one stored and 12346 the first refused; with 20000
    // both are stored, and 20000 itself is the last.
    for (int sectorCount : {12345, 20000}) {
        u = std::make_unique<Universe>();
        u->SectorCount = static_cast<int16_t>(sectorCount);
        // Messages outlive the replaced universe, and their number is checked below for each
        // sector count.
        messages.clear();
        Import(Capture({FighterHeading, FighterColumns, "=========", At({{3, "6821"}, {18, "4"}}),
                        At({{2, "12345"}, {18, "7"}}), At({{2, "12346"}, {18, "9"}}), At({{2, "20000"}, {18, "2"}}),
                        "                50 Total                                  0 Total", Prompt,
                        PlanetHeading, "---", At({{2, "12345"}, {10, "Far"}, {48, "M"}, {77, "3"}}), ColonistsLine("5"),
                        At({{2, "12346"}, {10, "Farther"}, {48, "M"}, {77, "3"}}), ColonistsLine("6"), PlanetPrompt,
                        " Configuration ", "", At({{10, "The StarDock is located in sector"}, {44, "12346."}}), Prompt}));
        const bool large = sectorCount == 20000;
        SCOPED_TRACE(sectorCount);
        EXPECT_EQ(Status(6821).Fighters, 4);
        EXPECT_EQ(Status(12345).Fighters, 7);
        EXPECT_EQ(Status(12346).Fighters, large ? 9 : 0);
        EXPECT_EQ(Status(20000).Fighters, large ? 2 : 0);
        EXPECT_EQ(u->PlanetTable[1], (PlanetRecord{"Far", 12345, 5, 3, 'M'}));
        EXPECT_EQ(u->PlanetTable[2].Sector, large ? 12346 : 0);
        EXPECT_EQ(u->BigPorts.SgaSector, large ? 12346 : 0);
        EXPECT_EQ(messages.size(), large ? 2u : 1u);
    }
}

// A display is known by its heading wherever the heading stands in its line, whatever comes
// before it.
TEST_F(SectionFixture, AHeadingIsKnownWhereverItStands) {
    for (std::size_t place = 0; place <= 40; ++place) {
        SCOPED_TRACE(place);
        const std::string before(place, 'x');
        // A new universe for each place is what gives the checks their force: the expected values
        // are the same each time, so old ones would hide a heading that was missed.
        u = std::make_unique<Universe>();
        u->SectorCount = 5000;
        Import(Capture({before + " Mine  Scan", "", At({{3, "  10"}, {18, "3"}}), Prompt,
                        before + "Deployed  Limpet  Scan", "", At({{3, "  10"}, {18, "4"}}), "Activated",
                        before + " Fighter  Scan", "", At({{3, "  10"}, {18, "5"}}), Prompt,
                        before + " Planet Scan ", "---", PlanetLine("  10", "Terra"), ColonistsLine("7"), PlanetPrompt,
                        before + " Configuration ", "", At({{10, "The StarDock is located in sector"}, {44, "10."}}),
                        Prompt}));
        EXPECT_EQ(Status(10).ArmidMines, 3);
        EXPECT_EQ(Status(10).LimpetMines, 4);
        EXPECT_EQ(Status(10).Fighters, 5);
        EXPECT_EQ(u->PlanetTable[1].Colonists, 7);
        EXPECT_EQ(u->BigPorts.SgaSector, 10);
    }
}

TEST_F(SectionFixture, TheStatusDisplayGivesStarDockAgeAndPlanets) {
    u->BigPorts.SgaSector = 77;
    Import(Capture({"         Trade Wars 2002 Game Configuration and Status", "",
                    At({{10, "The StarDock is located in sector"}, {44, "4731."}}),
                    "         This game has been running for 35 days.",
                    " 120 planets exist in the universe, 35% have Citadels.", Prompt}));
    // The sector number is read without the full stop that follows it, and it replaces the 77 set
    // before the import.
    EXPECT_EQ(u->BigPorts.SgaSector, 4731);
    EXPECT_EQ(u->GameStatus.DaysRunning, 35);
    EXPECT_EQ(u->GameStatus.PlanetCount, 120);
    // The display gives a percentage, and the count is worked out from it: 35% of 120 planets is
    // 42.
    EXPECT_EQ(u->GameStatus.CitadelCount, 42);
}

TEST_F(SectionFixture, CitadelCountIsRoundedHalvesUp) {
    struct Case {
        // 50% of 1 is 0.5 and rounds up to 1, while 49% of 3 is 1.47 and gives 1. 32767% of 32767
        // is over ten million and is held to 32767. The universe is kept between cases, so the
        // last one also shows that a line without a number sets both counts back to 0.
        const char* line;
        int planets, citadels;
    } cases[] = {{" 1 planets exist in the universe, 50% have Citadels.", 1, 1},
                 {" 3 planets exist in the universe, 49% have Citadels.", 3, 1},
                 {" 0 planets exist in the universe, 0% have Citadels.", 0, 0},
                 {" 32767 planets exist in the universe, 32767% have Citadels.", 32767, 32767},
                 {" many planets exist", 0, 0}};
    for (const Case& c : cases) {
        Import(Capture({" Configuration ", "", c.line, Prompt}));
        EXPECT_EQ(u->GameStatus.PlanetCount, c.planets) << c.line;
        EXPECT_EQ(u->GameStatus.CitadelCount, c.citadels) << c.line;
    }
}

TEST_F(SectionFixture, AStarDockOutsideTheTablesIsNotTaken) {
    // A value set beforehand tells a refused sector, which leaves 77 in place, from one that is
    // stored as 0.
    u->BigPorts.SgaSector = 77;
    Import(Capture({" Configuration ", "", At({{10, "The StarDock is located in sector"}, {44, "12345."}}), Prompt}));
    EXPECT_EQ(u->BigPorts.SgaSector, 77);
}

}  // namespace
}  // namespace corvane
