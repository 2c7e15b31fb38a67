// The CIM compatible export is the game's own report layout: imported into a fresh universe of the
// same size it gives back the warps, amounts, percentages and classes it was made from.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "console_harness.h"
#include "exchange/export_file.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"
#include "import/import_capture_screen.h"
#include "navigation/big_ports.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

TEST(ExportRoundTrip, AnImportOfTheCimExportGivesBackTheUniverse) {
    const fs::path path = fs::temp_directory_path() / ("corvane-roundtrip-" + std::to_string(getpid()) + ".cim");
    struct Case {
        int sectors;
        uint32_t seed;
    } cases[] = {{20, 3}, {1000, 42}, {5000, 11}, {9999, 5}, {10000, 6}, {20000, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sectors) + " sectors, seed " + std::to_string(c.seed));
        const generator::GameModel model = generator::GenerateGame(c.sectors, c.seed);
        auto original = std::make_unique<Universe>();
        generator::FillUniverse(model, *original, generator::BigPortView::Imported);
        ASSERT_TRUE(WriteCimExport(*original, path.string(), ExportMode::Replace));

        testing::TestApp fresh("", original->SectorCount);
        ClearUniverseTables(fresh->u);
        FindBigPorts(fresh->u);
        ImportCapture(*fresh, path.string());

        int withoutPort = 0, unexplored = 0;
        for (int s = 1; s <= original->SectorCount; ++s) {
            ASSERT_EQ(fresh->u.WarpTable[s], original->WarpTable[s]) << "warps of sector " << s;
            ASSERT_EQ(fresh->u.PortTable[s], original->PortTable[s]) << "port of sector " << s;
            withoutPort += original->PortTable[s].PortClass == 0 && IsExplored(*original, s) ? 1 : 0;
            unexplored += IsExplored(*original, s) ? 0 : 1;
        }
        // The port section's lines of sectors without a port ("   5      0") left their warps alone.
        EXPECT_GT(withoutPort, 0);
        EXPECT_GT(unexplored, 0);
    }
    fs::remove(path);
}

}  // namespace
}  // namespace corvane
