#pragma once
// The route calculators of the Sector Functions menu: length of a path with a transwarp
// suggestion, and the ports along a route.

#include "ui/app.h"

namespace corvane {

// Writes its lines at the cursor; the caller then asks for Enter.
void DistanceCalculator(App& app, int begin, int destination);
// Shows the route six sectors a page, each page waiting for Enter.
void NearestPortsAlongPath(App& app, int begin, int destination, int cover);

}  // namespace corvane
