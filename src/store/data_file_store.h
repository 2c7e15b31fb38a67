#pragma once
// The data file on disk: the codec of core/data_file.h written through the file seam.

#include <string>

#include "core/status.h"
#include "core/universe.h"
#include "platform/file_system.h"

namespace corvane {

// Writes u to u.FileName through a temporary file beside it, so a failure leaves the old file whole.
// The error is one line for the user, such as "Could not save game.crv: Permission denied."
Status SaveDataFile(const Universe& u, FileSystem& files = SystemFiles());
// Reads the data file at path into u, all or nothing. The error is one line for the user that
// names the file, such as "File game.crv was not found." Damage inside a file that was read is
// removed (core/data_file_damage.h), and its one line goes to damageNote, empty for a whole file.
Status ReadDataFile(const std::string& path, Universe& u, FileSystem& files = SystemFiles(),
                    std::string* damageNote = nullptr);

}  // namespace corvane
