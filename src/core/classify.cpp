#include "core/classify.h"

namespace corvane {

// Placeholders until classification lands.
void ClassifyPorts(Universe&) {}
void FindBackDoors(Universe&) {}
void SortBackDoors(Universe&) {}

}  // namespace corvane
