#pragma once
// The recovery file: where unsaved work goes when the program is ended from outside (a hang-up,
// SIGTERM, the terminal gone), beside the data file and named after it.

#include <string>

#include "core/status.h"
#include "core/universe.h"
#include "platform/file_system.h"

namespace corvane {

// "game.crv" gives "game.crv.save".
std::string RecoveryFileName(const std::string& dataFile);

// Writes the database to the recovery file of u.FileName, atomically, with the data file's
// permissions. The error is one line, such as "Could not save game.crv.save: Permission denied."
Status WriteRecoveryFile(const Universe& u, FileSystem& files = SystemFiles());

// Removes the recovery file of dataFile. The error is one line, such as "Could not delete
// game.crv.save: Permission denied."
Status DeleteRecoveryFile(const std::string& dataFile, FileSystem& files = SystemFiles());

// The recovery file of dataFile exists and was written after dataFile: it holds newer work.
bool RecoveryFileIsNewer(const std::string& dataFile, FileSystem& files = SystemFiles());

}  // namespace corvane
