// Generated captures imported into a new universe give back exactly the generated game, in both
// layouts, with and without colour codes; and the demo universe is such an import.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/data_file.h"
#include "core/search.h"
#include "generator/capture_writer.h"
#include "generator/database_writer.h"
#include "generator/demo.h"
#include "generator/game_model.h"
#include "import/import_capture_screen.h"
#include "navigation/big_ports.h"
#include "scripted_console.h"

namespace corvane {
namespace {

using namespace generator;

// A universe made as the start-up makes one: tables cleared, the big ports found.
std::unique_ptr<App> NewUniverse(Console& console, int sectorCount) {
    auto app = MakeApp(console);
    app->u.SectorCount = static_cast<int16_t>(sectorCount);
    ClearUniverseTables(app->u);
    FindBigPorts(app->u);
    return app;
}

void Import(App& app, const std::string& capture) {
    CaptureReader lines(capture);
    ImportLines(app, lines);
}

// The first sector whose entries differ, 0 when none does: a whole-table comparison would only
// say that 5000 entries are not equal.
template <typename T, int N>
int FirstDifference(const Table<T, N>& a, const Table<T, N>& b) {
    for (int i = 1; i <= N; ++i)
        if (!(a[i] == b[i])) return i;
    return 0;
}

void ExpectSameDatabase(const Universe& imported, const Universe& expected) {
    EXPECT_EQ(imported.SectorCount, expected.SectorCount);
    EXPECT_EQ(FirstDifference(imported.WarpTable, expected.WarpTable), 0);
    EXPECT_EQ(FirstDifference(imported.PortTable, expected.PortTable), 0);
    EXPECT_EQ(FirstDifference(imported.SectorStatusTable, expected.SectorStatusTable), 0);
    EXPECT_EQ(FirstDifference(imported.PlanetTable, expected.PlanetTable), 0);
    EXPECT_EQ(imported.GameStatus.PlanetCount, expected.GameStatus.PlanetCount);
    EXPECT_EQ(imported.GameStatus.CitadelCount, expected.GameStatus.CitadelCount);
    EXPECT_EQ(imported.GameStatus.DaysRunning, expected.GameStatus.DaysRunning);
    EXPECT_EQ(imported.BigPorts.SgaSector, expected.BigPorts.SgaSector);
}

struct RoundTrip {
    int sectors;
    uint32_t seed;
    CaptureOptions capture;
};

TEST(ImportRoundTrip, AnImportGivesBackTheGeneratedGame) {
    const CaptureOptions plain, ansi{.ansi = true}, unix{.lineEnd = LineEnd::Lf}, bare{.noise = false};
    const RoundTrip cases[] = {
        {20, 1, plain},      {1000, 42, plain},   {1000, 42, ansi}, {3000, 7, unix},     {5000, 11, ansi},
        {5000, 12, bare},    {9999, 3, plain},    {10000, 4, ansi}, {12000, 5, plain},   {20000, 9, ansi},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::to_string(c.sectors) + " sectors, seed " + std::to_string(c.seed) +
                     (c.capture.ansi ? ", ANSI" : "") + (c.capture.noise ? "" : ", no noise"));
        GameModel model = GenerateGame(c.sectors, c.seed);
        std::string capture = WriteCapture(model, c.capture);
        auto expected = std::make_unique<Universe>();
        FillUniverse(model, *expected, BigPortView::Imported);
        // The game text around the reports shows the StarDock's sector, and its port's class; its
        // course plot names the warp from each sector to the next, unexplored ones too.
        if (c.capture.noise) {
            if (model.starDock <= expected->SectorCount) expected->PortTable[model.starDock].PortClass = StargateClass;
            const std::vector<int> path = CoursePlotPath(model);
            for (std::size_t i = 0; i + 1 < path.size(); ++i)
                if (!model[path[i]].explored) expected->WarpTable[path[i]].Warp[1] = static_cast<int16_t>(path[i + 1]);
        }

        ScriptedConsole console;
        auto app = NewUniverse(console, expected->SectorCount);
        Import(*app, capture);
        ExpectSameDatabase(app->u, *expected);
        // Every trade port known before was seen again: none is left as a possible enemy hideout.
        for (int s = 1; s <= app->u.SectorCount; ++s) ASSERT_EQ(app->u.SectorStatusTable[s].EnemyFlag, 0) << s;
    }
}

// A game far larger than a universe of 5000 sectors: the sectors above 5000 are passed over, and
// of those below, each is filled from its own lines only, whichever layout the lines have; a warp
// to a sector above 5000 is stored as none, in its slot.
TEST(ImportRoundTrip, ALargeGameKeepsItsFirstFiveThousandSectors) {
    GameModel model = GenerateGame(20000, 77);
    ScriptedConsole console;
    auto app = NewUniverse(console, ClassicSectors);
    Import(*app, WriteCapture(model));
    int beyondTables = 0;
    for (int s = ClassicSectors + 1; s <= model.sectorCount; ++s) beyondTables += model[s].explored ? 1 : 0;
    ASSERT_GT(beyondTables, 10000);
    for (int s = 1; s <= ClassicSectors; ++s) {
        const GameSector& sector = model[s];
        WarpList expected;
        for (std::size_t k = 0; sector.explored && k < sector.warps.size(); ++k)
            expected.Warp[static_cast<int>(k) + 1] = static_cast<int16_t>(sector.warps[k] <= ClassicSectors ? sector.warps[k] : 0);
        ASSERT_EQ(app->u.WarpTable[s], expected) << s;
        ASSERT_EQ(app->u.SectorStatusTable[s].Fighters, sector.fighters) << s;
    }
    int planetsInTables = 0;
    for (const GamePlanet& planet : model.planets) planetsInTables += planet.sector <= ClassicSectors ? 1 : 0;
    int stored = 0;
    for (const PlanetRecord& record : app->u.PlanetTable) stored += record.Sector != 0 ? 1 : 0;
    EXPECT_EQ(stored, planetsInTables);
}

// The demo universe is what a player gets who imports the demo capture into a new universe of its
// size and then enters the class 0 ports and the StarDock on the Port Functions menu.
TEST(ImportRoundTrip, TheDemoUniverseIsAnImportOfTheDemoCapture) {
    const std::string dir = std::string(CORVANE_SOURCE_DIR) + "/examples/";
    std::ifstream captureFile(dir + "demo.cap", std::ios::binary), dataFile(dir + "demo.crv", std::ios::binary);
    ASSERT_TRUE(captureFile && dataFile) << "examples/demo.cap and examples/demo.crv are missing";
    std::string capture{std::istreambuf_iterator<char>(captureFile), {}};
    std::vector<uint8_t> demo{std::istreambuf_iterator<char>(dataFile), {}};

    GameModel model = GenerateGame(DemoSectors, DemoSeed);
    ASSERT_EQ(capture, WriteCapture(model)) << "the demo is out of date: make demo";

    ScriptedConsole console;
    auto app = NewUniverse(console, model.sectorCount);
    AssignFileTitle(app->u, DemoTitle);
    Import(*app, capture);
    for (int s : {1, model.classZero1, model.classZero2}) {
        app->u.PortTable[s].PortClass = 10;
        app->u.SectorStatusTable[s].EnemyFlag = 0;
    }
    app->u.PortTable[model.starDock].PortClass = 9;
    FindBigPorts(app->u);
    TraceSpaceLanes(app->u, app->search);
    EXPECT_TRUE(EncodeDataFile(app->u) == demo) << "the demo data file is not the import of the demo capture";
    EXPECT_NE(app->u.SpaceLaneTable[1][2], 0);
}

}  // namespace
}  // namespace corvane
