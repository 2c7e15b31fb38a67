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

// Reads every line of the capture and hands what it recognises to the section and line parsers.
void ReadCapture(Universe& u, CaptureReader& lines, const ImportProgress& progress);

}  // namespace corvane
