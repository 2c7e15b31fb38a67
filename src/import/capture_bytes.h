#pragma once
// Where a capture's bytes come from when a regular file's bytes cannot be taken as they stand: a
// pipe, whose wait for its writer ends when the program is asked to end, and a file compressed
// with gzip, inflated as it is read. The capture reader takes them a block at a time, as it takes
// a file's, and its lines are made from them the same way.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <zlib.h>

#include "core/status.h"
#include "platform/file_system.h"

namespace corvane {

class CaptureBytes {
public:
    virtual ~CaptureBytes() = default;
    // Fills at most size bytes and gives how many: 0 at the end, or on a failure that status tells.
    virtual std::size_t Read(char* buffer, std::size_t size, Status& status) = 0;
};

// The bytes of an open file, and of a pipe (ReadPipe); the caller keeps the file open meanwhile.
std::unique_ptr<CaptureBytes> FileBytes(std::FILE* file);
std::unique_ptr<CaptureBytes> PipeBytes(int fd);
// The bytes already taken from a source (first), then the rest of them.
std::unique_ptr<CaptureBytes> BegunBytes(std::string first, std::unique_ptr<CaptureBytes> rest);
// Only whole lines, as far as the last line end (CR or LF) that came: the bytes after it wait for
// the rest of their line. At the end they come as they are; when a read fails or is cut short,
// they are dropped, so that no half of a line is taken for a line.
std::unique_ptr<CaptureBytes> WholeLines(std::unique_ptr<CaptureBytes> bytes);

// A gzip file begins with these two bytes (its name says nothing).
bool IsGzip(std::string_view firstBytes);
// Whether the regular file at path begins as a gzip file does.
bool IsGzipFile(const std::string& path, FileSystem& files);

// What gzip data inflate to, member after member (a file of two gzip files one after the other
// is both of them). Damage, or data that end before their last member does, is a Corrupt status
// ("damaged gzip data: incorrect data check"); Fault() says what it was ("incorrect data check").
class InflatedBytes final : public CaptureBytes {
public:
    explicit InflatedBytes(std::unique_ptr<CaptureBytes> compressed);
    ~InflatedBytes() override;
    InflatedBytes(const InflatedBytes&) = delete;
    InflatedBytes& operator=(const InflatedBytes&) = delete;

    std::size_t Read(char* buffer, std::size_t size, Status& status) override;
    const std::string& Fault() const { return fault_; }

private:
    std::size_t Fail(std::string fault, Status& status);

    static constexpr std::size_t InputSize = 1 << 16;

    std::unique_ptr<CaptureBytes> compressed_;
    std::unique_ptr<unsigned char[]> input_;
    z_stream z_{};
    bool inputEnded_ = false;
    bool memberEnded_ = false;
    bool ended_ = false;
    std::string fault_;
};

// Inflates all of the gzip data and gives what was wrong with them: OK for whole data, Corrupt
// with the fault alone as its reason, or the failure of the read itself.
Status CheckGzip(std::unique_ptr<CaptureBytes> compressed);

}  // namespace corvane
