#include <string_view>
#include <vector>

#include "fuzz_targets.h"
#include "platform/key_decoder.h"

namespace corvane::fuzz {
namespace {

// Keys typed after whatever came before, and a pause: they must all arrive, as typed.
constexpr std::string_view Typed = "Q7\r";

const std::vector<int> TypedKeys(Typed.begin(), Typed.end());

void Check(InputEncoding encoding, std::string_view bytes) {
    // Unless a sequence or a string is still open, keys typed straight after arrive whole: a bad
    // or unfinished character gives way to them.
    {
        KeyDecoder decoder(encoding);
        DecodedInput before;
        decoder.Feed(bytes, before);
        if (decoder.State() == KeyDecoder::Waiting::Nothing) {
            DecodedInput next;
            decoder.Feed(Typed, next);
            Require(next.keys == TypedKeys, "keys typed after a bad or unfinished character were lost");
        }
    }

    DecodedInput whole;
    KeyDecoder decoder(encoding);
    decoder.Feed(bytes, whole);
    decoder.Pause(whole);
    for (int key : whole.keys) Require(key >= 0 && key <= 255, "a key outside 0..255");
    for (const TerminalReply& reply : whole.replies)
        Require(reply.body.size() <= KeyDecoder::MaxBody, "a terminal reply longer than its limit");

    // No bad byte, cut sequence or unfinished string costs a key typed after the pause.
    DecodedInput after;
    decoder.Feed(Typed, after);
    decoder.Pause(after);
    Require(after.keys == TypedKeys, "keys typed after a pause were lost or changed");
    Require(after.replies.empty(), "typed keys read as a terminal reply");
}

}  // namespace

void KeyInput(const uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(InputEncoding::Utf8, bytes);
    Check(InputEncoding::Bytes, bytes);
}

}  // namespace corvane::fuzz
