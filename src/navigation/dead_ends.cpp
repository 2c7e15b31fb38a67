#include "navigation/dead_ends.h"

namespace corvane {

// Placeholders until the dead-end analyses land.
void DeadEndAnalysis(App&, int) {}
void RemoteClusterLocator(App&) {}

}  // namespace corvane
