#include "platform/graphics_answers.h"

#include "platform/control_codes.h"

namespace corvane {

namespace {

constexpr char EscByte = static_cast<char>(Esc);
constexpr char kBel = '\x07';
// Longer than any answer asked for; a longer sequence is not one of them.
constexpr std::size_t kMaxCsi = 64;
constexpr std::size_t kMaxString = 4096;

std::vector<std::string_view> SplitParameters(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t semi = text.find(';', from);
        parts.push_back(text.substr(from, semi == std::string_view::npos ? std::string_view::npos : semi - from));
        if (semi == std::string_view::npos) return parts;
        from = semi + 1;
    }
}

int ToNumber(std::string_view text) {
    if (text.empty() || text.size() > 6) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

void GraphicsAnswerReader::Feed(std::string_view bytes, std::string& keys) {
    for (char c : bytes) Take(c, keys);
}

void GraphicsAnswerReader::Finish(std::string& keys) {
    if (state_ == State::Escape) keys += EscByte;  // ESC pressed alone
    state_ = State::Ground;
    sequence_.clear();
}

void GraphicsAnswerReader::Take(char c, std::string& keys) {
    switch (state_) {
        case State::Ground:
            if (c == EscByte) {
                state_ = State::Escape;
                sequence_.assign(1, EscByte);
            } else {
                keys += c;
            }
            return;
        case State::Escape:
            if (c == '[') {
                state_ = State::Csi;
                sequence_ += c;
            } else if (c == '_' || c == 'P' || c == ']' || c == '^' || c == 'X') {
                state_ = State::String;
                sequence_ += c;
            } else if (c == EscByte) {
                keys += EscByte;  // the first ESC was a key of its own
            } else {
                keys += EscByte;  // Alt and a key, say: not an answer
                keys += c;
                state_ = State::Ground;
            }
            return;
        case State::Csi:
            sequence_ += c;
            if (c >= 0x40 && c <= 0x7E) {
                EndCsi(keys);
            } else if (sequence_.size() > kMaxCsi) {
                keys += sequence_;
                state_ = State::Ground;
            }
            return;
        case State::String:
            if (c == EscByte) {
                state_ = State::StringEscape;
            } else if (c == kBel && sequence_[1] == ']') {
                EndString();
            } else if (sequence_.size() < kMaxString) {
                sequence_ += c;
            }
            return;
        case State::StringEscape:
            if (c == '\\') {
                EndString();
            } else {
                // The string was never ended; what follows starts a sequence of its own.
                state_ = State::Escape;
                sequence_.assign(1, EscByte);
                Take(c, keys);
            }
            return;
    }
}

void GraphicsAnswerReader::EndCsi(std::string& keys) {
    state_ = State::Ground;
    std::string_view body(sequence_);
    body.remove_prefix(2);  // ESC [
    const char final = body.back();
    body.remove_suffix(1);
    if (final == 'c' && body.starts_with('?')) {
        answer_.deviceAttributes = true;
        for (std::string_view p : SplitParameters(body.substr(1)))
            if (p == "4") answer_.sixel = true;
        return;
    }
    if (final == 't') {
        std::vector<std::string_view> p = SplitParameters(body);
        if (p.size() == 3 && p[0] == "4") {
            answer_.windowHeight = ToNumber(p[1]);
            answer_.windowWidth = ToNumber(p[2]);
            return;
        }
    }
    keys += sequence_;  // an arrow or a function key typed meanwhile
}

// Every string is swallowed: a menu has no use for any of it.
void GraphicsAnswerReader::EndString() {
    state_ = State::Ground;
    std::string_view text(sequence_);
    if (!text.starts_with("\x1b_G")) return;
    text.remove_prefix(3);
    std::size_t semi = text.find(';');
    if (semi == std::string_view::npos) return;
    // The control keys are separated by commas.
    bool ours = false;
    std::string_view controls = text.substr(0, semi);
    std::size_t from = 0;
    while (from <= controls.size()) {
        std::size_t comma = controls.find(',', from);
        if (controls.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from) == "i=31")
            ours = true;
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    if (ours && text.substr(semi + 1).starts_with("OK")) answer_.kitty = true;
}

}  // namespace corvane
