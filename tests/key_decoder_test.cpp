// The terminal's bytes turned into keys: what a keyboard sends, what a terminal answers, and
// bytes that are not valid at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace corvane {
namespace {

using Keys = std::vector<int>;
using Kind = TerminalReply::Kind;

struct KeyCase {
    const char* name;
    std::string bytes;
    InputEncoding encoding;
    Keys keys;
};

class DecoderKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecoderKeys, GiveTheKeysTyped) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(DecodeInput(c.bytes, c.encoding).keys, c.keys);
}

constexpr auto U = InputEncoding::Utf8;
constexpr auto B = InputEncoding::Bytes;

INSTANTIATE_TEST_SUITE_P(
    Keys, DecoderKeys,
    ::testing::Values(
        KeyCase{"Plain", "Lq7 ", U, {'L', 'q', '7', ' '}},
        KeyCase{"EnterAndBackspace", "\r\n\x7f\b", U, {KeyEnter, KeyEnter, KeyBackspace, KeyBackspace}},
        KeyCase{"ControlKeys", std::string("\x01\x09\x00", 3), U, {1, 9, 0}},
        KeyCase{"Utf8ToCodePage", "\xc3\xa9\xe2\x95\x94\xc3\x87", U, {0x82, 0xC9, 0x80}},
        KeyCase{"Utf8WithoutCodePageCharacter", "\xe2\x82\xacx", U, {0, 'x'}},  // the euro sign
        KeyCase{"FourByteCharacter", "\xf0\x9f\x98\x80y", U, {0, 'y'}},
        // A byte that is never UTF-8 drops itself; the keys after it all count.
        KeyCase{"InvalidByteThenKeys", "\xffLQ", U, {'L', 'Q'}},
        KeyCase{"ManyInvalidBytes", std::string(200, '\xff') + "ab", U, {'a', 'b'}},
        KeyCase{"LoneContinuation", "\x80\xbfz", U, {'z'}},
        KeyCase{"OverlongForm", "\xc0\xafq", U, {'q'}},
        KeyCase{"Surrogate", "\xed\xa0\x80q", U, {'q'}},
        KeyCase{"AboveUnicode", "\xf4\x90\x80\x80q", U, {'q'}},
        // A character broken off by another byte: the broken one is dropped, the other counts.
        KeyCase{"BrokenByAscii", "\xe2\x95Q", U, {'Q'}},
        KeyCase{"BrokenByEnter", "\xc3\r", U, {KeyEnter}},
        KeyCase{"BrokenByLead", "\xe2\xc3\xa9", U, {0x82}},
        KeyCase{"BrokenByEscape", "\xc3\x1bx", U, {KeyEscape, 'x'}},
        KeyCase{"UnfinishedAtEnd", "a\xe2\x95", U, {'a'}},
        KeyCase{"C1ControlIsNoKey", "\xc2\x9bq", U, {'q'}},
        // In the C locale a byte is a character.
        KeyCase{"BytesPassAsTheyAre", "\xff\x82L", B, {0xFF, 0x82, 'L'}},
        KeyCase{"BytesEnter", "\r\x7f", B, {KeyEnter, KeyBackspace}},
        // ESC alone, and ESC before a key (Alt held).
        KeyCase{"EscapeAlone", "\x1b", U, {KeyEscape}},
        KeyCase{"EscapeTwice", "\x1b\x1b", U, {KeyEscape, KeyEscape}},
        KeyCase{"AltLetter", "\x1bq", U, {KeyEscape, 'q'}},
        KeyCase{"AltBracketAlone", "\x1b[", U, {KeyEscape, '['}},
        KeyCase{"AltO", "\x1bO", U, {KeyEscape, 'O'}},
        KeyCase{"AltCloseBracket", "\x1b]", U, {KeyEscape, ']'}},
        KeyCase{"AltP", "\x1bP", U, {KeyEscape, 'P'}},
        KeyCase{"EscapeEnter", "\x1b\r", U, {KeyEscape, KeyEnter}},
        KeyCase{"EscapeUtf8", "\x1b\xc3\xa9", U, {KeyEscape, 0x82}},
        // Keys without a character.
        KeyCase{"Arrows", "\x1b[A\x1b[B\x1bOC\x1bOD", U, {0, 0, 0, 0}},
        KeyCase{"ModifiedArrow", "\x1b[1;5Cx", U, {0, 'x'}},
        KeyCase{"EditingKeys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[H\x1b[F", U, {0, 0, 0, 0, 0, 0}},
        KeyCase{"FunctionKeys", "\x1bOP\x1b[15~\x1b[24;2~\x1b[Z", U, {0, 0, 0, 0}},
        KeyCase{"LinuxConsoleF1", "\x1b[[Ax", U, {0, 'x'}},
        KeyCase{"Ss3WithModifier", "\x1bO5Px", U, {0, 'x'}},
        KeyCase{"PasteMarkersAreNoKeys", "\x1b[200~ab\x1b[201~", U, {'a', 'b'}},
        KeyCase{"FocusEventsAreNoKeys", "\x1b[I\x1b[Oz", U, {'z'}},
        // A broken sequence drops itself; the byte that broke it counts.
        KeyCase{"SequenceBrokenByEnter", "\x1b[1;\r", U, {KeyEnter}},
        KeyCase{"SequenceBrokenByCharacter", "\x1b[1\xc3\xa9", U, {0x82}},
        KeyCase{"SequenceCancelled", "\x1b[12\x18q", U, {'q'}},
        KeyCase{"UnfinishedSequenceAtEnd", "a\x1b[1;5", U, {'a'}},
        KeyCase{"OverlongSequence", "\x1b[" + std::string(KeyDecoder::MaxSequence, '1') + "2q", U, {'2', 'q'}}),
    [](const auto& test) { return std::string(test.param.name); });

struct ReplyCase {
    const char* name;
    std::string bytes;
    Kind kind;
    std::string body;
};

class DecoderReplies : public ::testing::TestWithParam<ReplyCase> {};

// What terminals send is consumed whole: the keys around it are all there, and none of it is a key.
TEST_P(DecoderReplies, AreConsumedWholeAndHandedOut) {
    const ReplyCase& c = GetParam();
    for (InputEncoding encoding : {U, B}) {
        DecodedInput got = DecodeInput("L" + c.bytes + "Q", encoding);
        EXPECT_EQ(got.keys, (Keys{'L', 'Q'}));
        ASSERT_EQ(got.replies.size(), 1u);
        EXPECT_EQ(got.replies[0].kind, c.kind);
        EXPECT_EQ(got.replies[0].body, c.body);
        EXPECT_TRUE(got.replies[0].terminated);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DecoderReplies,
    ::testing::Values(
        ReplyCase{"OscWithBel", "\x1b]0;Locate Enemy\x07", Kind::Osc, "0;Locate Enemy"},
        ReplyCase{"OscWithSt", "\x1b]11;rgb:0000/0000/0000\x1b\\", Kind::Osc, "11;rgb:0000/0000/0000"},
        ReplyCase{"OscWithUtf8Title", "\x1b]2;caf\xc3\xa9\x07", Kind::Osc, "2;caf\xc3\xa9"},
        ReplyCase{"OscEmpty", "\x1b]\x07", Kind::Osc, ""},
        ReplyCase{"Dcs", "\x1bP1$r0m\x1b\\", Kind::Dcs, "1$r0m"},
        ReplyCase{"DcsWithBelInside", "\x1bPq\x07#0\x1b\\", Kind::Dcs, "q\x07#0"},
        ReplyCase{"KittyGraphicsAnswer", "\x1b_Gi=31;OK\x1b\\", Kind::Apc, "Gi=31;OK"},
        ReplyCase{"Pm", "\x1b^private\x1b\\", Kind::Pm, "private"},
        ReplyCase{"Sos", "\x1bXstart\x1b\\", Kind::Sos, "start"},
        ReplyCase{"DeviceAttributes", "\x1b[?62;4;22c", Kind::Csi, "?62;4;22c"},
        ReplyCase{"SecondaryAttributes", "\x1b[>41;380;0c", Kind::Csi, ">41;380;0c"},
        ReplyCase{"CursorPosition", "\x1b[25;80R", Kind::Csi, "25;80R"},
        ReplyCase{"WindowSize", "\x1b[8;25;80t", Kind::Csi, "8;25;80t"},
        ReplyCase{"ModeReport", "\x1b[?2026;2$y", Kind::Csi, "?2026;2$y"},
        ReplyCase{"PrivateKeyLikeFinal", "\x1b[?1;2A", Kind::Csi, "?1;2A"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(KeyDecoder, AnOscAtTheMainMenuIsNoLetter) {
    // The title answer holds an L (Locate Enemy) and a Q (Quit); neither may reach a menu.
    DecodedInput got = DecodeInput("\x1b]l Locate Quit\x1b\\", U);
    EXPECT_TRUE(got.keys.empty());
}

TEST(KeyDecoder, AStringEndedByAnotherEscapeGivesWayToIt) {
    DecodedInput got = DecodeInput("\x1b]0;title\x1b[Ax", U);
    EXPECT_EQ(got.keys, (Keys{0, 'x'}));
    ASSERT_EQ(got.replies.size(), 1u);
    EXPECT_EQ(got.replies[0].body, "0;title");
    // Cut short: whoever asked must not take it for a whole answer.
    EXPECT_FALSE(got.replies[0].terminated);
}

TEST(KeyDecoder, AStringIsConsumedWholeHoweverLongAndKeptToItsLimit) {
    std::string text(3 * KeyDecoder::MaxBody, 'L');
    DecodedInput got = DecodeInput("\x1b]52;c;" + text + "\x07q", U);
    EXPECT_EQ(got.keys, (Keys{'q'}));
    ASSERT_EQ(got.replies.size(), 1u);
    EXPECT_EQ(got.replies[0].body.size(), KeyDecoder::MaxBody);
}

// Bytes arrive in any pieces; only a pause decides an ESC or drops what is unfinished.
TEST(KeyDecoder, PiecesAndPauses) {
    const std::string stream = "a\x1b[A\xc3\xa9\x1b]0;t\x07\x1b_Gi=1;OK\x1b\\z";
    const Keys whole = DecodeInput(stream, U).keys;
    EXPECT_EQ(whole, (Keys{'a', 0, 0x82, 'z'}));
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        KeyDecoder decoder(U);
        DecodedInput out;
        decoder.Feed(std::string_view(stream).substr(0, cut), out);
        decoder.Feed(std::string_view(stream).substr(cut), out);
        decoder.Pause(out);
        EXPECT_EQ(out.keys, whole) << "cut at " << cut;
        EXPECT_EQ(out.replies.size(), 2u) << "cut at " << cut;
    }

    KeyDecoder decoder(U);
    DecodedInput out;
    decoder.Feed("\x1b", out);
    EXPECT_EQ(decoder.State(), KeyDecoder::Waiting::Sequence);
    decoder.Pause(out);
    EXPECT_EQ(decoder.State(), KeyDecoder::Waiting::Nothing);
    decoder.Feed("[A", out);  // after the pause: typed text, not an arrow
    EXPECT_EQ(out.keys, (Keys{KeyEscape, '[', 'A'}));

    out = {};
    decoder.Feed("\x1bP1$r", out);
    EXPECT_EQ(decoder.State(), KeyDecoder::Waiting::String);
    decoder.Pause(out);  // the rest never came: the string is dropped, what follows counts
    decoder.Feed("LQ", out);
    EXPECT_EQ(out.keys, (Keys{'L', 'Q'}));
    EXPECT_TRUE(out.replies.empty());

    // An unfinished character needs no pause: the next byte settles it.
    out = {};
    decoder.Feed("\xc3", out);
    EXPECT_EQ(decoder.State(), KeyDecoder::Waiting::Nothing);
    decoder.Feed("\xa9", out);
    EXPECT_EQ(out.keys, (Keys{0x82}));
}

// Whatever comes before, a key typed after a pause, an Enter and a plain letter arrive: no bad
// sequence reaches past the next pause.
TEST(KeyDecoder, NoPrefixSwallowsTheKeysAfterAPause) {
    const std::vector<std::string> prefixes = {
        "\xff", "\xc3", "\xf0\x9f", "\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\x1b]0;x", "\x1bP", "\x1b_G",
        "\x1b^", "\x1bX", "\x1b]0;x\x1b", "\xc3\x1b", std::string(300, '\xff'),
    };
    for (InputEncoding encoding : {U, B}) {
        for (const std::string& prefix : prefixes) {
            KeyDecoder decoder(encoding);
            DecodedInput out;
            decoder.Feed(prefix, out);
            decoder.Pause(out);
            const std::size_t before = out.keys.size();
            decoder.Feed("L\r", out);
            ASSERT_EQ(out.keys.size(), before + 2) << ::testing::PrintToString(prefix);
            EXPECT_EQ(out.keys[before], 'L');
            EXPECT_EQ(out.keys[before + 1], KeyEnter);
        }
    }
}

}  // namespace
}  // namespace corvane
