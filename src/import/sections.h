#pragma once
// The game's multi-line displays: deployed fighters and mines, the planet scan and the
// configuration and status display.
//
// Each is read from the line that started it up to its end marker: the line after the start is
// passed over (a heading or rule), then each following line is read and examined until the current
// line holds the end marker or the capture has ended. The line with the marker is examined too,
// and stays the reader's current line for the tests that follow. Sectors beyond the universe are
// passed over, and noted in outside when it is given.

#include "core/universe.h"
#include "import/capture_reader.h"
#include "import/capture_text.h"

namespace corvane {

enum class DeployedKind { ArmidMines, LimpetMines, Fighters };

// Lines whose column 6 is a digit: the sector in 3-6 and the count in 14-18 (T for thousands).
// Returns the number of counts stored.
int DeployedSection(Universe& u, CaptureReader& lines, DeployedKind kind, SectorsOutside* outside = nullptr);

// Planet lines (column 6 a digit), each followed by its colonists line. A planet goes to the first
// entry that is free or has its name; with none, it is announced but not stored.
// Returns the number of planets stored.
int PlanetScanSection(Universe& u, CaptureReader& lines, const ImportProgress& progress,
                      SectorsOutside* outside = nullptr);

// The StarDock's sector, the game's age in days, and the numbers of planets and of citadels.
void StatusSection(Universe& u, CaptureReader& lines, SectorsOutside* outside = nullptr);

}  // namespace corvane
