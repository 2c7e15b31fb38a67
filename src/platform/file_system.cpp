/*
 * Puts the system's files behind the FileSystem interface: each method hands its arguments to one
 * free function and returns that function's result unchanged. The class has no data of its own, so
 * callers sharing the one object share only the files on disk.
 */
#include "platform/file_system.h"

#include "platform/files.h"
#include "platform/private_folder.h"

namespace corvane {

namespace {

class SystemFileSystem final : public FileSystem {
public:
    bool Exists(const std::string& path) override { return FileExists(path); }
    bool IsNewer(const std::string& path, const std::string& other) override { return IsNewerFile(path, other); }
    Status ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit) override {
        return ReadWholeFile(path, bytes, limit);
    }
    // With an empty stopWaiting, opening a pipe blocks until a writer comes; with one given, it is
    // asked between short waits.
    std::FILE* OpenForReading(const std::string& path, Status* why, const std::function<bool()>& stopWaiting) override {
        return OpenFileOrPipe(path, why, stopWaiting);
    }
    Status WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes) override {
        return WriteFileAtomically(path, bytes);
    }
    Status WriteText(const std::string& path, WriteMode mode, const std::function<std::string()>& makeText,
                     WriteStage* failedAt) override {
        return WriteTextFile(path, mode, makeText, failedAt);
    }
    void CopyPermissionsKeepingWritable(const std::string& model, const std::string& path) override {
        // The namespace is needed: the bare name would find this method first and call itself
        // without end. MakePrivateFolder below is qualified likewise.
        corvane::CopyPermissionsKeepingWritable(model, path);
    }
    Status Delete(const std::string& path) override { return DeleteFile(path); }
    Status MakePrivateFolder(const std::string& path) override { return corvane::MakePrivateFolder(path); }
    std::optional<FileIdentity> IdentityOf(const std::string& path) override { return IdentityOfFile(path); }
    Status Lock(const std::string& path, const std::string& program, std::unique_ptr<FileLock>& held,
                LockHolder* holder) override {
        return LockDataFile(path, program, held, holder);
    }
};

}  // namespace

FileSystem& SystemFiles() {
    // Built on the first call and the same object ever after.
    static SystemFileSystem files;
    return files;
}

}  // namespace corvane
