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
    int largestOutsideSector = 0;   // the largest sector named beyond the universe, 0 for none
    int sections = 0;               // displays begun (planet scan, deployments, configuration)
    bool cutShort = false;          // the reading was stopped before the capture's end
};

// Whether the capture held any game text the import knows: an empty file, random bytes or a
// file of something else hold none, and importing them must change nothing.
inline bool FoundGameText(const ImportCounts& c) {
    return c.sectors + c.ports + c.deployments + c.planets + c.sections > 0 || c.largestOutsideSector > 0;
}

// "No game text was found in NAME; nothing was changed."
std::string NoGameTextLine(const std::string& captureName);

// Reads every line of the capture and hands what it recognises to the section and line parsers.
// What a reading has met so far, kept up to date line by line for one who looks while it waits
// for more of a capture (a followed one): the sectors beyond the universe it named, and whether it
// found game text (what FoundGameText would say of its counts).
struct ReadingNotes {
    SectorsOutside outside;
    bool gameText = false;
};

// Once *stop is true (set while a block is read, by the reader's block hook), the reading ends
// before the next line as at the capture's end, and the counts say it was cut short. What it
// meets is noted in notes when they are given, else in notes of its own.
ImportCounts ReadCapture(Universe& u, CaptureReader& lines, const ImportProgress& progress,
                         const bool* stop = nullptr, ReadingNotes* notes = nullptr);

// The line that tells of a capture of a larger game ("This capture names sectors up to 19987; the
// universe has 1000."), or an empty text.
std::string OutsideSectorsNote(const Universe& u, const ImportCounts& counts);

}  // namespace corvane
