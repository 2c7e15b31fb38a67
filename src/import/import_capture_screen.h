#pragma once
// Reading a capture file into the database.

#include <string>

#include "import/capture_reader.h"
#include "import/read_capture.h"
#include "ui/app.h"

namespace corvane {

// Opens the file and imports it, writing the progress in the title panel (41, 22, 80, 25);
// returns with that panel cleared and the main window (1, 1, 80, 21) current. A file that cannot
// be opened gets its one-line message and an ENTER prompt, and changes nothing.
void ImportCapture(App& app, const std::string& fileName);

// The import of an opened capture, in the current window: unconfirm, read, then recompute the
// port classes, back doors and space lanes. A read error is reported on one line and the import
// finishes on what was read. Returns what the capture gave.
ImportCounts ImportLines(App& app, CaptureReader& lines);

}  // namespace corvane
