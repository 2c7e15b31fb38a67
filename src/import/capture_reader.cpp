#include "import/capture_reader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "import/capture_bytes.h"
#include "import/colour_codes.h"
#include "platform/files.h"
#include "platform/mapped_file.h"

namespace corvane {

namespace {

constexpr unsigned char LastControl = Esc;  // every byte that needs a look is at most this

#if defined(__SSE2__)
// The 64 bytes from p as bit masks, bit i for p[i]: the control bytes (at most ESC), the
// parameter bytes of a colour code and its final letters. Past limit every bit is a control
// byte and none is a parameter or a final letter.
struct WindowMasks {
    uint64_t control = 0, parameter = 0, final = 0;
};

WindowMasks MasksOf(const char* p, int limit) {
    WindowMasks m;
    const __m128i escape = _mm_set1_epi8(static_cast<char>(LastControl));
    const __m128i digitZero = _mm_set1_epi8(0x30), parameters = _mm_set1_epi8(0x0F);
    const __m128i at = _mm_set1_epi8(0x40), finals = _mm_set1_epi8(0x3E);
    const auto bits = [](__m128i hit, int shift) {
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << shift;
    };
    for (int i = 0; i < 64; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i parameter = _mm_sub_epi8(bytes, digitZero), final = _mm_sub_epi8(bytes, at);
        m.control |= bits(_mm_cmpeq_epi8(_mm_min_epu8(bytes, escape), bytes), i);
        m.parameter |= bits(_mm_cmpeq_epi8(_mm_min_epu8(parameter, parameters), parameter), i);
        m.final |= bits(_mm_cmpeq_epi8(_mm_min_epu8(final, finals), final), i);
    }
    const uint64_t inside = limit >= 64 ? ~uint64_t{0} : (uint64_t{1} << limit) - 1;
    m.control |= ~inside;
    m.parameter &= inside;
    m.final &= inside;
    return m;
}
#endif

// The colour reset and LF that servers send after a CR.
constexpr char ResetAndLineFeed[] = "\x1b[0m\n";

}  // namespace

CaptureReader::CaptureReader(std::string_view text)
    : pos_(text.data()), end_(text.data() + text.size()), readable_(end_) {}

CaptureReader::CaptureReader(std::FILE* file) : file_(file), block_(new char[BlockSize + LineSlack]()) {}

CaptureReader::CaptureReader(BlockSource source)
    : source_(std::move(source)), block_(new char[BlockSize + LineSlack]()) {}

CaptureReader::~CaptureReader() { Close(); }

void CaptureReader::Close() {
    bytes_.reset();
    mapping_.reset();
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    source_ = nullptr;
    pos_ = end_ = readable_ = nullptr;
}

Status CaptureReader::Open(const std::string& fileName, std::unique_ptr<CaptureReader>& reader,
                           const std::function<bool()>& stopWaiting, FileSystem& files) {
    // Whatever keeps a capture from being opened as text, a directory included, is told the same way.
    // A capture is a regular file or a pipe read to its end; a device may never end.
    const Status notFound = Status::NotFound("File not found.");
    Status why = Status::Ok();
    std::FILE* file = files.OpenForReading(fileName, &why, stopWaiting);
    if (file == nullptr && why.IsCancelled()) return why;
    if (file == nullptr) return why.IsNotAFile() ? why.Only(fileName + " is not a regular file") : notFound;
    std::unique_ptr<CaptureReader> opened(new CaptureReader(file));
    const bool pipe = ReadsPipe(file);
    if (pipe) opened->bytes_ = PipeBytes(::fileno(file));
    opened->Refill();
    if (!opened->readStatus_) {
        if (opened->readStatus_.IsDirectory()) return notFound;
        return opened->readStatus_.About("Cannot read " + fileName);
    }
    if (Status read = opened->ReadCompressedOrPiped(fileName, pipe, files); !read) return read;
    if (opened->bytes_ == nullptr) opened->MapTheRest();
    reader = std::move(opened);
    return Status::Ok();
}

Status CaptureReader::ReadCompressedOrPiped(const std::string& fileName, bool pipe, FileSystem& files) {
    // A pipe may give the two bytes that tell a gzip file in two reads.
    if (pipe && end_ - pos_ == 1) end_ += bytes_->Read(block_.get() + 1, BlockSize - 1, readStatus_);
    const bool gzip = IsGzip(std::string_view(pos_, static_cast<std::size_t>(end_ - pos_)));
    if (!gzip && !pipe) return Status::Ok();
    const auto damaged = [&fileName](const std::string& fault) {
        return Status::Corrupt(fault).About(fileName + " is a damaged gzip file");
    };
    if (gzip && !pipe) {
        Status why = Status::Ok();
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> again(files.OpenForReading(fileName, &why, {}), &std::fclose);
        if (again == nullptr) return why.About("Cannot read " + fileName);
        if (Status checked = CheckGzip(FileBytes(again.get())); !checked)
            return checked.IsCorrupt() ? damaged(checked.reason()) : checked.About("Cannot read " + fileName);
    }
    // The first block is read again, as what follows it is.
    std::unique_ptr<CaptureBytes> bytes = BegunBytes(std::string(pos_, end_), pipe ? std::move(bytes_) : FileBytes(file_));
    InflatedBytes* inflated = nullptr;
    if (gzip) {
        auto inflating = std::make_unique<InflatedBytes>(std::move(bytes));
        inflated = inflating.get();
        bytes = std::move(inflating);
    }
    bytes_ = pipe ? WholeLines(std::move(bytes)) : std::move(bytes);
    pos_ = end_ = readable_ = nullptr;
    Refill();
    if (readStatus_) return Status::Ok();
    if (inflated != nullptr && !inflated->Fault().empty()) return damaged(inflated->Fault());
    return readStatus_.About("Cannot read " + fileName);
}

bool CaptureReader::Refill() {
    if ((file_ == nullptr && !source_) || !readStatus_) return false;
    // The current line may lie in the block about to be overwritten: it stays the current line.
    if (lineData_ != line_) {
        std::memcpy(line_, lineData_, length_);
        lineData_ = line_;
    }
    if (mapping_ != nullptr && mapping_->Lost()) return Shortened();
    if (mapping_ != nullptr && mapped_ + BlockSize + LineSlack <= mapping_->size()) {
        pos_ = mapping_->data() + mapped_;
        end_ = pos_ + BlockSize;
        mapped_ += BlockSize;
    } else {
        if (mapping_ != nullptr && !LeaveMapping()) return false;
        std::size_t n = bytes_    ? bytes_->Read(block_.get(), BlockSize, readStatus_)
                        : source_ ? source_(block_.get(), BlockSize)
                                  : ReadBlock(file_, block_.get(), BlockSize, readStatus_);
        if (n == 0) return false;
        pos_ = block_.get();
        end_ = pos_ + n;
    }
    readable_ = end_ + LineSlack;
    codesDropped_ = false;
    if (onBlock_) onBlock_();
    return true;
}

void CaptureReader::MapTheRest() {
    // The first block was read: the file is neither a pipe nor compressed, and a short first block
    // is all of it.
    const auto first = static_cast<std::size_t>(end_ - pos_);
    if (first < BlockSize) return;
    mapping_ = MappedFile::Map(file_, first + BlockSize + LineSlack);
    mapped_ = first;
}

bool CaptureReader::LeaveMapping() {
    // Past the last whole block no slack is readable in the mapping (a file whose size is a whole
    // number of pages has nothing past its end). A file cut meanwhile may have lost bytes that
    // were read as zeros without a fault (those of the page the cut lies in).
    if (mapping_->SizeNow() < mapping_->size()) return Shortened();
    mapping_.reset();
    if (std::fseek(file_, static_cast<long>(mapped_), SEEK_SET) == 0) return true;
    readStatus_ = SystemStatus(errno);
    return false;
}

bool CaptureReader::Shortened() {
    cut_ = true;
    readStatus_ = mapping_->SizeNow() < mapping_->size() ? Status::IoError("The capture got shorter while it was read")
                                                           : SystemStatus(EIO);
    return false;
}

void CaptureReader::DropColourCodes() {
    codesDropped_ = true;
    if (block_ == nullptr) return;
    // The block's text is copied whole once; the current line may still lie in the block read.
    if (!stripped_) stripped_.reset(new char[BlockSize + LineSlack]());
    char* const text = stripped_.get();
    end_ = CopyWithoutColourCodes(pos_, end_, text);
    pos_ = text;
    readable_ = end_ + LineSlack;
}

const char* CaptureReader::FindControl(const char* p, const char* end, [[maybe_unused]] const char* readable) {
#if defined(__SSE2__)
    const __m128i escape = _mm_set1_epi8(static_cast<char>(LastControl));
    for (; p < end && p + 16 <= readable; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int low = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, escape), bytes));
        if (low != 0) return std::min(p + __builtin_ctz(static_cast<unsigned>(low)), end);
    }
    // The last 16 bytes read may reach past end into what an earlier block left there.
    if (p > end) return end;
#endif
    while (p < end && static_cast<unsigned char>(*p) > LastControl) ++p;
    return p;
}

void CaptureReader::NextSlowly() {
    lineData_ = line_;
    length_ = 0;
    if (ansi_.InText()) {
        // Text and colour codes as far as the block goes, on locals: the compiler must assume
        // that writing the line's characters may change the members.
        const char* p = pos_;
        const char* const end = end_;
        const char* const readable = readable_;
        std::size_t length = 0;
        bool afterCarriageReturn = afterCarriageReturn_;
        while (p < end) {
#if defined(__SSE2__)
            // Where 64 bytes can be read, the way through their text and colour codes is found on
            // bit masks made at once, so no step waits for a load the step before it chose.
            if (p + 64 <= readable) {
                const char* const window = p;
                const int limit = static_cast<int>(std::min<std::ptrdiff_t>(64, end - p));
                const WindowMasks m = MasksOf(window, limit);
                int i = 0;
                while (i < limit) {
                    const int c = std::min(std::countr_zero(m.control >> i) + i, limit);
                    if (c > i) {
                        const std::size_t n = std::min(static_cast<std::size_t>(c - i), MaxLineLength - length);
                        if (n <= 16 && window + i + 16 <= readable)
                            std::memcpy(line_ + length, window + i, 16);
                        else
                            std::memcpy(line_ + length, window + i, n);
                        length += n;
                        afterCarriageReturn = false;
                    }
                    i = c;
                    // A colour code whose parameters end in the window; anything else is read below.
                    if (c == limit || static_cast<unsigned char>(window[c]) != Esc || c + 2 >= limit || window[c + 1] != '[') break;
                    const int q = std::min(std::countr_zero(~m.parameter >> (c + 2)) + c + 2, limit);
                    if (q == limit) break;
                    i = q + static_cast<int>(m.final >> q & 1);
                }
                p = window + i;
                if (p == end) break;
                if (i == limit) continue;
            }
#endif
            unsigned char b = static_cast<unsigned char>(*p);
            if (b > Esc) {
                const char* run = p;
                p = FindControl(p, end, readable);
                const std::size_t n = std::min(static_cast<std::size_t>(p - run), MaxLineLength - length);
                // A short run, as between colour codes, is moved as one block: line_ has room
                // past its end, and the bytes past the run are readable.
                if (n <= 16 && run + 16 <= readable)
                    std::memcpy(line_ + length, run, 16);
                else
                    std::memcpy(line_ + length, run, n);
                length += n;
                afterCarriageReturn = false;
                if (p == end) break;
                b = static_cast<unsigned char>(*p);
            }
            if (b == Esc) {
                // ESC, "[", parameters, a final letter; a byte that breaks it off is read next.
                if (end - p < 2 || p[1] != '[') break;
                const char* q = ParametersEnd(p, end, readable);
                if (q >= end) break;
                p = static_cast<unsigned>(*q - 0x40) <= 0x3E ? q + 1 : q;
                continue;
            }
            if (b == '\r') {
                length_ = length;
                constexpr std::size_t reset = sizeof ResetAndLineFeed - 1;
                if (static_cast<std::size_t>(end - p) > reset && std::memcmp(p + 1, ResetAndLineFeed, reset) == 0) {
                    pos_ = p + 1 + reset;   // the common line end of a coloured capture, at once
                    afterCarriageReturn_ = false;
                    return;
                }
                pos_ = p + 1;
                afterCarriageReturn_ = true;
                SkipAfterCarriageReturn();
                return;
            }
            break;   // a line feed, a Ctrl-Z or another control byte: read below
        }
        pos_ = p;
        length_ = length;
        afterCarriageReturn_ = afterCarriageReturn;
    }
    // Byte by byte, through block ends, broken colour codes and control bytes.
    for (int b; (b = Peek()) >= 0;) {
        if (ansi_.InText()) {
            if (b > Esc) {
                const char* run = pos_;
                pos_ = FindControl(pos_, end_, readable_);
                std::size_t n = std::min(static_cast<std::size_t>(pos_ - run), MaxLineLength - length_);
                std::memcpy(line_ + length_, run, n);
                length_ += n;
                afterCarriageReturn_ = false;
                continue;
            }
            if (b == Esc && SkipColourCode()) continue;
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
        if (afterCarriageReturn_) {
            SkipAfterCarriageReturn();
            return;
        }
        if (length_ < MaxLineLength) line_[length_++] = static_cast<char>(c);
    }
    // The rest of a line cut where the file got shorter was read as zeros: it is no line.
    if (cut_) length_ = 0;
}

void CaptureReader::SkipAfterCarriageReturn() {
    while (pos_ < end_) {
        if (*pos_ == '\n' && afterCarriageReturn_) {
            ++pos_;
            afterCarriageReturn_ = false;
        } else if (!(static_cast<unsigned char>(*pos_) == Esc && SkipColourCode())) {
            return;
        }
    }
}

bool CaptureReader::SkipColourCode() {
    if (!ansi_.InText() || end_ - pos_ < 2 || pos_[1] != '[') return false;
    const char* p = ParametersEnd(pos_, end_, readable_);
    if (p >= end_) return false;   // it goes on in the next block: the stripper takes it from there
    // A final letter ends it; any other byte breaks it off and is read as the stripper would.
    pos_ = *p >= 0x40 && *p <= 0x7E ? p + 1 : p;
    return true;
}

bool CaptureReader::EndedSlowly() {
    for (int b; (b = Peek()) >= 0;) {
        if (b == Esc && SkipColourCode()) continue;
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
