// What terminals answer to the graphics query, and the keys typed meanwhile, which go on to the menu.

#include <gtest/gtest.h>

#include "platform/graphics_answers.h"

namespace corvane {
namespace {

// Checks what the graphics query learns from terminal bytes and which keys are left over.
// ReadInput passes bytes to the decoder, which gathers keys and replies in decoded; TakeReplies
// reads the replies into answer and the keys pile up across feeds. The table runs both whole and
// byte by byte, so splitting a sequence must not change the result. Expected keys are written as
// bytes and turned into key codes by KeysOf.
struct AnswerCase {
    const char* name;
    std::string bytes;
    bool done, kitty, sixel;
    int width, height;
    std::string keys;
};

// The window report gives height before width: 4;500;800 means 800 wide and 500 high. The reply
// ending in c completes the answer even when nothing else came, and a 4 in its list means sixel.
const AnswerCase Answers[] = {
    {"xterm as a VT340", "\x1b[4;500;800t\x1b[?63;1;2;4;6;9;15;16;22;28c", true, false, true, 800, 500, ""},
    {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[4;960;1280t\x1b[?62;c", true, true, false, 1280, 960, ""},
    {"kitty refusing the format", "\x1b_Gi=31;EINVAL:bad format\x1b\\\x1b[?62;c", true, false, false, 0, 0, ""},
    {"an answer for another image", "\x1b_Gi=7;OK\x1b\\\x1b[?62;c", true, false, false, 0, 0, ""},
    {"tmux", "\x1b[?1;2c", true, false, false, 0, 0, ""},
    {"14 is not 4", "\x1b[?14;64c", true, false, false, 0, 0, ""},
    {"sixel listed last", "\x1b[?62;22;4c", true, false, true, 0, 0, ""},
    {"nothing yet", "", false, false, false, 0, 0, ""},
    {"half an answer", "\x1b[?62;4", false, false, false, 0, 0, ""},
    {"keys around the answer", "ab\x1b[?1;2c7\r", true, false, false, 0, 0, "ab7\r"},
    {"an arrow key meanwhile", "\x1b[A\x1b[?1;2c", true, false, false, 0, 0, "\x1b[A"},
    {"Alt and a key", "\x1bx\x1b[?1;2c", true, false, false, 0, 0, "\x1bx"},
    {"ESC pressed twice", "\x1b\x1b\x1b[?1;2c", true, false, false, 0, 0, "\x1b\x1b"},
    {"other strings are swallowed", "\x1b]11;rgb:0/0/0\x07\x1bP1$r0m\x1b\\\x1b^pm\x1b\\q\x1b[?1;2c", true, false, false, 0, 0,
     "q"},
    {"a string cut short by a new sequence", "\x1b_Gi=31;OK\x1b[?1;2c", true, false, false, 0, 0, ""},
    {"another window report is no answer", "\x1b[8;25;80t\x1b[?1;2c", true, false, false, 0, 0, "\x1b[8;25;80t"},
};

// The answer as the terminal input reads it: the bytes through the key decoder, its replies read
// into the answer, its keys kept for the menu.
struct ReadInput {
    KeyDecoder decoder{InputEncoding::Utf8};
    DecodedInput decoded;
    GraphicsAnswer answer;

    void Feed(std::string_view bytes) {
        decoder.Feed(bytes, decoded);
        TakeReplies();
    }
    void Pause() {
        decoder.Pause(decoded);
        TakeReplies();
    }
    // True while the decoder holds the start of a sequence and waits for the rest.
    bool Inside() const { return decoder.State() != KeyDecoder::Waiting::Nothing; }
    void TakeReplies() {
        for (const TerminalReply& reply : decoded.replies) ReadGraphicsReply(reply, answer);
        // decoded is kept between feeds, so replies left here would be read into the answer again
        // on the next call.
        decoded.replies.clear();
    }
};

// The keys a menu gets from these bytes when the terminal sends them alone.
std::vector<int> KeysOf(std::string_view bytes) { return DecodeInput(bytes, InputEncoding::Utf8).keys; }

TEST(GraphicsAnswers, WholeAndByteByByte) {
    for (const AnswerCase& c : Answers) {
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", byte by byte" : ", at once"));
            ReadInput reader;
            if (byteByByte)
                for (char b : c.bytes) reader.Feed(std::string_view(&b, 1));
            else
                reader.Feed(c.bytes);
            EXPECT_EQ(reader.answer.Done(), c.done);
            EXPECT_EQ(reader.answer.kitty, c.kitty);
            EXPECT_EQ(reader.answer.sixel, c.sixel);
            EXPECT_EQ(reader.answer.windowWidth, c.width);
            EXPECT_EQ(reader.answer.windowHeight, c.height);
            // Compares all the keys gathered over the feeds, so a lost key, a changed order or a
            // piece of an answer leaking through as keys fails.
            EXPECT_EQ(reader.decoded.keys, KeysOf(c.keys));
        }
    }
}

TEST(GraphicsAnswers, APauseGivesBackALoneEscapeAndDropsAnAnswerCutShort) {
    // inside is the decoder's expected state before the pause; afterwards it must hold nothing in
    // every case.
    struct {
        std::string bytes, keys;
        bool inside;
    } cases[] = {
        {"x\x1b", "x\x1b", true},
        {"\x1b[?62;4", "", true},
        {"\x1b_Gi=31;O", "", true},
        {"y", "y", false},
    };
    for (const auto& c : cases) {
        ReadInput reader;
        reader.Feed(c.bytes);
        EXPECT_EQ(reader.Inside(), c.inside) << c.keys;
        reader.Pause();
        EXPECT_EQ(reader.decoded.keys, KeysOf(c.keys));
        EXPECT_FALSE(reader.Inside());
        // No case contains a whole reply ending in c, and a pause must not count as one.
        EXPECT_FALSE(reader.answer.Done());
        // What comes after the pause is read afresh.
        reader.Feed("z");
        // The z must come out as a key, not as the rest of the dropped sequence: after ESC[?62;4
        // and a pause, z is the only key.
        EXPECT_EQ(reader.decoded.keys, KeysOf(c.keys + "z"));
    }
}

}  // namespace
}  // namespace corvane
