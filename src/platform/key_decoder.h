#pragma once
// The bytes a terminal sends, turned into the program's keys. Pure (no terminal, no clock) so that
// tests and a fuzzer can drive it: the caller says when the input paused, which is what tells an
// ESC typed alone from the start of a sequence.
//
// Rules:
// - A byte that cannot start or continue a character drops itself (and the unfinished character
//   it broke into); the byte after it is read afresh, so a bad byte never costs a later key.
// - Key sequences (ESC [ ... final, ESC O final) are one key without a character (0).
// - What a terminal sends unasked or as an answer (CSI reports, OSC, DCS, APC, PM, SOS strings)
//   is consumed whole and never reaches the program as keys; the answers are handed out for
//   whoever asked.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class InputEncoding {
    Utf8,   // characters arrive as UTF-8 and become code page 437 bytes
    Bytes,  // a byte is a character (the C locale)
};

// An answer of the terminal: a CSI report (such as a device attributes answer) or a string.
struct TerminalReply {
    enum class Kind { Csi, Osc, Dcs, Apc, Pm, Sos };
    Kind kind = Kind::Csi;
    // Between the introducer and the terminator: for a CSI report its parameters and final byte
    // ("?62;4c"), for a string its text ("Gi=31;OK" for an APC). Long strings are cut at MaxBody.
    std::string body;
    // False for a string that the next sequence cut off before its terminator.
    bool terminated = true;
};

struct DecodedInput {
    std::vector<int> keys;  // as Console::ReadKey gives them: 1..255, Enter 13, ESC 27, Backspace 8, 0
    std::vector<TerminalReply> replies;
};

class KeyDecoder {
public:
    static constexpr std::size_t MaxBody = 4096;
    // A key sequence longer than this is not one a keyboard sends; it is dropped.
    static constexpr std::size_t MaxSequence = 64;

    // What the decoder waits for, so the caller knows how long a pause should be before Pause().
    enum class Waiting {
        Nothing,   // no pause needed (an unfinished UTF-8 character is settled by the next byte)
        Sequence,  // an ESC alone or an unfinished key sequence: decided after a short pause
        String,    // an unfinished terminal string: dropped after a longer pause
    };

    explicit KeyDecoder(InputEncoding encoding) : encoding_(encoding) {}

    void Feed(unsigned char byte, DecodedInput& out);
    void Feed(std::string_view bytes, DecodedInput& out);
    // The input paused: an ESC alone is the ESC key, and what follows it if the pause came right
    // after ESC [ or ESC O and the like is typed text again; any other unfinished sequence, string
    // or character is dropped.
    void Pause(DecodedInput& out);
    Waiting State() const;

private:
    enum class Mode { Ground, Escape, Csi, Ss3, String, StringEscape, Utf8 };

    void Ground(unsigned char byte, DecodedInput& out);
    void EscapeByte(unsigned char byte, DecodedInput& out);
    void SequenceByte(unsigned char byte, DecodedInput& out);
    void StringByte(unsigned char byte, DecodedInput& out);
    void Utf8Byte(unsigned char byte, DecodedInput& out);
    void EndCsi(DecodedInput& out);
    void EndString(DecodedInput& out);
    void Reset();

    InputEncoding encoding_;
    Mode mode_ = Mode::Ground;
    char introducer_ = 0;           // the byte after ESC that began the sequence or string
    std::string body_;              // what the sequence or string holds so far
    std::size_t length_ = 0;        // its length, also past MaxBody
    char32_t codePoint_ = 0;        // an unfinished UTF-8 character
    int continuations_ = 0;         // continuation bytes still expected
    unsigned char lowest_ = 0x80;   // the range the next continuation byte must lie in
    unsigned char highest_ = 0xBF;
};

// Bytes in, keys out, as if the input paused after the last byte.
DecodedInput DecodeInput(std::string_view bytes, InputEncoding encoding);

}  // namespace corvane
