#include "platform/file_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <sstream>

#include "platform/files.h"

namespace corvane {

namespace {

bool SameFile(int fd, const std::string& path) {
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

class SystemFileLock final : public FileLock {
public:
    SystemFileLock(int fd, std::string path, bool companion) : fd_(fd), path_(std::move(path)), companion_(companion) {}
    SystemFileLock(const SystemFileLock&) = delete;
    SystemFileLock& operator=(const SystemFileLock&) = delete;
    ~SystemFileLock() override {
        // Removed while still held: a program that opened it meanwhile finds it gone once it has
        // the lock, and makes a new one.
        if (companion_ && SameFile(fd_, path_)) ::unlink(path_.c_str());
        ::close(fd_);
        if (linkedFd_ >= 0) ::close(linkedFd_);
    }
    // This is the lock of the data file at target (through its companion, or on the file itself).
    bool Keeps(const std::string& target) const { return SameFile(fd_, companion_ ? LockFileName(target) : target); }
    // A file with other names (hard links) has a companion beside each; its saves write it in
    // place, so the file itself is locked as well, and a program on another name is refused.
    bool HoldLinkedFile(const std::string& target) {
        struct stat st;
        if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2) return true;
        const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return true;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            linkedFd_ = fd;
            return true;
        }
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }

private:
    int fd_;
    std::string path_;
    bool companion_;
    int linkedFd_ = -1;
};

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string UserName() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : std::to_string(::getuid());
}

void RecordHolder(int fd, const std::string& program) {
    std::ostringstream record;
    record << "program=" << program << "\npid=" << ::getpid() << "\nhost=" << HostName() << "\nuser=" << UserName()
           << "\nsince=" << std::time(nullptr) << "\n";
    const std::string text = record.str();
    if (::ftruncate(fd, 0) == 0) WriteAll(fd, text.data(), text.size());
}

// A value of the record as it may be shown: printable, and short.
std::string Shown(const std::string& value) {
    std::string shown;
    for (char c : value)
        if (c >= ' ' && c <= '~' && shown.size() < 40) shown += c;
    return shown;
}

// The holder as the record in fd tells it.
LockHolder ReadHolder(int fd) {
    LockHolder holder;
    char buffer[1024];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return holder;
    std::istringstream record(std::string(buffer, static_cast<std::size_t>(n)));
    std::string line;
    while (std::getline(record, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = Shown(line.substr(equals + 1));
        const bool number = !value.empty() && value.size() < 19 && value.find_first_not_of("0123456789") == std::string::npos;
        if (key == "program") {
            holder.program = value;
        } else if (key == "pid" && number) {
            holder.pid = std::stol(value);
        } else if (key == "host" && value != Shown(HostName())) {
            holder.host = value;
        } else if (key == "user" && value != Shown(UserName())) {
            holder.user = value;
        } else if (key == "since" && number) {
            const std::time_t then = static_cast<std::time_t>(std::stoll(value)), now = std::time(nullptr);
            std::tm at{}, today{};
            if (::localtime_r(&then, &at) == nullptr || ::localtime_r(&now, &today) == nullptr) continue;
            char text[32];
            const bool sameDay = at.tm_year == today.tm_year && at.tm_yday == today.tm_yday;
            if (std::strftime(text, sizeof text, sameDay ? "%H:%M" : "%Y-%m-%d %H:%M", &at) > 0) holder.since = text;
        }
    }
    return holder;
}

// A holder that has just taken the lock writes its record a moment later: an empty one is read
// again a few times before the holder goes unnamed.
LockHolder ReadHolderOnceWritten(int fd) {
    for (int look = 0; look < 100; ++look) {
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_size > 0) break;
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    return ReadHolder(fd);
}

// Where no companion can be made: the data file itself, which no save in such a folder replaces.
Status LockTheFileItself(const std::string& target, std::unique_ptr<FileLock>& held) {
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        held.reset();
        return Status::Ok();
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        if (taken) return Status::Locked("");
        held.reset();
        return Status::Ok();
    }
    held = std::make_unique<SystemFileLock>(fd, target, false);
    return Status::Ok();
}

}  // namespace

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                        static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

std::string LockFileName(const std::string& dataFile) { return dataFile + ".lock"; }

Status LockDataFile(const std::string& path, const std::string& program, std::unique_ptr<FileLock>& held,
                    LockHolder* holder) {
    // A symbolic link and the file it names are one data file, with one lock.
    const std::string target = FollowLinks(path);
    if (const auto* mine = dynamic_cast<const SystemFileLock*>(held.get()); mine != nullptr && mine->Keeps(target))
        return Status::Ok();
    const std::string companion = LockFileName(target);
    // A holder on its way out removes the companion; one opened just before is tried again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Never through a link: the record is written into whatever is opened.
        const int fd = ::open(companion.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0) ::close(fd);
            return LockTheFileItself(target, held);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool taken = errno == EWOULDBLOCK;
            if (taken && holder != nullptr) *holder = ReadHolderOnceWritten(fd);
            ::close(fd);
            if (taken) return Status::Locked("");
            held.reset();
            return Status::Ok();
        }
        if (!SameFile(fd, companion)) {
            ::close(fd);
            continue;
        }
        auto lock = std::make_unique<SystemFileLock>(fd, companion, true);
        if (!lock->HoldLinkedFile(target)) return Status::Locked("");   // its companion goes with it
        RecordHolder(fd, program);
        held = std::move(lock);
        return Status::Ok();
    }
    return Status::Locked("");
}

}  // namespace corvane
