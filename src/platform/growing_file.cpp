/*
 * Follows a file through an open descriptor, the offset read so far and up to 64 bytes that
 * precede it. Each look first checks by device and inode whether the path names another file, then
 * by size and by rereading those bytes whether the contents were rewritten; either one starts the
 * reading again at offset 0. Reads name their offset, so the descriptor's own position plays no
 * part.
 */
#include "platform/growing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

namespace corvane {

GrowingFile::~GrowingFile() {
    if (fd_ >= 0) ::close(fd_);
}

void GrowingFile::SkipToEnd() {
    bool replaced = false;
    Status status = Status::Ok();
    struct stat st;
    // A file that appears only later is new all of it: it is read from its start then.
    if (!Reopen(replaced, status) || ::fstat(fd_, &st) != 0) return;
    offset_ = static_cast<std::uint64_t>(st.st_size);
    // The tail is fetched although its bytes are skipped, so the next look can notice a rewrite:
    // at 1000 bytes it holds bytes 936 to 999. Without it only the size check remains.
    tail_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(offset_, TailLength)));
    if (!ReadAt(offset_ - tail_.size(), tail_)) tail_.clear();
}

bool GrowingFile::ReadAt(std::uint64_t at, std::string& bytes) const {
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        // 0 means the file ends before the wanted bytes do, which counts as a failure here.
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The bytes just before where the next look starts are still those that were read: a file
// truncated and written again since the last look is as long as before, or longer.
bool GrowingFile::StillTheSame() const {
    if (tail_.empty()) return true;
    std::string now(tail_.size(), '\0');
    return ReadAt(offset_ - tail_.size(), now) && now == tail_;
}

bool GrowingFile::Reopen(bool& replaced, Status& status) {
    struct stat named;
    if (::stat(path_.c_str(), &named) != 0) {
        // A missing name is no error: status stays Ok.
        if (errno != ENOENT && errno != ENOTDIR) status = SystemStatus(errno);
        return fd_ >= 0;   // gone for now (being rotated): what is open stays readable
    }
    if (S_ISDIR(named.st_mode)) {
        status = SystemStatus(EISDIR);
        return false;
    }
    if (fd_ >= 0 && named.st_dev == device_ && named.st_ino == inode_) return true;
    // O_NONBLOCK keeps the open from waiting should the name have become a pipe since the stat;
    // the fstat below judges what was really opened.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        status = SystemStatus(errno);
        return fd_ >= 0;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        status = S_ISREG(st.st_mode) ? SystemStatus(errno) : Status::NotAFile("Not a regular file");
        ::close(fd);
        return false;
    }
    // A first open is no replacement. The old descriptor is closed only once the new one has
    // proved usable.
    replaced = fd_ >= 0;
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    device_ = static_cast<std::uint64_t>(st.st_dev);
    inode_ = static_cast<std::uint64_t>(st.st_ino);
    offset_ = 0;
    tail_.clear();
    return true;
}

Status GrowingFile::ReadGained(std::string& text, std::size_t limit, bool& restarted) {
    restarted = false;
    Status status = Status::Ok();
    bool replaced = false;
    if (!Reopen(replaced, status)) return status;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return SystemStatus(errno);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size < offset_ || !StillTheSame()) {
        offset_ = 0;
        tail_.clear();
        replaced = true;
    }
    restarted = replaced;
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size - offset_, limit));
    const std::size_t start = text.size();
    text.resize(start + wanted);
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(fd_, text.data() + start + got, wanted - got, static_cast<off_t>(offset_ + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) status = SystemStatus(errno);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // The file may shrink after the fstat, or a read may fail midway: the unfilled part is cut
    // off, and the bytes that did arrive still count.
    text.resize(start + got);
    offset_ += got;
    // Keeps the last 64 bytes across looks: 100 new bytes add only their last 64, while 10 new
    // ones after a full tail push out its oldest 10.
    tail_.append(text, start + (got > TailLength ? got - TailLength : 0), std::string::npos);
    if (tail_.size() > TailLength) tail_.erase(0, tail_.size() - TailLength);
    return status;
}

}  // namespace corvane
