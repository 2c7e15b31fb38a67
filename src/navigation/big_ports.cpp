#include "navigation/big_ports.h"

namespace corvane {

// Placeholders until the big ports land.
void FindBigPorts(Universe&) {}
void TraceSpaceLanes(App&) {}
void RecordLane(Universe&, int, const PathList&) {}
void StatusPanel(App&) {}

}  // namespace corvane
