#pragma once
// The one-line port and warp summaries and the complete display of one sector, which the sector,
// port and data edit menus and several listings share.

#include "ui/app.h"
#include "ui/prompts.h"

namespace corvane {

void WritePortLine(App& app, int sector);
void WriteWarpLine(App& app, int sector);
void ShowSectorDetail(App& app, int sector);

// The Complete Sector Display of the menus: asks for the sector (ESC while typing goes back to the
// menu), shows it, then an empty line and the closing prompt in the menu's form.
void CompleteSectorDisplay(App& app, EnterPrompt closing);

}  // namespace corvane
