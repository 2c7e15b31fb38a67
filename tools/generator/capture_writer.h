#pragma once
// Capture text of a game: what a terminal program records while the player asks the game for its
// CIM warp and port reports, the deployed fighter and mine displays, a planet scan and the
// configuration display, with the other game text in between: prompts, sector displays, a port's
// commerce report and a course plot.

#include <string>
#include <vector>

#include "generator/game_model.h"

namespace corvane::generator {

enum class LineEnd { CrLf, Lf };

struct CaptureOptions {
    // Colour codes as the game sends them; each line then ends with CR, ESC[0m, LF.
    bool ansi = false;
    LineEnd lineEnd = LineEnd::CrLf;   // of a plain capture
    bool noise = true;                 // prompts, sector displays, a port, a course plot
};

std::string WriteCapture(const GameModel& model, const CaptureOptions& options = {});

// The sectors of the course plot in the capture's game text: from sector 1 along warps, up to six
// sectors, explored or not.
std::vector<int> CoursePlotPath(const GameModel& model);

}  // namespace corvane::generator
