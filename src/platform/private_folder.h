#pragma once
// Folders of the user's own, for files that hold a player's work away from the data file.

#include <string>

#include "core/status.h"

namespace corvane {

// Makes the folder at path, and those above it that are missing, for the owner alone (0700). A
// folder that is there already is taken when it belongs to the user and nobody else may write to
// it; anything else there (a file, another user's folder) fails, with the system's reason.
Status MakePrivateFolder(const std::string& path);

// The user's number, as folders named for a user in a shared place ("/tmp/corvane-1000") take it.
std::string UserNumber();

// This program's process number, as files named for one program take it.
std::string ProcessNumber();

}  // namespace corvane
