#pragma once
// The big ports (Stargate Alpha, Sol, the class 0 ports) and the major space lanes between them.

#include <functional>
#include <string_view>

#include "core/universe.h"
#include "navigation/search.h"

namespace corvane {

// Told the line of each pair of big ports as its lanes are traced ("MSL :  SGA <> Sol").
using LaneProgress = std::function<void(std::string_view line)>;

void FindBigPorts(Universe& u);
void TraceSpaceLanes(Universe& u, SearchTables& search, const LaneProgress& progress = {});
void RecordLane(Universe& u, int row, const PathList& path);

}  // namespace corvane
