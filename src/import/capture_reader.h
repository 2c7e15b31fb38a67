#pragma once
// Reads a capture, a file or text in memory, one line at a time into one reused buffer.
//
// Line ends: CR, LF and CR LF each end one line; the LF of a CR LF may come after colour codes
// (servers send CR, ESC[0m, LF). A Ctrl-Z (26) or the physical end ends the capture. ANSI escape
// sequences are dropped before a line is kept; a line keeps its first 255 characters and the rest
// of it is skipped. Any other byte, NUL and high bytes included, is text.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/status.h"
#include "import/ansi_stripper.h"
#include "platform/control_codes.h"
#include "platform/file_system.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

class CaptureBytes;
class MappedFile;

class CaptureReader {
public:
    static constexpr std::size_t MaxLineLength = 255;

    // Reads the given text (which must outlive the reader).
    explicit CaptureReader(std::string_view text);
    // Reads a file already open for reading, and closes it when done.
    explicit CaptureReader(std::FILE* file);
    // Reads the text that source gives as it comes (a capture that grows while it is read):
    // source fills at most size bytes and returns how many, waiting for them if need be; 0 ends.
    using BlockSource = std::function<std::size_t(char* buffer, std::size_t size)>;
    explicit CaptureReader(BlockSource source);
    // Opens a file and reads its first block, so a directory or an unreadable file fails here,
    // before anything was imported. A regular file or a pipe is read; a file that cannot be opened
    // or a directory gives the message "File not found.", a device or another special file
    // "NAME is not a regular file."; a first block that cannot be read gives the reason. With
    // stopWaiting, a pipe that is slow to give its first bytes asks it now and then: true gives
    // up, with a Cancelled status. The file is opened through files (the system's by default).
    // A capture compressed with gzip is read inflated; a regular one is inflated once first, so
    // that damage refuses it here, before anything was imported ("NAME is a damaged gzip file
    // (incorrect data check)."); through a pipe, damage ends the capture as a failed read does.
    // A pipe is read as far as its last whole line while it waits for more: once the program is
    // asked to end (a SIGTERM or SIGHUP the terminal takes over), the wait gives up, the capture
    // ends after the last whole line that came, and ReadStatus is Cancelled.
    // A regular file's blocks after the first are read in place, mapped, and what lies past the
    // mapping's last whole block is read from the file, so a capture that grows meanwhile is read
    // to its end. One that gets shorter ends where it was cut: the line cut is not read, and
    // ReadStatus says "The capture got shorter while it was read".
    static Status Open(const std::string& fileName, std::unique_ptr<CaptureReader>& reader,
                       const std::function<bool()>& stopWaiting = {}, FileSystem& files = SystemFiles());
    ~CaptureReader();
    CaptureReader(const CaptureReader&) = delete;
    CaptureReader& operator=(const CaptureReader&) = delete;

    // Reads the next line as the current one; when nothing is left the current line is empty.
    // Most lines lie whole in the block, in plain text, and are left there, here in the caller's
    // loop; anything else, a colour code, a control byte, a block end or an overlong line, is read
    // byte by byte.
    void Next() {
        bool textAfter = false;
        if (pos_ < end_ && ansi_.InText() && NextInBlock(textAfter)) return;
        NextSlowly();
    }
    // Whether the next line starts here in plain text: Ended() is false then, at once, and
    // NextInPlainText() reads that line without asking again.
    bool AtPlainText() const {
        return pos_ < end_ && static_cast<unsigned char>(*pos_) > Esc && ansi_.InText();
    }
    // Next() where AtPlainText() holds. True when AtPlainText() is known to hold for the line
    // after it too, as long as nothing else is read meanwhile.
    bool NextInPlainText() {
        bool textAfter = false;
        if (NextInBlock(textAfter)) [[likely]] return textAfter;
        NextSlowly();
        return false;
    }
    // The current line, valid until the next Next(). At least LineSlack readable bytes follow
    // its first character wherever it ends, so a scan may read whole blocks past its end.
    std::string_view Line() const { return {lineData_, length_}; }
    static constexpr std::size_t LineSlack = 64;
    // True when no line is left: the bytes are used up, or a Ctrl-Z comes next.
    bool Ended() {
        if (AtPlainText()) return false;
        return EndedSlowly();
    }
    // Not OK when reading the file failed after it was opened (the reason alone, such as
    // "Input/output error"); the capture ends there.
    const Status& ReadStatus() const { return readStatus_; }
    // Closes the file; the capture has ended then.
    void Close();
    // Called each time a further block of the file has been read (a file is read 256 KB at a
    // time), between two lines: a screen can catch up with the work there.
    void OnEachBlock(std::function<void()> hook) { onBlock_ = std::move(hook); }

private:
    static constexpr std::size_t BlockSize = 1 << 18;
    static constexpr unsigned char CtrlZ = 26;

    bool Refill();
    // Maps the file past the first block when a whole block and its slack lie there.
    void MapTheRest();
    // The file is read again from where the mapping's blocks end; false when it got shorter.
    bool LeaveMapping();
    // Ends the capture where the mapped file got shorter or a page of it could not be read.
    bool Shortened();
    // The line from pos_ when it ends in the block in plain text (perhaps after the block's
    // colour codes were dropped); false, having taken nothing, otherwise. textAfter tells whether
    // the next line starts in the block with text, so AtPlainText() holds for it.
    [[gnu::always_inline]] bool NextInBlock(bool& textAfter) {
        const char* stop = FindControlNear(pos_, end_, readable_);
        if (stop >= end_) return false;
        if (*stop != '\r') [[unlikely]] {
            // The first colour code in a block has the rest of it copied without its codes.
            if (static_cast<unsigned char>(*stop) == Esc && !codesDropped_) {
                DropColourCodes();
                stop = FindControlNear(pos_, end_, readable_);
                if (stop >= end_) return false;
            }
            if (*stop != '\r' && (*stop != '\n' || (stop == pos_ && afterCarriageReturn_))) return false;
        }
        const std::size_t length = static_cast<std::size_t>(stop - pos_);
        if (length > MaxLineLength) return false;
        // Looked at before the line is kept: a store may change any byte as far as the compiler knows.
        const char lineEnd = *stop;
        const char* const end = end_;
        // CR LF and text after it (or the block's end): the common case, taken at once.
        textAfter = lineEnd == '\r' && stop + 2 < end && stop[1] == '\n' && static_cast<unsigned char>(stop[2]) > Esc;
        const bool crLf = textAfter || (lineEnd == '\r' && stop + 2 == end && stop[1] == '\n');
        if (stop + LineSlack <= readable_) [[likely]] {
            lineData_ = pos_;
        } else {
            std::memcpy(line_, pos_, length);
            lineData_ = line_;
        }
        length_ = length;
        if (lineEnd == '\r') [[likely]] {
            if (crLf) [[likely]] {
                pos_ = stop + 2;
                afterCarriageReturn_ = false;
            } else {
                pos_ = stop + 1;
                afterCarriageReturn_ = true;
                SkipAfterCarriageReturn();
            }
        } else {
            pos_ = stop + 1;
            afterCarriageReturn_ = false;
        }
        return true;
    }
    // The first byte in [p, end) that is at most ESC (a line end, a colour code, a Ctrl-Z or
    // another control byte), or end. Reads whole 16-byte blocks while they lie before readable.
    static const char* FindControl(const char* p, const char* end, const char* readable);
    // FindControl for a line that most likely ends within 64 bytes: they are looked at together,
    // without a loop whose length follows the line's and mispredicts line after line. Where no
    // byte before end is one, the place given may lie past end.
    [[gnu::always_inline]] static const char* FindControlNear(const char* p, const char* end, const char* readable) {
#if defined(__SSE2__)
        if (p + 64 <= readable) {
            // A control byte is at most ESC: taking ESC from it, saturating at 0, leaves 0.
            const auto controls = [p](int i) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                const __m128i over = _mm_subs_epu8(bytes, _mm_set1_epi8(static_cast<char>(Esc)));
                return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())));
            };
            // The second 32 bytes only when the first hold no line end: lines come in runs of
            // alike lengths (a listing of warps, then one of ports), so the branch is foreseen.
            const unsigned low = controls(0) | controls(16) << 16;
            if (low != 0) [[likely]] return p + static_cast<unsigned>(std::countr_zero(low));
            const unsigned high = controls(32) | controls(48) << 16;
            if (high != 0) return p + 32 + static_cast<unsigned>(std::countr_zero(high));
            p = std::min(p + 64, end);
        }
#endif
        return FindControl(p, end, readable);
    }
    // After the first block: a gzip file is read inflated, and a pipe in whole lines.
    Status ReadCompressedOrPiped(const std::string& fileName, bool pipe, FileSystem& files);
    // From pos_ on, a block read from a file or a source is copied once without its colour codes,
    // when the first of them is met at the start of a line or inside one: the rest of its lines
    // are then read as plain text.
    void DropColourCodes();
    bool EndedSlowly();
    // Skips a whole colour code (ESC, "[", parameters, final letter) at pos_ in plain text, when
    // it lies whole in the block; false, having taken nothing, otherwise.
    bool SkipColourCode();
    // After a CR: takes the LF that belongs to it and the colour codes around it, as far as they
    // lie in the block (servers send CR, ESC[0m, LF, then the next line's colour). What is left
    // is skipped later all the same.
    void SkipAfterCarriageReturn();
    // Reads the current line byte by byte, through colour codes, block ends and long lines.
    void NextSlowly();
    // The next byte without taking it, or -1 at the end.
    int Peek() { return pos_ < end_ || Refill() ? static_cast<unsigned char>(*pos_) : -1; }

    std::function<void()> onBlock_;
    std::FILE* file_ = nullptr;
    BlockSource source_;
    std::unique_ptr<CaptureBytes> bytes_;   // where file_'s bytes come from when not read as they are
    std::unique_ptr<MappedFile> mapping_;   // file_'s bytes, taken a block at a time from mapped_ on
    std::size_t mapped_ = 0;
    bool cut_ = false;                      // the file got shorter: the line being read is not kept
    std::unique_ptr<char[]> block_;   // BlockSize bytes, then LineSlack spare ones
    std::unique_ptr<char[]> stripped_;   // the same size: the block without its colour codes
    bool codesDropped_ = true;           // the block's colour codes from pos_ on are dropped already
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    const char* readable_ = nullptr;  // how far past end_ may be read: a line left in place needs slack
    AnsiStripper ansi_;
    bool afterCarriageReturn_ = false;   // a following LF belongs to the line end already read
    Status readStatus_ = Status::Ok();
    char line_[MaxLineLength + LineSlack] = {};
    const char* lineData_ = line_;   // the current line: in line_, or in place in the bytes read
    std::size_t length_ = 0;
};

}  // namespace corvane
