#include "platform/key_decoder.h"

#include <cstring>

#include "platform/console.h"
#include "platform/control_codes.h"
#include "platform/cp437.h"

namespace corvane {

namespace {

constexpr unsigned char Bel = 0x07;
// Cancel a sequence or string (CAN, SUB).
constexpr unsigned char Can = 0x18;
constexpr unsigned char Sub = 0x1A;

bool IsStringIntroducer(unsigned char byte) { return std::strchr("]P_^X", byte) != nullptr && byte != 0; }

TerminalReply::Kind StringKind(char introducer) {
    switch (introducer) {
        case ']': return TerminalReply::Kind::Osc;
        case 'P': return TerminalReply::Kind::Dcs;
        case '_': return TerminalReply::Kind::Apc;
        case '^': return TerminalReply::Kind::Pm;
        default: return TerminalReply::Kind::Sos;
    }
}

}  // namespace

void KeyDecoder::Reset() {
    mode_ = Mode::Ground;
    introducer_ = 0;
    body_.clear();
    length_ = 0;
}

void KeyDecoder::Feed(std::string_view bytes, DecodedInput& out) {
    for (char c : bytes) Feed(static_cast<unsigned char>(c), out);
}

void KeyDecoder::Feed(unsigned char byte, DecodedInput& out) {
    switch (mode_) {
        case Mode::Ground: Ground(byte, out); break;
        case Mode::Escape: EscapeByte(byte, out); break;
        case Mode::Csi:
        case Mode::Ss3: SequenceByte(byte, out); break;
        case Mode::String:
        case Mode::StringEscape: StringByte(byte, out); break;
        case Mode::Utf8: Utf8Byte(byte, out); break;
    }
}

void KeyDecoder::Ground(unsigned char byte, DecodedInput& out) {
    if (byte == Esc) {
        mode_ = Mode::Escape;
        return;
    }
    if (byte == '\r' || byte == '\n') {
        out.keys.push_back(KeyEnter);
        return;
    }
    if (byte == 127 || byte == 8) {
        out.keys.push_back(KeyBackspace);
        return;
    }
    if (byte < 0x80 || encoding_ == InputEncoding::Bytes) {
        out.keys.push_back(byte);
        return;
    }
    // The lead byte of a UTF-8 character; the ranges keep out overlong forms, surrogates and
    // characters above U+10FFFF.
    lowest_ = 0x80;
    highest_ = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
        continuations_ = 1;
        codePoint_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        continuations_ = 2;
        codePoint_ = byte & 0x0F;
        if (byte == 0xE0) lowest_ = 0xA0;
        if (byte == 0xED) highest_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        continuations_ = 3;
        codePoint_ = byte & 0x07;
        if (byte == 0xF0) lowest_ = 0x90;
        if (byte == 0xF4) highest_ = 0x8F;
    } else {
        return;  // never valid here: it drops itself
    }
    mode_ = Mode::Utf8;
}

void KeyDecoder::Utf8Byte(unsigned char byte, DecodedInput& out) {
    if (byte < lowest_ || byte > highest_) {
        // The character was broken off: it is dropped, the byte that broke it counts afresh.
        mode_ = Mode::Ground;
        Ground(byte, out);
        return;
    }
    lowest_ = 0x80;
    highest_ = 0xBF;
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    if (--continuations_ > 0) return;
    mode_ = Mode::Ground;
    // The C1 controls are a terminal's business, not keys.
    if (codePoint_ < 0xA0) return;
    int b = UnicodeToCp437(codePoint_);
    out.keys.push_back(b < 0 ? 0 : b);
}

void KeyDecoder::EscapeByte(unsigned char byte, DecodedInput& out) {
    if (byte == '[' || byte == 'O') {
        mode_ = byte == '[' ? Mode::Csi : Mode::Ss3;
        introducer_ = static_cast<char>(byte);
        return;
    }
    if (IsStringIntroducer(byte)) {
        mode_ = Mode::String;
        introducer_ = static_cast<char>(byte);
        return;
    }
    if (byte == '\\') {  // a string terminator whose string was given up already
        mode_ = Mode::Ground;
        return;
    }
    // ESC and then a key (Alt held, or typed quickly): both count.
    out.keys.push_back(KeyEscape);
    mode_ = Mode::Ground;
    Ground(byte, out);
}

void KeyDecoder::SequenceByte(unsigned char byte, DecodedInput& out) {
    if (byte == Can || byte == Sub) {
        Reset();
        return;
    }
    // The Linux console sends F1-F5 as ESC [ [ A to ESC [ [ E.
    const bool linuxFunctionKey = mode_ == Mode::Csi && byte == '[' && body_.empty();
    if (((byte >= 0x20 && byte <= 0x3F) || linuxFunctionKey) && body_.size() < MaxSequence) {
        body_.push_back(static_cast<char>(byte));
        return;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
        if (mode_ == Mode::Ss3) {
            out.keys.push_back(0);  // F1-F4, the keypad in application mode
            Reset();
        } else {
            body_.push_back(static_cast<char>(byte));
            EndCsi(out);
        }
        return;
    }
    // Not part of any sequence (a control, a character, one byte too many): the sequence is
    // dropped and the byte counts afresh.
    Reset();
    Ground(byte, out);
}

// Keys send CSI sequences with plain parameters and these final bytes; the rest are reports.
void KeyDecoder::EndCsi(DecodedInput& out) {
    const char final = body_.back();
    const bool privateParameters = body_.size() > 1 && std::strchr("?<=>", body_[0]) != nullptr;
    const bool keyFinal = std::strchr("ABCDEFGHPQSZ~", final) != nullptr || body_[0] == '[';
    if (!privateParameters && keyFinal) {
        // ESC [ 200 ~ and ESC [ 201 ~ frame pasted text; they are no key themselves.
        if (body_ != "200~" && body_ != "201~") out.keys.push_back(0);
    } else if (!privateParameters && (final == 'I' || final == 'O') && body_.size() == 1) {
        // Focus in and out: neither a key nor an answer.
    } else {
        out.replies.push_back({TerminalReply::Kind::Csi, body_});
    }
    Reset();
}

void KeyDecoder::StringByte(unsigned char byte, DecodedInput& out) {
    if (mode_ == Mode::StringEscape) {
        if (byte == '\\') {
            EndString(out);
            return;
        }
        // ESC and anything else ends the string as well and begins what follows.
        EndString(out);
        out.replies.back().terminated = false;
        EscapeByte(byte, out);
        return;
    }
    if (byte == Esc) {
        mode_ = Mode::StringEscape;
        return;
    }
    if (byte == Bel && introducer_ == ']') {
        EndString(out);
        return;
    }
    if (byte == Can || byte == Sub) {
        Reset();
        return;
    }
    ++length_;
    if (body_.size() < MaxBody) body_.push_back(static_cast<char>(byte));
}

void KeyDecoder::EndString(DecodedInput& out) {
    out.replies.push_back({StringKind(introducer_), body_});
    Reset();
}

void KeyDecoder::Pause(DecodedInput& out) {
    switch (mode_) {
        case Mode::Escape:
            out.keys.push_back(KeyEscape);
            break;
        case Mode::Csi:
        case Mode::Ss3:
        case Mode::String:
            // ESC and one more key, typed: Alt with [, O, ], P, _, ^ or X.
            if (body_.empty() && length_ == 0) {
                out.keys.push_back(KeyEscape);
                out.keys.push_back(static_cast<unsigned char>(introducer_));
            }
            break;
        case Mode::StringEscape:  // its terminator was cut off: the string is dropped all the same
        case Mode::Ground:
        case Mode::Utf8:
            break;
    }
    Reset();
}

KeyDecoder::Waiting KeyDecoder::State() const {
    switch (mode_) {
        case Mode::Escape:
        case Mode::Csi:
        case Mode::Ss3:
            return Waiting::Sequence;
        case Mode::String:
        case Mode::StringEscape:
            return Waiting::String;
        case Mode::Ground:
        case Mode::Utf8:
            break;
    }
    return Waiting::Nothing;
}

DecodedInput DecodeInput(std::string_view bytes, InputEncoding encoding) {
    KeyDecoder decoder(encoding);
    DecodedInput out;
    decoder.Feed(bytes, out);
    decoder.Pause(out);
    return out;
}

}  // namespace corvane
