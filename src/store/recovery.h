#pragma once
// The recovery file: where unsaved work goes when the program is ended from outside (a hang-up,
// SIGTERM, the terminal gone), beside the data file and named after it. When the work was kept in
// the middle of an import, a note beside the recovery file names the capture whose import was cut
// short: the recovery file itself is an ordinary data file, which other programs read too.

#include <string>

#include "core/status.h"
#include "core/universe.h"
#include "platform/file_system.h"

namespace corvane {

// "game.crv" gives "game.crv.save".
std::string RecoveryFileName(const std::string& dataFile);

// Writes the database to the recovery file of u.FileName, atomically, with the data file's
// permissions. cutShortImport names the capture whose import was cut short to keep it (empty:
// none). The error is one line, such as "Could not save game.crv.save: Permission denied."
Status WriteRecoveryFile(const Universe& u, FileSystem& files = SystemFiles(), const std::string& cutShortImport = {});

// Removes a recovery file and its note. The error is one line, such as "Could not delete
// game.crv.save: Permission denied."
Status DeleteRecoveryFile(const std::string& recoveryFile, FileSystem& files = SystemFiles());

// The recovery file of dataFile exists and was written after dataFile: it holds newer work.
bool RecoveryFileIsNewer(const std::string& dataFile, FileSystem& files = SystemFiles());

// The capture whose import was cut short when recoveryFile was written; empty for none.
std::string CutShortImportOf(const std::string& recoveryFile, FileSystem& files = SystemFiles());

// "The import of big.cap was cut short; what was read before is in it." (said of a recovery file).
std::string CutShortLine(const std::string& captureName);

}  // namespace corvane
