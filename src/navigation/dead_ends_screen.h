#pragma once
// Dead ends and remote clusters: the sectors behind a single way in.

#include "ui/app.h"

namespace corvane {

void DeadEndAnalysis(App& app, int minDepth);
void RemoteClusterLocator(App& app);

}  // namespace corvane
