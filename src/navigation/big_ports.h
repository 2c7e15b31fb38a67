#pragma once
// The big ports (Stargate Alpha, Sol, the class 0 ports), the major space lanes between them,
// and the status panel that shows them.

#include "core/app.h"

namespace corvane {

void FindBigPorts(Universe& u);
// Writes one progress line per pair traced, at the cursor.
void TraceSpaceLanes(App& app);
void RecordLane(Universe& u, int row, const PathList& path);
void StatusPanel(App& app);

}  // namespace corvane
