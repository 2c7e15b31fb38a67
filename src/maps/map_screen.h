#pragma once
// The two map screens of the Sector Functions menu: each opens the map screen, draws on it and
// waits for ENTER. The menu asks for the sectors and the distance first.

#include "ui/app.h"

namespace corvane {

// Every sector within depth warps of the explored sector centre, fanned out around it. A depth
// the layout refuses (see CheckSectorMapDepth) shows its one-line reason instead of a map.
void SectorMap(App& app, int centre, int depth);

// One shortest route from from to to, left to right, with the side exits of its junctions.
// A destination that cannot be reached, or does not exist, shows from alone and "No route to
// sector D.".
void PathMap(App& app, int from, int to);

}  // namespace corvane
