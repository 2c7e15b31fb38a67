#pragma once
// The recovery file: where unsaved work goes when the program is ended from outside (a hang-up,
// SIGTERM, the terminal gone), beside the data file and named after it. When the work was kept in
// the middle of an import, a note beside the recovery file names the capture whose import was cut
// short: the recovery file itself is an ordinary data file, which other programs read too.
//
// Where the data file's folder takes no file (read-only, a full disk), the work goes to the user's
// state folder ($XDG_STATE_HOME/corvane, else ~/.local/state/corvane), else to a folder of the
// user's own in the temporary folder ($TMPDIR, else /tmp: /tmp/corvane-1000), under a name that
// tells which data file it is for: its name and a hash of its full path ("game.crv-1a2b3c4d.save"),
// so two games of one name never share one. A data file reached through a symbolic link has the
// recovery file of the file it names, so that both names of one game find its work.
//
// Work kept apart (that of a copy opened read-only while another program held the data file, or
// of one that found another's work kept since its open) goes under a name of its own,
// "game.crv.copy-4242.save" (its process number): it never replaces the other's work, and is
// never offered in place of the data file, which may have been saved since it was read.

#include <string>
#include <vector>

#include "core/status.h"
#include "core/universe.h"
#include "platform/file_system.h"

namespace corvane {

// "game.crv" gives "game.crv.save".
std::string RecoveryFileName(const std::string& dataFile);

// A place for the recovery file: the file's name, and the folder of the user's own that is made
// for it first (empty beside the data file).
struct RecoveryPlace {
    std::string folder;
    std::string file;
};
// Where the recovery file of dataFile may lie, in the order they are tried; those of work kept
// apart when apart.
std::vector<RecoveryPlace> RecoveryPlaces(const std::string& dataFile, bool apart = false);

// Writes the database to the first place for the recovery file of u.FileName that takes it,
// atomically, beside the data file with the data file's permissions; writtenTo gets its name.
// cutShortImport names the capture whose import was cut short to keep it (empty: none). When no
// place takes it, the error is the first place's, in one line, such as "Could not save
// game.crv.save: Permission denied."
Status WriteRecoveryFile(const Universe& u, FileSystem& files = SystemFiles(), const std::string& cutShortImport = {},
                         std::string* writtenTo = nullptr, bool apart = false);

// Removes a recovery file and its note. The error is one line, such as "Could not delete
// game.crv.save: Permission denied."
Status DeleteRecoveryFile(const std::string& recoveryFile, FileSystem& files = SystemFiles());

// The newest recovery file of dataFile written after dataFile, which holds newer work; empty for
// none.
std::string NewerRecoveryFile(const std::string& dataFile, FileSystem& files = SystemFiles());
bool RecoveryFileIsNewer(const std::string& dataFile, FileSystem& files = SystemFiles());

// The capture whose import was cut short when recoveryFile was written; empty for none.
std::string CutShortImportOf(const std::string& recoveryFile, FileSystem& files = SystemFiles());

// "The import of big.cap was cut short; what was read before is in it." (said of a recovery file).
std::string CutShortLine(const std::string& captureName);

}  // namespace corvane
