#pragma once
// Derived data: the classes of trading ports and the list of back doors.

#include "core/universe.h"

namespace corvane {

void ClassifyPorts(Universe& u);
void FindBackDoors(Universe& u);
void SortBackDoors(Universe& u);

}  // namespace corvane
