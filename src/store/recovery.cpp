#include "store/recovery.h"

#include <vector>

#include "core/data_file.h"

namespace corvane {

namespace {

std::string NoteOf(const std::string& recoveryFile) { return recoveryFile + ".note"; }

// A capture's name, as the note holds it; anything longer is no note of ours.
constexpr std::size_t LongestNote = 4096;

}  // namespace

std::string RecoveryFileName(const std::string& dataFile) { return dataFile + ".save"; }

Status WriteRecoveryFile(const Universe& u, FileSystem& files, const std::string& cutShortImport) {
    const std::string path = RecoveryFileName(u.FileName);
    // A note from an earlier hang-up would tell of an import this work did not cut short.
    files.Delete(NoteOf(path));
    Status written = files.WriteAtomically(path, EncodeDataFile(u));
    if (!written) return written.About("Could not save " + path);
    // A read-only data file still gets a recovery file the next hang-up can replace.
    files.CopyPermissionsKeepingWritable(u.FileName, path);
    // Without its note the work is still whole; the offer then only does not say why it stops.
    if (!cutShortImport.empty())
        files.WriteAtomically(NoteOf(path), std::vector<uint8_t>(cutShortImport.begin(), cutShortImport.end()));
    return Status::Ok();
}

Status DeleteRecoveryFile(const std::string& recoveryFile, FileSystem& files) {
    Status deleted = files.Delete(recoveryFile);
    if (!deleted) return deleted.About("Could not delete " + recoveryFile);
    files.Delete(NoteOf(recoveryFile));
    return Status::Ok();
}

bool RecoveryFileIsNewer(const std::string& dataFile, FileSystem& files) {
    return files.IsNewer(RecoveryFileName(dataFile), dataFile);
}

std::string CutShortImportOf(const std::string& recoveryFile, FileSystem& files) {
    std::vector<uint8_t> bytes;
    if (!files.ReadWhole(NoteOf(recoveryFile), bytes, LongestNote) || bytes.size() > LongestNote) return {};
    return std::string(bytes.begin(), bytes.end());
}

std::string CutShortLine(const std::string& captureName) {
    return "The import of " + captureName + " was cut short; what was read before is in it.";
}

}  // namespace corvane
