#pragma once
// Files in memory, for tests: what the program would read and write, and switches that make the
// disk full, a rename fail, a flush to disk fail or reads fail, as no real disk can on demand.
// Two workspaces on one of these are two programs on the same files: a lock one holds is refused
// to the other, and a Put between a workspace's open and its save is a change made by someone else.
// Failures keep the contracts of the real files: an atomic write leaves the old file whole, a
// text write that fails part-way is taken back.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace corvane::testing {

class MemoryFileSystem final : public FileSystem {
public:
    // The switches. A full disk fails every write; a failed rename or flush fails the atomic
    // writes (whose last steps they are) and a flush also the text writes' closing one.
    bool diskFull = false;
    bool renameFails = false;
    bool fsyncFails = false;
    // Reads of the file named fail once this many of its bytes were given (0: at once).
    std::map<std::string, std::size_t> readsFailAfter;
    // Folders ("." for a bare name's) where no file can be made, renamed to or removed: what is in
    // them can only be written in place. A private folder named in folderFails cannot be made.
    std::set<std::string> readOnlyFolders;
    std::set<std::string> folderFails;
    // The private folders made, and their permissions.
    std::map<std::string, int> folders;

    void Put(const std::string& path, std::string contents);
    void Put(const std::string& path, const std::vector<uint8_t>& bytes);
    void Remove(const std::string& path) { files_.erase(path); }
    // The file's contents; nullopt when there is none.
    std::optional<std::string> Contents(const std::string& path) const;
    // Makes path count as written after every other file.
    void Touch(const std::string& path);
    int PermissionsOf(const std::string& path) const;

    bool Exists(const std::string& path) override;
    bool IsNewer(const std::string& path, const std::string& other) override;
    Status ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit) override;
    std::FILE* OpenForReading(const std::string& path, Status* why, const std::function<bool()>& stopWaiting) override;
    Status WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes) override;
    Status WriteText(const std::string& path, WriteMode mode, const std::function<std::string()>& makeText,
                     WriteStage* failedAt) override;
    void CopyPermissionsKeepingWritable(const std::string& model, const std::string& path) override;
    Status Delete(const std::string& path) override;
    Status MakePrivateFolder(const std::string& path) override;
    std::optional<FileIdentity> IdentityOf(const std::string& path) override;
    // Every holder here is process HolderPid, on this machine.
    static constexpr long HolderPid = 4242;
    Status Lock(const std::string& path, const std::string& program, std::unique_ptr<FileLock>& held,
                LockHolder* holder) override;
    // The program holding path's lock; nullopt when none does.
    std::optional<std::string> HolderOf(const std::string& path) const;

private:
    struct File {
        std::string bytes;
        long written = 0;   // when, in the order of the writes
        long inode = 0;     // a new one when the file is made or renamed over
        int permissions = 0644;
    };
    struct OpenFile {
        std::string bytes;
        std::size_t given = 0;
        std::optional<std::size_t> failAfter;
    };
    static ssize_t ReadOpen(void* cookie, char* buffer, std::size_t size);
    static int CloseOpen(void* cookie);
    void Store(const std::string& path, std::string bytes);
    bool InReadOnlyFolder(const std::string& path) const;

    std::map<std::string, File> files_;
    long clock_ = 0;
    long inodes_ = 0;
    // path to its holder; shared with the locks, which may outlive the files.
    std::shared_ptr<std::map<std::string, std::string>> locks_ = std::make_shared<std::map<std::string, std::string>>();
};

}  // namespace corvane::testing
