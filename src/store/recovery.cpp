#include "store/recovery.h"

#include "core/data_file.h"
#include "platform/files.h"

namespace corvane {

std::string RecoveryFileName(const std::string& dataFile) { return dataFile + ".save"; }

Status WriteRecoveryFile(const Universe& u) {
    const std::string path = RecoveryFileName(u.FileName);
    Status written = WriteFileAtomically(path, EncodeDataFile(u));
    if (!written) return written.Reworded("Could not save " + path + ": " + written.message() + ".");
    // A read-only data file still gets a recovery file the next hang-up can replace.
    CopyPermissionsKeepingWritable(u.FileName, path);
    return Status::Ok();
}

bool RecoveryFileIsNewer(const std::string& dataFile) {
    return IsNewerFile(RecoveryFileName(dataFile), dataFile);
}

}  // namespace corvane
