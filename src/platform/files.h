#pragma once
// Whole-file reads and atomic writes. An error's kind says what went wrong and its message is the
// system's reason alone, such as "Permission denied"; the caller names the file and what it was doing.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/status.h"

namespace corvane {

// True when path names something that exists (a file, a directory, ...).
bool FileExists(const std::string& path);

// The file a path finally names once its symbolic links are followed, also when that file does
// not exist yet. A link that cannot be read, or a chain too long, stops at what was reached.
std::string FollowLinks(const std::string& path);

// True when the file at path exists and was last written after the one at other (or other does
// not exist).
bool IsNewerFile(const std::string& path, const std::string& other);

// Gives the file at path the permission bits of the file at model, where both exist, and always
// its owner's write bit: the copy must stay replaceable even when the model is read-only.
void CopyPermissionsKeepingWritable(const std::string& model, const std::string& path);
// Removes the file at path; the error is the system's reason.
Status DeleteFile(const std::string& path);

// The Status of a failed system call of this layer, from its error number: NotFound, IsDirectory
// or IoError, with the system's reason as the message.
Status SystemStatus(int error);

// Opens the regular file at path for reading, or gives nullptr with why (when given) telling why:
// NotFound, IsDirectory, NotAFile (a pipe, a device), IoError; errno is left set as well. Nothing
// else is opened, and nothing blocks: a named pipe without a writer would stall the open, and a
// device such as /dev/zero never ends.
std::FILE* OpenRegularFile(const std::string& path, Status* why = nullptr);

// Opens a file to be read to its end: a regular file, or a pipe (a named pipe, or the /dev/fd/N
// of a shell's process substitution), whose open waits for a writer as any reader's does. Gives
// nullptr with why telling why as OpenRegularFile does; NotAFile: something else, such as a device
// or a socket. With stopWaiting, a pipe is waited for (its writer, its first bytes) in short
// steps, asking stopWaiting after each: true gives up (nullptr, why Cancelled).
std::FILE* OpenFileOrPipe(const std::string& path, Status* why = nullptr,
                          const std::function<bool()>& stopWaiting = {});

// Whether file reads a pipe, whose reads may wait for its writer (a stream of no descriptor, such
// as one in memory, reads no pipe).
bool ReadsPipe(std::FILE* file);

// Reads up to size bytes of the pipe fd as soon as it has any, waiting for them beside the signal
// wake (platform/signal_wake.h): 0 at its end, or on a failure that status then tells, Cancelled
// once the program is asked to end (EndRequested), even while the writer keeps the pipe waiting.
std::size_t ReadPipe(int fd, char* buffer, std::size_t size, Status& status);

// Writes all size bytes to fd, going on after an interrupted write; false with errno set when a
// write fails (EIO when one writes nothing).
bool WriteAll(int fd, const void* data, std::size_t size);

// Reads up to size bytes into buffer. 0 at the end of the file, or on a failure, which status
// then tells (IsDirectory for a folder opened as a file, IoError otherwise).
std::size_t ReadBlock(std::FILE* file, char* buffer, std::size_t size, Status& status);

// Reads the regular file at path into bytes. At most limit + 1 bytes are read, so a caller can
// tell that a file is too long without reading all of it (or hanging on a device).
Status ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit);

// Writes bytes to a temporary file beside path, flushes it to disk, then renames it over path:
// the old file stays whole whatever fails. Where path is a symbolic link, the file it names is
// the one replaced and the link stays. A file that the user may not write (its permissions, or
// none of its write bits set) is not replaced: "Permission denied". A replaced file keeps its
// permissions, and its owner and group where the system allows. Temporary files of earlier
// saves of path whose process has gone (killed mid-save) are removed. A file with more than one
// name (hard links) is written in place instead, so every name sees the new contents: its old
// contents are copied to PATH~ first and put back if the write fails.
Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace corvane
