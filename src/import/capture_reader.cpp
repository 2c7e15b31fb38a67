#include "import/capture_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace corvane {

CaptureReader::CaptureReader(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {}

CaptureReader::CaptureReader(std::FILE* file) : file_(file), block_(new char[BlockSize]) {}

CaptureReader::~CaptureReader() { Close(); }

void CaptureReader::Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    pos_ = end_ = nullptr;
}

Status CaptureReader::Open(const std::string& fileName, std::unique_ptr<CaptureReader>& reader) {
    // Whatever keeps a capture from being opened as text, a directory included, is told the same way.
    // A capture is a regular file or a pipe read to its end; a device may never end.
    const Status notFound = Status::Error("File not found.");
    std::FILE* file = OpenFileOrPipe(fileName);
    if (file == nullptr) return errno == EINVAL ? Status::Error(fileName + " is not a regular file.") : notFound;
    std::unique_ptr<CaptureReader> opened(new CaptureReader(file));
    opened->Refill();
    if (!opened->readError_.empty()) {
        if (opened->readErrno_ == EISDIR) return notFound;
        return Status::Error("Cannot read " + fileName + ": " + opened->readError_ + ".");
    }
    reader = std::move(opened);
    return Status::Ok();
}

bool CaptureReader::Refill() {
    if (file_ == nullptr || !readError_.empty()) return false;
    errno = 0;
    std::size_t n = std::fread(block_.get(), 1, BlockSize, file_);
    if (n == 0) {
        if (std::ferror(file_)) {
            readErrno_ = errno;
            readError_ = errno != 0 ? std::strerror(errno) : "read failed";
        }
        return false;
    }
    pos_ = block_.get();
    end_ = pos_ + n;
    return true;
}

void CaptureReader::Next() {
    length_ = 0;
    for (int b; (b = Peek()) >= 0;) {
        if (b > Escape && ansi_.InText()) {
            // Plain text runs to the next control byte without the checks below.
            const char* run = pos_;
            while (pos_ < end_ && static_cast<unsigned char>(*pos_) > Escape) ++pos_;
            std::size_t n = std::min(static_cast<std::size_t>(pos_ - run), MaxLineLength - length_);
            std::memcpy(line_ + length_, run, n);
            length_ += n;
            afterCarriageReturn_ = false;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(b);
        if (!ansi_.Keep(c)) {
            ++pos_;
            continue;
        }
        if (c == CtrlZ) return;   // left in place: the capture stays ended
        ++pos_;
        if (c == '\n') {
            if (!afterCarriageReturn_) return;
            afterCarriageReturn_ = false;
            continue;
        }
        afterCarriageReturn_ = c == '\r';
        if (afterCarriageReturn_) return;
        if (length_ < MaxLineLength) line_[length_++] = static_cast<char>(c);
    }
}

bool CaptureReader::Ended() {
    for (int b; (b = Peek()) >= 0;) {
        unsigned char c = static_cast<unsigned char>(b);
        if (!ansi_.Keep(c)) {
            ++pos_;
        } else if (c == '\n' && afterCarriageReturn_) {
            ++pos_;
            afterCarriageReturn_ = false;
        } else {
            return c == CtrlZ;
        }
    }
    return true;
}

}  // namespace corvane
