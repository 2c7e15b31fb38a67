#include "store/recovery.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/data_file.h"
#include "platform/files.h"
#include "platform/private_folder.h"

namespace corvane {

namespace {

std::string NoteOf(const std::string& recoveryFile) { return recoveryFile + ".note"; }

// A capture's name, as the note holds it; anything longer is no note of ours.
constexpr std::size_t LongestNote = 4096;

// An environment variable that names a folder, or empty: unset, empty or (as the base directory
// rules say) relative.
std::string FolderVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

// The data file's name and a short hash (FNV-1a) of its full path: the same file, named from
// anywhere, gets the same name, and two files of one name different ones.
std::string NameAway(const std::string& dataFile, const std::string& copy) {
    std::error_code unknown;
    std::filesystem::path full = std::filesystem::absolute(dataFile, unknown);
    if (unknown) full = dataFile;
    const std::string path = full.lexically_normal().string();
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : path) hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return full.filename().string() + "-" + hex + copy + ".save";
}

}  // namespace

std::string RecoveryFileName(const std::string& dataFile) { return dataFile + ".save"; }

std::vector<RecoveryPlace> RecoveryPlaces(const std::string& dataFile, bool apart) {
    const std::string file = FollowLinks(dataFile);
    const std::string copy = apart ? ".copy-" + ProcessNumber() : "";
    std::vector<RecoveryPlace> places = {{"", RecoveryFileName(file + copy)}};
    const std::string name = NameAway(file, copy);
    std::string state = FolderVariable("XDG_STATE_HOME");
    if (state.empty() && !FolderVariable("HOME").empty()) state = FolderVariable("HOME") + "/.local/state";
    if (!state.empty()) places.push_back({state + "/corvane", state + "/corvane/" + name});
    std::string temp = FolderVariable("TMPDIR");
    if (temp.empty()) temp = "/tmp";
    const std::string mine = temp + "/corvane-" + UserNumber();
    places.push_back({mine, mine + "/" + name});
    return places;
}

Status WriteRecoveryFile(const Universe& u, FileSystem& files, const std::string& cutShortImport,
                         std::string* writtenTo, bool apart) {
    Status first = Status::Ok();
    for (const RecoveryPlace& place : RecoveryPlaces(u.FileName, apart)) {
        Status written = place.folder.empty() ? Status::Ok() : files.MakePrivateFolder(place.folder);
        if (written) {
            // A note from an earlier hang-up would tell of an import this work did not cut short.
            files.Delete(NoteOf(place.file));
            written = files.WriteAtomically(place.file, EncodeDataFile(u));
        }
        if (!written) {
            if (first) first = written.About("Could not save " + place.file);
            continue;
        }
        // A read-only data file still gets a recovery file the next hang-up can replace.
        if (place.folder.empty()) files.CopyPermissionsKeepingWritable(u.FileName, place.file);
        // Without its note the work is still whole; the offer then only does not say why it stops.
        if (!cutShortImport.empty())
            files.WriteAtomically(NoteOf(place.file), std::vector<uint8_t>(cutShortImport.begin(), cutShortImport.end()));
        if (writtenTo != nullptr) *writtenTo = place.file;
        return Status::Ok();
    }
    return first;
}

Status DeleteRecoveryFile(const std::string& recoveryFile, FileSystem& files) {
    Status deleted = files.Delete(recoveryFile);
    if (!deleted) return deleted.About("Could not delete " + recoveryFile);
    files.Delete(NoteOf(recoveryFile));
    return Status::Ok();
}

std::string NewerRecoveryFile(const std::string& dataFile, FileSystem& files) {
    std::string newest;
    for (const RecoveryPlace& place : RecoveryPlaces(dataFile)) {
        if (!files.IsNewer(place.file, dataFile)) continue;
        if (newest.empty() || files.IsNewer(place.file, newest)) newest = place.file;
    }
    return newest;
}

bool RecoveryFileIsNewer(const std::string& dataFile, FileSystem& files) {
    return !NewerRecoveryFile(dataFile, files).empty();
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
