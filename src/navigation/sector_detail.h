#pragma once
// The one-line port and warp summaries and the complete display of one sector.

#include "core/app.h"

namespace corvane {

// The three-letter name of a port class; "???" for a class no port can have.
const char* PortClassName(int portClass);

void WritePortLine(App& app, int sector);
void WriteWarpLine(App& app, int sector);
void ShowSectorDetail(App& app, int sector);

}  // namespace corvane
