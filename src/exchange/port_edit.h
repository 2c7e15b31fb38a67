#pragma once
// The rules that tie a port's class to the signs of its quantities when they are edited by hand:
// a new class gives the quantities its signs, new quantities give the port their class.

#include <string>

#include "core/universe.h"

namespace corvane {

// PortClass := portClass (0..10). Each quantity keeps its size and takes the sign of the class's
// letter for its product: positive for "s" (sells), negative for any other letter (buys). The
// letters of "sga" and "hfs" count as any other ("sga" sells Fuel Ore, "hfs" Equipment); class 0's
// blank name makes all three negative.
void SetPortClass(PortRecord& port, int portClass);

// "b" for a negative quantity, "s" for 0 or more, in product order.
std::string ClassPattern(const PortRecord& port);

// PortClass := the trade class (1..8) whose letters are the ClassPattern of the quantities.
void ClassFromQuantities(PortRecord& port);

}  // namespace corvane
