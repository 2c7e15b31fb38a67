#pragma once
// A file read as it grows, such as a capture that a relay or a terminal program appends to:
// each look gives what was added since the last. A file that got shorter or whose last bytes read
// have changed (truncated and written again), or another file under the same name (rotated), is
// read again from its start.

#include <cstdint>
#include <string>

#include "core/status.h"

namespace corvane {

class GrowingFile {
public:
    explicit GrowingFile(std::string path) : path_(std::move(path)) {}
    ~GrowingFile();
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    // The next look starts at the file's present end (from its start when there is none yet).
    void SkipToEnd();
    // Appends to text what the file gained since the last look, at most limit bytes (the rest
    // comes at the next look). restarted tells that the file was truncated or replaced, and is
    // read from its start again. A file that is not there (yet) gains nothing.
    Status ReadGained(std::string& text, std::size_t limit, bool& restarted);
    const std::string& Path() const { return path_; }

private:
    // Opens the file when it is not open or another file has its name; true when it is open.
    bool Reopen(bool& replaced, Status& status);
    bool ReadAt(std::uint64_t at, std::string& bytes) const;
    bool StillTheSame() const;

    static constexpr std::size_t TailLength = 64;

    std::string path_;
    int fd_ = -1;
    std::uint64_t device_ = 0, inode_ = 0;
    std::uint64_t offset_ = 0;
    std::string tail_;   // the last bytes before offset_, as they were read
};

}  // namespace corvane
