#pragma once
// The model side of an import: unconfirming what the last import saw, and reading a capture's
// lines into the database. Nothing here touches the console; progress lines go to a callback.

#include "core/universe.h"
#include "import/capture_reader.h"
#include "import/capture_text.h"

namespace corvane {

// Every known port becomes unconfirmed (EnemyFlag 1) and every deployment count non-positive, so
// that what the capture shows again stands out as confirmed.
void NegateStatus(Universe& u);

// What one capture gave: the CIM warp lines, CIM port lines, deployment counts and planets stored.
struct ImportCounts {
    int sectors = 0;
    int ports = 0;
    int deployments = 0;
    int planets = 0;
};

// Reads every line of the capture and hands what it recognises to the section and line parsers.
ImportCounts ReadCapture(Universe& u, CaptureReader& lines, const ImportProgress& progress);

}  // namespace corvane
