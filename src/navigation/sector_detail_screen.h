#pragma once
// The one-line port and warp summaries and the complete display of one sector.

#include "ui/app.h"

namespace corvane {

void WritePortLine(App& app, int sector);
void WriteWarpLine(App& app, int sector);
void ShowSectorDetail(App& app, int sector);

}  // namespace corvane
