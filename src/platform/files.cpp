#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/signal_wake.h"

namespace corvane {

namespace {

Status SystemError() { return SystemStatus(errno); }

void Tell(Status* why, Status status) {
    if (why != nullptr) *why = std::move(status);
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string FollowLinks(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) break;
        std::string next(link.data(), static_cast<std::size_t>(n));
        target = next[0] == '/' ? next : DirectoryOf(target) + "/" + next;
    }
    return target;
}

namespace {

std::string BaseNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary file of a save of path by the process pid.
std::string TempNameFor(const std::string& path, long pid) { return path + "." + std::to_string(pid) + ".tmp"; }

// Removes "NAME.<pid>.tmp" beside path where no process pid is left: a save that was killed
// before its rename. A process of another user (EPERM) still lives and keeps its file.
void RemoveLeftoverTemps(const std::string& path) {
    const std::string prefix = BaseNameOf(path) + ".";
    DIR* dir = ::opendir(DirectoryOf(path).c_str());
    if (dir == nullptr) return;
    std::vector<long> gone;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
        std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const long pid = std::stol(std::string(digits));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) gone.push_back(pid);
    }
    ::closedir(dir);
    for (long pid : gone) ::unlink(TempNameFor(path, pid).c_str());
}

// A stream for reading an open descriptor; on failure the descriptor is closed, errno kept.
std::FILE* StreamOf(int fd) {
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int reason = errno;
        ::close(fd);
        errno = reason;
    }
    return file;
}

}  // namespace

Status SystemStatus(int error) {
    std::string reason = std::strerror(error);
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG: return Status::NotFound(std::move(reason));
        case EISDIR: return Status::IsDirectory(std::move(reason));
        default: return Status::IoError(std::move(reason));
    }
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::FILE* OpenRegularFile(const std::string& path, Status* why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Tell(why, SystemError());
        return nullptr;
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        const int reason = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = reason;
        Tell(why, reason == EINVAL ? Status::NotAFile(std::strerror(reason)) : SystemStatus(reason));
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = StreamOf(fd);
    if (file == nullptr) Tell(why, SystemError());
    return file;
}

std::FILE* OpenFileOrPipe(const std::string& path, Status* why, const std::function<bool()>& stopWaiting) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        Tell(why, SystemError());
        return nullptr;
    }
    if (!S_ISFIFO(st.st_mode)) return OpenRegularFile(path, why);
    // Waiting inside open or read, nothing could stop the wait: it is done here, in steps.
    const bool stoppable = static_cast<bool>(stopWaiting);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (stoppable ? O_NONBLOCK : 0));
    if (fd < 0) {
        Tell(why, SystemError());
        return nullptr;
    }
    // Whatever was opened in the meantime, only a pipe goes on here.
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        Tell(why, Status::NotAFile(std::strerror(EINVAL)));
        return nullptr;
    }
    if (stoppable) {
        // Readable once bytes came, or once a writer came and went; then reads block as usual.
        pollfd ready{fd, POLLIN, 0};
        for (;;) {
            const int got = ::poll(&ready, 1, 100);
            if (got > 0 || (got < 0 && errno != EINTR)) break;
            if (stopWaiting()) {
                ::close(fd);
                Tell(why, Status::Cancelled());
                return nullptr;
            }
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    std::FILE* file = StreamOf(fd);
    if (file == nullptr) Tell(why, SystemError());
    return file;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadsPipe(std::FILE* file) {
    struct stat st;
    const int fd = ::fileno(file);
    return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

std::size_t ReadPipe(int fd, char* buffer, std::size_t size, Status& status) {
    for (;;) {
        // Asked to end, the program reads no more: what came so far is all there is.
        if (EndRequested() != 0) {
            status = Status::Cancelled();
            return 0;
        }
        const int wake = SignalWakeFd();
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(fds, wake >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno != EINTR) {
            status = SystemError();
            return 0;
        }
        if (ready <= 0) continue;
        if (wake >= 0 && fds[1].revents != 0) DrainSignalWake();
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR && errno != EAGAIN) {
            status = SystemError();
            return 0;
        }
    }
}

std::size_t ReadBlock(std::FILE* file, char* buffer, std::size_t size, Status& status) {
    errno = 0;
    const std::size_t n = std::fread(buffer, 1, size, file);
    if (n == 0 && std::ferror(file)) status = errno != 0 ? SystemStatus(errno) : Status::IoError("read failed");
    return n;
}

Status ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit) {
    // Non-blocking, so that a named pipe without a writer cannot stall the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SystemError();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        Status s = SystemError();
        ::close(fd);
        return s;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) return SystemStatus(EISDIR);
        return Status::NotAFile("Not a regular file");
    }
    bytes.clear();
    uint8_t buffer[65536];
    while (bytes.size() <= limit) {
        std::size_t want = std::min(sizeof buffer, limit + 1 - bytes.size());
        ssize_t n = ::read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            Status s = SystemError();
            ::close(fd);
            return s;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return Status::Ok();
}

bool IsNewerFile(const std::string& path, const std::string& other) {
    struct stat a, b;
    if (::stat(path.c_str(), &a) != 0) return false;
    if (::stat(other.c_str(), &b) != 0) return true;
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

void CopyPermissionsKeepingWritable(const std::string& model, const std::string& path) {
    struct stat st;
    if (::stat(model.c_str(), &st) == 0) ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

Status DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return SystemError();
    return Status::Ok();
}

namespace {

// A file with other names (hard links) keeps its identity, as editors keep it: a rename would give
// this name a new file and leave the old contents under the others. The old contents are copied
// aside to NAME~ first, then the file is written in place; a failure puts them back, and the copy
// is removed only once the file holds one whole version.
Status WriteInPlaceKeepingLinks(const std::string& path, const std::vector<uint8_t>& bytes, std::size_t oldSize) {
    std::vector<uint8_t> old;
    if (Status read = ReadWholeFile(path, old, oldSize + 1); !read) return read;
    const std::string aside = path + "~";
    // An older NAME~ is replaced, never written through: it may be a link to another file.
    ::unlink(aside.c_str());
    if (Status copied = WriteFileAtomically(aside, old); !copied) return copied;
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return SystemError();
    const auto writeWhole = [fd](const std::vector<uint8_t>& contents) {
        return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, contents.data(), contents.size()) &&
               ::ftruncate(fd, static_cast<off_t>(contents.size())) == 0 && ::fsync(fd) == 0;
    };
    if (!writeWhole(bytes)) {
        Status s = SystemError();
        const bool restored = writeWhole(old);
        ::close(fd);
        if (restored) ::unlink(aside.c_str());
        return s;
    }
    if (::close(fd) != 0) return SystemError();
    ::unlink(aside.c_str());
    return Status::Ok();
}

}  // namespace

Status WriteFileAtomically(const std::string& named, const std::vector<uint8_t>& bytes) {
    // Renaming over a symbolic link would replace the link and leave the file it names unchanged.
    const std::string path = FollowLinks(named);
    // Renaming needs only the directory's permission: ask the file's own. A file without any
    // write bit was made read-only on purpose, which even the superuser's save respects.
    struct stat target;
    const bool replacing = ::stat(path.c_str(), &target) == 0;
    if (replacing) {
        const bool writable = ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
        if (!writable || (target.st_mode & 0222) == 0) {
            errno = !writable && errno == EROFS ? EROFS : EACCES;
            return SystemError();
        }
    }
    if (replacing && S_ISREG(target.st_mode) && target.st_nlink > 1)
        return WriteInPlaceKeepingLinks(path, bytes, static_cast<std::size_t>(target.st_size));
    RemoveLeftoverTemps(path);
    const std::string temp = TempNameFor(path, ::getpid());
    ::unlink(temp.c_str());  // a leftover of an earlier run with the same process id
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return SystemError();
    if (replacing) {
        // Owner and group first: changing them may clear the set-id bits that fchmod then restores.
        if (::fchown(fd, target.st_uid, target.st_gid) != 0) {
            [[maybe_unused]] int kept = ::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
        }
        ::fchmod(fd, target.st_mode & 07777);
    }
    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        Status s = SystemError();
        ::close(fd);
        ::unlink(temp.c_str());
        return s;
    }
    if (::close(fd) != 0) {
        Status s = SystemError();
        ::unlink(temp.c_str());
        return s;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Status s = SystemError();
        ::unlink(temp.c_str());
        return s;
    }
    // Make the rename itself durable; a failure here no longer endangers either file.
    int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Status::Ok();
}

}  // namespace corvane
