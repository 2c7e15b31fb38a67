#pragma once
// What keeps a data file for one writer: an advisory lock that a second program asks for and is
// refused while the first holds it, and the file's identity, which tells a program that someone
// else replaced or rewrote the file since it was read.
//
// The lock is flock(2) on a companion file beside the data file, NAME.lock: a save replaces the
// data file by a rename, so a lock on the data file's own inode would be gone after the first
// save. The companion records who holds it (program, process, host, since when) for the refused
// one to tell. The system drops the lock when its holder ends, however it ends (kill -9 too), so
// a lock never outlives its program; the holder removes the companion on its way out. Where no
// companion can be made (a read-only folder), the data file itself is locked: no save there can
// rename it away. So is a file with more than one name (hard links), whose saves write it in
// place, so that programs on two of its names are refused as on one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/status.h"

namespace corvane {

// A file as it is on disk: which file (device and inode), how long, and when it was last written.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path, its symbolic links followed; nullopt when there is none.
std::optional<FileIdentity> IdentityOfFile(const std::string& path);

// A data file held for writing; released when this goes.
class FileLock {
public:
    virtual ~FileLock() = default;
};

// Who holds a data file, as its companion records it; what cannot be told is left empty (pid 0).
struct LockHolder {
    std::string program;   // "corvane import"
    long pid = 0;
    std::string host;      // only where it is not this machine
    std::string user;      // only where it is not this user
    std::string since;     // "00:31" today, "2026-12-24 00:31" before
};

// Takes the lock that keeps the data file at path for program (how the holder is named to the
// next one, such as "corvane import"). Where held already holds the lock of that same file it is
// kept; otherwise the new lock replaces it, and the old one is released. Held by another program:
// Locked, held left as it was, and who holds it in holder (when given). Where the system has no
// lock to give (a file system without them, no folder), the file is used unlocked: OK, held empty.
Status LockDataFile(const std::string& path, const std::string& program, std::unique_ptr<FileLock>& held,
                    LockHolder* holder = nullptr);

// The companion file of the lock of dataFile: "game.crv" gives "game.crv.lock".
std::string LockFileName(const std::string& dataFile);

}  // namespace corvane
