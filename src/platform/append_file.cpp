/*
 * Holds one descriptor for appending; fd_ is -1 while nothing is open, and a failed Open leaves it
 * so, the earlier file being closed first.
 */
#include "platform/append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace corvane {

Status AppendFile::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return SystemStatus(errno == ENXIO ? EPIPE : errno);
    // Only the open must not wait; writes to a pipe may block again.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    return Status::Ok();
}

Status AppendFile::Append(std::string_view bytes) {
    if (fd_ < 0) return Status::IoError("not open");
    if (!WriteAll(fd_, bytes.data(), bytes.size())) return SystemStatus(errno);
    return Status::Ok();
}

void AppendFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace corvane
