#include "store/recovery.h"

#include "core/data_file.h"

namespace corvane {

std::string RecoveryFileName(const std::string& dataFile) { return dataFile + ".save"; }

Status WriteRecoveryFile(const Universe& u, FileSystem& files) {
    const std::string path = RecoveryFileName(u.FileName);
    Status written = files.WriteAtomically(path, EncodeDataFile(u));
    if (!written) return written.About("Could not save " + path);
    // A read-only data file still gets a recovery file the next hang-up can replace.
    files.CopyPermissionsKeepingWritable(u.FileName, path);
    return Status::Ok();
}

Status DeleteRecoveryFile(const std::string& dataFile, FileSystem& files) {
    const std::string path = RecoveryFileName(dataFile);
    Status deleted = files.Delete(path);
    if (!deleted) return deleted.About("Could not delete " + path);
    return Status::Ok();
}

bool RecoveryFileIsNewer(const std::string& dataFile, FileSystem& files) {
    return files.IsNewer(RecoveryFileName(dataFile), dataFile);
}

}  // namespace corvane
