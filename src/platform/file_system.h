#pragma once
// The file operations the program uses, behind one interface: the system's files in the program,
// an in-memory stand-in in the tests (which can make a disk full, a rename or a flush fail, or
// another program hold a file or change it). The data file, the recovery file, the captures and
// the exports all go through it. Errors are as in files.h and text_file.h: the kind, and the
// system's reason alone as the message.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/status.h"
#include "platform/file_lock.h"
#include "platform/text_file.h"

namespace corvane {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Something exists at path (a file, a directory, ...).
    virtual bool Exists(const std::string& path) = 0;
    // The file at path exists and was last written after the one at other (or other does not exist).
    virtual bool IsNewer(const std::string& path, const std::string& other) = 0;
    // The regular file at path, at most limit + 1 bytes of it (ReadWholeFile).
    virtual Status ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit) = 0;
    // A regular file or a pipe opened to be read to its end (OpenFileOrPipe); stopWaiting may give
    // up on a pipe that is slow to come (nullptr, why Cancelled).
    virtual std::FILE* OpenForReading(const std::string& path, Status* why,
                                      const std::function<bool()>& stopWaiting) = 0;
    // All of bytes, or nothing: the old file stays whole whatever fails (WriteFileAtomically).
    virtual Status WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    // A text written in place, taken back when it fails part-way (WriteTextFile).
    virtual Status WriteText(const std::string& path, WriteMode mode, const std::function<std::string()>& makeText,
                             WriteStage* failedAt) = 0;
    // Gives path the permissions of model and its owner's write bit (CopyPermissionsKeepingWritable).
    virtual void CopyPermissionsKeepingWritable(const std::string& model, const std::string& path) = 0;
    // Removes the file at path (DeleteFile).
    virtual Status Delete(const std::string& path) = 0;
    // Makes a folder for the owner alone, with the missing ones above it (MakePrivateFolder).
    virtual Status MakePrivateFolder(const std::string& path) = 0;
    // The file at path as it is now (IdentityOfFile): nullopt when there is none.
    virtual std::optional<FileIdentity> IdentityOf(const std::string& path) = 0;
    // The lock that keeps the data file at path for one writer, taken for program (LockDataFile).
    virtual Status Lock(const std::string& path, const std::string& program, std::unique_ptr<FileLock>& held,
                        LockHolder* holder) = 0;
};

// The machine's own files.
FileSystem& SystemFiles();

}  // namespace corvane
