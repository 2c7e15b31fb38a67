/*
 * Supplies capture bytes through sources that share one Read and can be stacked. At the bottom a
 * source reads an open file or pipe that it does not own; the others own the source they wrap and
 * replay bytes already taken, inflate gzip data or hold back unfinished lines. Each Read may give
 * fewer bytes than asked for, and 0 with a good status means the end, so callers keep reading
 * until then and check the status.
 */
#include "import/capture_bytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace corvane {

namespace {

class OpenFileBytes final : public CaptureBytes {
public:
    explicit OpenFileBytes(std::FILE* file) : file_(file) {}
    std::size_t Read(char* buffer, std::size_t size, Status& status) override {
        return ReadBlock(file_, buffer, size, status);
    }

private:
    std::FILE* file_;
};

class OpenPipeBytes final : public CaptureBytes {
public:
    explicit OpenPipeBytes(int fd) : fd_(fd) {}
    std::size_t Read(char* buffer, std::size_t size, Status& status) override {
        return ReadPipe(fd_, buffer, size, status);
    }

private:
    int fd_;
};

class BegunSourceBytes final : public CaptureBytes {
public:
    BegunSourceBytes(std::string first, std::unique_ptr<CaptureBytes> rest)
        : first_(std::move(first)), rest_(std::move(rest)) {}
    std::size_t Read(char* buffer, std::size_t size, Status& status) override {
        // Also the way taken at once when first_ is empty. The two parts are never mixed in one
        // call: with 5 bytes begun and room for 8, the first Read gives 5 and the second goes to
        // rest_.
        if (given_ == first_.size()) return rest_->Read(buffer, size, status);
        const std::size_t n = std::min(size, first_.size() - given_);
        std::memcpy(buffer, first_.data() + given_, n);
        given_ += n;
        return n;
    }

private:
    std::string first_;
    std::size_t given_ = 0;
    std::unique_ptr<CaptureBytes> rest_;
};

// The last CR or LF in [begin, end), or nullptr.
const char* LastLineEnd(const char* begin, const char* end) {
    // Steps back before looking, so end itself is never read and an empty range gives nullptr.
    for (const char* p = end; p != begin;) {
        --p;
        if (*p == '\r' || *p == '\n') return p;
    }
    return nullptr;
}

class WholeLineBytes final : public CaptureBytes {
public:
    explicit WholeLineBytes(std::unique_ptr<CaptureBytes> bytes) : bytes_(std::move(bytes)) {}
    std::size_t Read(char* buffer, std::size_t size, Status& status) override {
        // Bytes held back earlier go out first, to keep the order. If they fill the buffer, the
        // loop is skipped and the remainder waits in rest_.
        std::size_t have = std::min(size, rest_.size());
        std::memcpy(buffer, rest_.data(), have);
        rest_.erase(0, have);
        while (!ended_ && have < size) {
            const std::size_t n = bytes_->Read(buffer + have, size - have, status);
            // The held-back bytes already copied to the buffer are given up here too, as they have
            // left rest_.
            if (!status) return 0;
            if (n == 0) {
                ended_ = true;
                break;
            }
            // Only the new bytes are searched, since those held back never contain a line end.
            const char* end = LastLineEnd(buffer + have, buffer + have + n);
            have += n;
            if (end != nullptr) {
                // With "ab\ncd" in the buffer, "cd" is kept and 3 is returned. The loop runs only
                // once rest_ has been emptied, so nothing is overwritten.
                rest_.assign(end + 1, static_cast<std::size_t>(buffer + have - (end + 1)));
                return static_cast<std::size_t>(end + 1 - buffer);
            }
        }
        // The end, or a whole block without a line end: a line that long is cut short anyway.
        return have;
    }

private:
    std::unique_ptr<CaptureBytes> bytes_;
    std::string rest_;   // the start of a line whose end has not come yet
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<CaptureBytes> FileBytes(std::FILE* file) { return std::make_unique<OpenFileBytes>(file); }

std::unique_ptr<CaptureBytes> PipeBytes(int fd) { return std::make_unique<OpenPipeBytes>(fd); }

std::unique_ptr<CaptureBytes> BegunBytes(std::string first, std::unique_ptr<CaptureBytes> rest) {
    return std::make_unique<BegunSourceBytes>(std::move(first), std::move(rest));
}

std::unique_ptr<CaptureBytes> WholeLines(std::unique_ptr<CaptureBytes> bytes) {
    return std::make_unique<WholeLineBytes>(std::move(bytes));
}

// Fewer than two bytes never match.
bool IsGzip(std::string_view firstBytes) { return firstBytes.starts_with("\x1f\x8b"); }

bool IsGzipFile(const std::string& path, FileSystem& files) {
    std::vector<uint8_t> first;
    // A file that cannot be read gives the same answer as one that is not gzip.
    if (!files.ReadWhole(path, first, 1)) return false;
    return IsGzip(std::string_view(reinterpret_cast<const char*>(first.data()), first.size()));
}

// A constructor has no status to give, so a failed set-up is kept in fault_ and the first Read
// reports it.
InflatedBytes::InflatedBytes(std::unique_ptr<CaptureBytes> compressed)
    : compressed_(std::move(compressed)), input_(new unsigned char[InputSize]) {
    // 16 + the largest window: gzip members alone, with their header and their check.
    if (inflateInit2(&z_, 16 + MAX_WBITS) != Z_OK) fault_ = "out of memory";
}

InflatedBytes::~InflatedBytes() { inflateEnd(&z_); }

// The fault is kept, so every later Read fails the same way instead of going on with a broken
// stream.
std::size_t InflatedBytes::Fail(std::string fault, Status& status) {
    fault_ = std::move(fault);
    status = Status::Corrupt("damaged gzip data: " + fault_);
    return 0;
}

std::size_t InflatedBytes::Read(char* buffer, std::size_t size, Status& status) {
    if (!fault_.empty()) return Fail(fault_, status);
    if (ended_ || size == 0) return 0;
    z_.next_out = reinterpret_cast<unsigned char*>(buffer);
    // zlib counts in uInt, which may be narrower than size_t; a larger request just gets a short
    // read.
    z_.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    const uInt room = z_.avail_out;
    // Goes on until at least one byte comes out, because a header or an empty member uses input
    // without giving output, and returning 0 then would look like the end.
    while (z_.avail_out == room) {
        if (z_.avail_in == 0 && !inputEnded_) {
            const std::size_t n = compressed_->Read(reinterpret_cast<char*>(input_.get()), InputSize, status);
            // fault_ stays empty here, which lets callers tell a failed read from damaged data.
            if (!status) return 0;
            inputEnded_ = n == 0;
            z_.next_in = input_.get();
            z_.avail_in = static_cast<uInt>(n);
        }
        if (memberEnded_) {
            // After a member: the end of the data, or the next member.
            if (z_.avail_in == 0) {
                if (inputEnded_) {
                    ended_ = true;
                    break;
                }
                continue;
            }
            // Makes zlib expect a new header but leaves the unread input in place. Trailing bytes
            // that begin no gzip member therefore end in a fault.
            inflateReset(&z_);
            memberEnded_ = false;
        }
        const int result = inflate(&z_, Z_NO_FLUSH);
        // Remembered across calls, as the member's last bytes may fill this Read and the next one
        // must begin with what follows.
        if (result == Z_STREAM_END) {
            memberEnded_ = true;
        } else if (result == Z_BUF_ERROR && inputEnded_ && z_.avail_in == 0) {
            // No progress and no more input: the data stop inside a member. Z_BUF_ERROR in other
            // cases only means that more input is needed, and the loop fetches it.
            return Fail("unexpected end of file", status);
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            return Fail(z_.msg != nullptr ? z_.msg : result == Z_MEM_ERROR ? "out of memory" : "invalid data", status);
        }
    }
    return room - z_.avail_out;
}

Status CheckGzip(std::unique_ptr<CaptureBytes> compressed) {
    InflatedBytes inflated(std::move(compressed));
    // Overwritten by each Read, so memory use does not grow with the inflated size.
    std::vector<char> discarded(1 << 18);
    Status status = Status::Ok();
    while (inflated.Read(discarded.data(), discarded.size(), status) > 0) {
    }
    // Looked at before status, whose text for damage has a prefix in front of the fault.
    if (!inflated.Fault().empty()) return Status::Corrupt(inflated.Fault());
    return status;
}

}  // namespace corvane
