#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace corvane {

namespace {

Status Failed(WriteStage stage, WriteStage* failedAt, int error) {
    if (failedAt != nullptr) *failedAt = stage;
    return SystemStatus(error);
}

}  // namespace

Status WriteTextFile(const std::string& path, WriteMode mode, const std::function<std::string()>& makeText,
                     WriteStage* failedAt) {
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    // Non-blocking, so that opening a named pipe without a reader fails instead of hanging.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK;
    flags |= mode == WriteMode::Append ? O_APPEND : O_TRUNC;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return Failed(WriteStage::Open, failedAt, errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    struct stat opened {};
    const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    const off_t keep = mode == WriteMode::Append && regular ? opened.st_size : 0;

    const std::string text = makeText();
    bool written = WriteAll(fd, text.data(), text.size());
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written) return Status::Ok();
    if (regular && !existed) {
        ::unlink(path.c_str());
    } else if (regular && ::truncate(path.c_str(), keep) != 0) {
        // Nothing more can be done here; the write's own error is the one to report.
    }
    return Failed(WriteStage::Write, failedAt, error);
}

}  // namespace corvane
