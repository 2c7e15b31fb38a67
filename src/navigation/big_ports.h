#pragma once
// The big ports (Stargate Alpha, Sol, the class 0 ports) and the major space lanes between them.

#include <functional>
#include <string_view>

#include "core/search.h"
#include "core/universe.h"

namespace corvane {

// The pairs of big ports that major space lanes join, in the order they are traced.
enum class SpaceLane { SgaSol, SgaClassZero1, SgaClassZero2, ClassZero1ClassZero2 };

// The line a lane is told by as it is traced: "MSL :  SGA <> Sol".
std::string_view SpaceLaneLine(SpaceLane lane);

// Told each pair of big ports as its lanes are traced.
using LaneProgress = std::function<void(SpaceLane lane)>;

void FindBigPorts(Universe& u);
void TraceSpaceLanes(Universe& u, SearchTables& search, const LaneProgress& progress = {});
void RecordLane(Universe& u, int row, const PathList& path);

}  // namespace corvane
