/*
 * Copies a generated game into the universe tables and, for a data file, adds what follows from
 * them before encoding the result. The model counts from zero inside its lists and the tables from
 * one, so indexes shift by one on the way. Sectors and planets that do not fit the tables are left
 * out.
 */
#include "generator/database_writer.h"

#include <algorithm>

#include <memory>

#include "core/data_file.h"
#include "core/search.h"
#include "navigation/big_ports.h"

namespace corvane::generator {

void FillUniverse(const GameModel& model, Universe& u, BigPortView view) {
    const int n = std::min(model.sectorCount, MaxSectors);
    u.SectorCount = static_cast<int16_t>(n);
    // The tables are emptied first, so unexplored sectors and unused planet slots hold no remains
    // of an earlier universe.
    ClearUniverseTables(u);
    u.BackDoorList.Fill(BackDoorEntry{});
    u.BigPorts = BigPortSectors{};
    for (int s = 1; s <= n; ++s) {
        const GameSector& sector = model[s];
        if (sector.explored) {
            for (std::size_t k = 0; k < sector.warps.size(); ++k)
                u.WarpTable[s].Warp[static_cast<int>(k) + 1] = static_cast<int16_t>(sector.warps[k]);
            if (sector.port.kind == PortKind::Trade) {
                PortRecord& port = u.PortTable[s];
                for (int k = 1; k <= ProductCount; ++k) {
                    // The sign is copied with the amount, so a product the port buys stays
                    // negative.
                    port.Amount[k] = static_cast<int16_t>(sector.port.amount[static_cast<std::size_t>(k - 1)]);
                    port.Percent[k] = static_cast<int16_t>(sector.port.percent[static_cast<std::size_t>(k - 1)]);
                }
                port.PortClass = static_cast<uint8_t>(sector.port.tradeClass);
            }
        }
        SectorStatus& status = u.SectorStatusTable[s];
        // Deployments are copied without asking whether the sector is explored; the generator
        // places them only in explored ones.
        status.Fighters = static_cast<int16_t>(sector.fighters);
        status.ArmidMines = static_cast<int16_t>(sector.armidMines);
        status.LimpetMines = static_cast<int16_t>(sector.limpetMines);
    }
    // A planet scan of a large game names sectors the tables cannot hold; those are passed over.
    int slot = 0;
    for (const GamePlanet& planet : model.planets) {
        if (planet.sector > MaxSectors || slot == MaxPlanets) continue;
        // Slots start at 1 and advance only for planets that are kept, so a skipped planet leaves
        // no gap.
        PlanetRecord& record = u.PlanetTable[++slot];
        record.Name = planet.name;
        record.Sector = static_cast<int16_t>(planet.sector);
        record.Colonists = static_cast<int16_t>(planet.colonists);
        record.CitadelLevel = static_cast<int16_t>(planet.citadelLevel);
        record.PlanetClass = planet.planetClass;
    }
    u.GameStatus.PlanetCount = static_cast<int16_t>(model.planetCount);
    // Adding 50 rounds to the nearest whole planet: 33 percent of 50 planets is 16.5 and gives 17.
    u.GameStatus.CitadelCount = static_cast<int16_t>((model.citadelPercent * model.planetCount + 50) / 100);
    u.GameStatus.DaysRunning = static_cast<int16_t>(model.daysRunning);
    if (model.starDock <= MaxSectors) u.BigPorts.SgaSector = static_cast<int16_t>(model.starDock);

    // Only the port class is set here; amounts and percentages of these ports stay as cleared,
    // because the copy above takes trading ports alone.
    if (view == BigPortView::Defined) {
        for (int s : {1, model.classZero1, model.classZero2})
            if (s <= n) u.PortTable[s].PortClass = ClassZeroClass;
        if (model.starDock <= n) u.PortTable[model.starDock].PortClass = StargateClass;
    }
}

std::vector<uint8_t> DataFileBytes(const GameModel& model, const std::string& title) {
    // Both are too big for the stack.
    auto u = std::make_unique<Universe>();
    auto search = std::make_unique<SearchTables>();
    // Filling comes first because it empties the tables and resets BigPorts, which would undo the
    // steps below. An empty result makes the command line tool report a failure.
    FillUniverse(model, *u, BigPortView::Defined);
    AssignFileTitle(*u, title);
    FindBigPorts(*u);
    TraceSpaceLanes(*u, *search);
    return EncodeDataFile(*u);
}

}  // namespace corvane::generator
