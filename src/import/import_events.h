#pragma once
// What an import tells while it runs, as data: its steps, each piece of new information, each
// space lane traced, a failed read. The screen shows them in its panel; the command line counts
// them; a test records them. Nothing here formats text: the one who shows an event words it.

#include <functional>
#include <string_view>

#include "core/status.h"
#include "navigation/big_ports.h"

namespace corvane {

// The steps around the reading, in their order.
enum class ImportStep {
    NegatingEnemies,
    NegatingFighters,
    NegatingArmids,
    NegatingLimpets,
    DeterminingEnemyLocations,
    ClassifyingPorts,
    LocatingBackDoors,
    ReplottingSpaceLanes,
};

// One piece of new information a capture gave: a port's amounts (by sector), a planet (by name,
// valid only during the call).
struct ImportItem {
    enum class Kind { Port, Planet };
    Kind kind = Kind::Port;
    int sector = 0;
    std::string_view name;

    static ImportItem Port(int sector) { return {Kind::Port, sector, {}}; }
    static ImportItem Planet(std::string_view name) { return {Kind::Planet, 0, name}; }
    bool operator==(const ImportItem&) const = default;
};

// How the parsers hand on each piece of new information.
using ImportProgress = std::function<void(const ImportItem&)>;

class ImportEvents {
public:
    virtual ~ImportEvents() = default;
    virtual void Step(ImportStep step) = 0;
    virtual void NewInformation(const ImportItem& item) = 0;
    // Asked once before a reading: false when nobody shows or keeps the items, and NewInformation
    // is then never called (the parsers are handed no progress, a call less for each port).
    virtual bool WatchesItems() const { return true; }
    virtual void LaneTraced(SpaceLane lane) = 0;
    // Reading the capture failed after it was opened (the reason alone); the import goes on with
    // what was read.
    virtual void ReadFailed(const Status& failure) = 0;
    // A further block of the capture was read: between two lines, where a screen can catch up.
    virtual void BlockRead() {}
    // Asked after each block: true ends the reading at the next line, as if the capture ended
    // there (the program is being ended from outside), and the import finishes on what was read.
    virtual bool StopRequested() { return false; }
};

}  // namespace corvane
