/*
 * Keeps files as entries in a map and answers the FileSystem calls from it, reporting failures
 * with errno codes. Puts and successful writes end in Store, which stamps a counter in place of a
 * time; IsNewer and IdentityOf read that stamp back. The write switches are looked at anew by each
 * write, so a test can flip them between two steps. Locks live in a second map that the lock
 * objects share, so destroying a lock frees its path.
 */
#include "memory_file_system.h"

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/files.h"

namespace corvane::testing {

namespace {

class MemoryLock final : public FileLock {
public:
    MemoryLock(std::weak_ptr<std::map<std::string, std::string>> locks, std::string path)
        : locks_(std::move(locks)), path_(std::move(path)) {}
    ~MemoryLock() override {
        // The map is gone if the file system was destroyed first; then there is nothing to erase.
        if (auto locks = locks_.lock()) locks->erase(path_);
    }
    const std::string& Path() const { return path_; }

private:
    std::weak_ptr<std::map<std::string, std::string>> locks_;
    std::string path_;
};

}  // namespace

// Only a path not yet in the map gets an inode here, so writing over a file keeps its inode and
// permissions. The first Put of a file on a fresh object gives inode 1 and stamp 1; a second Put
// to it gives inode 1 and stamp 2.
void MemoryFileSystem::Store(const std::string& path, std::string bytes) {
    if (!files_.contains(path)) files_[path].inode = ++inodes_;
    File& file = files_[path];
    file.bytes = std::move(bytes);
    file.written = ++clock_;
}

void MemoryFileSystem::Put(const std::string& path, std::string contents) { Store(path, std::move(contents)); }

void MemoryFileSystem::Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    Store(path, std::string(bytes.begin(), bytes.end()));
}

std::optional<std::string> MemoryFileSystem::Contents(const std::string& path) const {
    auto found = files_.find(path);
    if (found == files_.end()) return std::nullopt;
    return found->second.bytes;
}

// at() throws for a path that is not there, where files_[path] would quietly make an empty file.
void MemoryFileSystem::Touch(const std::string& path) { files_.at(path).written = ++clock_; }

int MemoryFileSystem::PermissionsOf(const std::string& path) const { return files_.at(path).permissions; }

bool MemoryFileSystem::Exists(const std::string& path) { return files_.contains(path); }

// A missing path is never newer, and an existing one is newer than a missing other. The comparison
// is strict, so a file is not newer than itself.
bool MemoryFileSystem::IsNewer(const std::string& path, const std::string& other) {
    auto a = files_.find(path);
    if (a == files_.end()) return false;
    auto b = files_.find(other);
    return b == files_.end() || a->second.written > b->second.written;
}

Status MemoryFileSystem::ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit) {
    auto found = files_.find(path);
    if (found == files_.end()) return SystemStatus(ENOENT);
    const std::string& all = found->second.bytes;
    // The whole read fails and bytes is left as it was. For a file of 10 bytes a count of 9 fails,
    // a count of 10 does not.
    if (auto fails = readsFailAfter.find(path); fails != readsFailAfter.end() && fails->second < all.size())
        return SystemStatus(EIO);
    // One byte past the limit is handed over when there is one, which tells a file of just limit
    // bytes from a longer one: with a limit of 4, a file of 10 bytes gives 5.
    bytes.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), limit + 1)));
    return Status::Ok();
}

// The stream's read callback: 0 means end of file, -1 with errno set means an error.
ssize_t MemoryFileSystem::ReadOpen(void* cookie, char* buffer, std::size_t size) {
    auto* open = static_cast<OpenFile*>(cookie);
    std::size_t n = std::min(size, open->bytes.size() - open->given);
    if (open->failAfter) {
        if (open->given >= *open->failAfter) {
            errno = EIO;
            return -1;
        }
        // Cut short at the failing point, so the bytes before it still arrive. With 10 bytes and
        // failAfter 4, a read of 4096 gives 4 and the next one fails.
        n = std::min(n, *open->failAfter - open->given);
    }
    std::copy_n(open->bytes.data() + open->given, n, buffer);
    open->given += n;
    return static_cast<ssize_t>(n);
}

int MemoryFileSystem::CloseOpen(void* cookie) {
    delete static_cast<OpenFile*>(cookie);
    return 0;
}

std::FILE* MemoryFileSystem::OpenForReading(const std::string& path, Status* why, const std::function<bool()>&) {
    auto found = files_.find(path);
    if (found == files_.end()) {
        if (why != nullptr) *why = SystemStatus(ENOENT);
        return nullptr;
    }
    auto fails = readsFailAfter.find(path);
    // The stream reads its own copy, so a Put or Remove while it is open does not change what it
    // gives.
    auto* open = new OpenFile{found->second.bytes, 0,
                              fails == readsFailAfter.end() ? std::nullopt : std::optional(fails->second)};
    std::FILE* file = fopencookie(open, "r", cookie_io_functions_t{ReadOpen, nullptr, nullptr, CloseOpen});
    // With no stream there will be no fclose to run CloseOpen, so the cookie is freed here.
    if (file == nullptr) delete open;
    return file;
}

bool MemoryFileSystem::InReadOnlyFolder(const std::string& path) const {
    // Only the direct parent counts: "saves/game.crv" is looked up as "saves",
    // "saves/old/game.crv" as "saves/old".
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return readOnlyFolders.contains(folder.empty() ? "." : folder);
}

Status MemoryFileSystem::WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary file beside it cannot be made.
    if (InReadOnlyFolder(path)) return SystemStatus(EACCES);
    if (diskFull) return SystemStatus(ENOSPC);
    if (fsyncFails) return SystemStatus(EIO);
    if (renameFails) return SystemStatus(EBUSY);
    const bool existed = files_.contains(path);
    const int permissions = existed ? files_[path].permissions : 0644;
    Store(path, std::string(bytes.begin(), bytes.end()));
    files_[path].permissions = permissions;
    files_[path].inode = ++inodes_;   // renamed over the old one
    return Status::Ok();
}

Status MemoryFileSystem::WriteText(const std::string& path, WriteMode mode, const std::function<std::string()>& makeText,
                                   WriteStage* failedAt) {
    const bool existed = files_.contains(path);
    // A file already there can be written in place even in a read-only folder, so only a new one
    // is refused, before makeText is called.
    if (!existed && InReadOnlyFolder(path)) {
        if (failedAt != nullptr) *failedAt = WriteStage::Open;
        return SystemStatus(EACCES);
    }
    // Called before the switches are looked at, so makeText runs even when the write then fails.
    const std::string text = makeText();
    if (diskFull || fsyncFails) {
        // Taken back as the real writer does: a file it created goes, a replaced one is left
        // emptied, an appended one keeps what it had.
        if (!existed) {
            files_.erase(path);
        } else if (mode == WriteMode::Replace) {
            Store(path, "");
        }
        if (failedAt != nullptr) *failedAt = WriteStage::Write;
        return SystemStatus(diskFull ? ENOSPC : EIO);
    }
    std::string kept = existed && mode == WriteMode::Append ? files_[path].bytes : std::string();
    Store(path, kept + text);
    return Status::Ok();
}

void MemoryFileSystem::CopyPermissionsKeepingWritable(const std::string& model, const std::string& path) {
    // Nothing happens unless both files exist. The owner's write bit is added: a model of 0444
    // gives 0644.
    auto found = files_.find(model);
    if (found != files_.end() && files_.contains(path)) files_[path].permissions = found->second.permissions | 0200;
}

Status MemoryFileSystem::Delete(const std::string& path) {
    if (!files_.contains(path)) return SystemStatus(ENOENT);
    if (InReadOnlyFolder(path)) return SystemStatus(EACCES);
    files_.erase(path);
    return Status::Ok();
}

Status MemoryFileSystem::MakePrivateFolder(const std::string& path) {
    if (folderFails.contains(path)) return SystemStatus(EACCES);
    folders.emplace(path, 0700);
    return Status::Ok();
}

std::optional<FileIdentity> MemoryFileSystem::IdentityOf(const std::string& path) {
    auto found = files_.find(path);
    if (found == files_.end()) return std::nullopt;
    const File& file = found->second;
    // The first and last values are the same for every file. An atomic write changes the inode and
    // the stamp, a text write over an existing file the stamp but not the inode.
    return FileIdentity{1, static_cast<std::uint64_t>(file.inode), static_cast<std::int64_t>(file.bytes.size()),
                        file.written, 0};
}

Status MemoryFileSystem::Lock(const std::string& path, const std::string& program, std::unique_ptr<FileLock>& held,
                              LockHolder* holder) {
    // Asking again for the lock already in held succeeds; without this the caller would be refused
    // by its own entry.
    if (const auto* mine = dynamic_cast<const MemoryLock*>(held.get()); mine != nullptr && mine->Path() == path)
        return Status::Ok();
    if (auto taken = locks_->find(path); taken != locks_->end()) {
        if (holder != nullptr) *holder = LockHolder{taken->second, HolderPid, "", "", "00:31"};
        return Status::Locked("");
    }
    (*locks_)[path] = program;
    // A lock on another path that was in held is destroyed by this assignment, which frees that
    // path. A refused call returns earlier and keeps the old lock.
    held = std::make_unique<MemoryLock>(locks_, path);
    return Status::Ok();
}

std::optional<std::string> MemoryFileSystem::HolderOf(const std::string& path) const {
    auto holder = locks_->find(path);
    if (holder == locks_->end()) return std::nullopt;
    return holder->second;
}

}  // namespace corvane::testing
