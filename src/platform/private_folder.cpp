/*
 * Tries mkdir first and lets its error decide what follows: a path already there is examined, a
 * missing parent is made by a recursive call before a second try.
 */
#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace corvane {

namespace {

Status TakeExisting(const std::string& path) {
    struct stat there;
    if (::lstat(path.c_str(), &there) != 0) return SystemStatus(errno);
    if (!S_ISDIR(there.st_mode)) return SystemStatus(ENOTDIR);
    if (there.st_uid != ::geteuid() || (there.st_mode & (S_IWGRP | S_IWOTH)) != 0) return SystemStatus(EACCES);
    return Status::Ok();
}

}  // namespace

Status MakePrivateFolder(const std::string& path) {
    if (path.empty()) return SystemStatus(ENOENT);
    if (::mkdir(path.c_str(), 0700) == 0) return Status::Ok();
    if (errno == EEXIST) return TakeExisting(path);
    if (errno != ENOENT) return SystemStatus(errno);
    // A folder above it is missing: made first, the same way.
    const std::size_t slash = path.find_last_of('/', path.find_last_not_of('/'));
    // Ends the recursion when no parent is left to make. Trailing slashes are skipped, so "/a/b/"
    // is cut before b and gives "/a".
    if (slash == std::string::npos || slash == 0) return SystemStatus(ENOENT);
    if (Status above = MakePrivateFolder(path.substr(0, slash)); !above) return above;
    if (::mkdir(path.c_str(), 0700) == 0) return Status::Ok();
    // Another process may have made the folder since the first try, so it gets the same
    // examination.
    return errno == EEXIST ? TakeExisting(path) : SystemStatus(errno);
}

std::string UserNumber() { return std::to_string(::geteuid()); }

std::string ProcessNumber() { return std::to_string(::getpid()); }

}  // namespace corvane
