#pragma once
// Import events for tests: recorded whole, one short line of data per event, and the progress
// line an item is shown by on the screen.

#include <string>
#include <vector>

#include "import/import_capture_screen.h"
#include "import/import_events.h"

namespace corvane::testing {

// "New information for Port 12", as the title panel shows the item.
inline std::string ProgressLine(const ImportItem& item) {
    char buffer[64];
    return std::string(ImportItemLine(item, buffer));
}

// Each event as "step Negating Enemy Status", "port 12", "planet Terra", "lane MSL :  SGA <> Sol"
// or "read failed: Input/output error"; the blocks read are left out (where a file's blocks end
// is no part of what an import tells).
class RecordedImportEvents final : public ImportEvents {
public:
    void Step(ImportStep step) override { events.push_back("step " + std::string(ImportStepLine(step))); }
    void NewInformation(const ImportItem& item) override {
        events.push_back(item.kind == ImportItem::Kind::Port ? "port " + std::to_string(item.sector)
                                                             : "planet " + std::string(item.name));
    }
    void LaneTraced(SpaceLane lane) override { events.push_back("lane " + std::string(SpaceLaneLine(lane))); }
    void ReadFailed(const Status& failure) override { events.push_back("read failed: " + failure.reason()); }

    std::vector<std::string> events;
};

}  // namespace corvane::testing
