// What the capture keeps of a telnet stream: the game's bytes without the telnet commands, the
// same however the stream is cut into arrivals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relay/telnet_filter.h"

namespace corvane {
namespace {

// Runs one new filter over the arrivals in order. Filter adds to the end of shown, and the filter
// keeps its place between calls, so a command split over two arrivals is still recognised.
std::string Filtered(const std::vector<std::string>& arrivals) {
    TelnetFilter filter;
    std::string shown;
    for (const std::string& a : arrivals) filter.Filter(a, shown);
    return shown;
}

// Strings rather than chars, so that + joins them into a stream with the text around them.
const std::string IAC = "\xff", SB = "\xfa", SE = "\xf0", WILL = "\xfb", DO = "\xfd", DONT = "\xfe", GA = "\xf9";
const std::string ECHO = "\x01", SGA = "\x03", TTYPE = "\x18";

TEST(TelnetFilter, LeavesOutCommandsAndKeepsTheGame) {
    struct Case {
        const char* what;
        std::vector<std::string> arrivals;
        std::string shown;
    } cases[] = {
        {"plain text passes whole", {"Command [TL=00:00:00]:[1] (?=Help)? : \r\n"},
         "Command [TL=00:00:00]:[1] (?=Help)? : \r\n"},
        {"colour codes stay", {"\x1b[1;36mSector\x1b[0m"}, "\x1b[1;36mSector\x1b[0m"},
        {"option negotiation goes", {IAC + WILL + ECHO + "a" + IAC + DO + SGA + "b" + IAC + DONT + TTYPE}, "ab"},
        {"a two-byte command goes", {"x" + IAC + GA + "y"}, "xy"},
        {"IAC IAC is one byte 255", {"a" + IAC + IAC + "b"}, "a\xff" "b"},
        {"a subnegotiation goes whole", {"<" + IAC + SB + TTYPE + "\x01" "xterm" + IAC + SE + ">"}, "<>"},
        {"IAC IAC inside a subnegotiation stays inside", {IAC + SB + TTYPE + IAC + IAC + "z" + IAC + SE + "k"}, "k"},
        {"a broken subnegotiation ends at the next command", {IAC + SB + TTYPE + "x" + IAC + WILL + ECHO + "game"},
         "game"},
        {"a lone IAC at the end of an arrival is carried over", {"ab" + IAC, IAC + "cd"}, "ab\xff" "cd"},
        {"a command cut after IAC", {"ab" + IAC, WILL + ECHO + "cd"}, "abcd"},
        {"a command cut before its option", {"ab" + IAC + DO, ECHO + "cd"}, "abcd"},
        {"a subnegotiation over three arrivals", {"a" + IAC + SB, TTYPE + "long" + IAC, SE + "b"}, "ab"},
        {"NUL and high bytes are text", {std::string("\0\x80\xfe", 3)}, std::string("\0\x80\xfe", 3)},
        {"a lone IAC at the very end shows nothing", {"end" + IAC}, "end"},
    };
    // EXPECT lets the remaining cases run after a failure, and the case's description tells which
    // one failed.
    for (const Case& c : cases) EXPECT_EQ(Filtered(c.arrivals), c.shown) << c.what;
}

TEST(TelnetFilter, EveryCutOfAStreamGivesTheSameText) {
    // The stream mixes the forms a cut could break: a command with an option, a doubled IAC, a
    // subnegotiation and a two-byte command.
    const std::string stream = IAC + DO + ECHO + "Sector  : 1 in uncharted space." + IAC + IAC + "\r\n" + IAC + SB +
                               TTYPE + "\x01" + IAC + SE + "Warps to Sector(s) :  2 - 3" + IAC + GA + "\r\n";
    const std::string whole = Filtered({stream});
    // Checked against literal text first: the loop below only compares with whole, so it would
    // pass if every cut were wrong in the same way.
    ASSERT_EQ(whole, "Sector  : 1 in uncharted space.\xff\r\nWarps to Sector(s) :  2 - 3\r\n");
    // The first cut falls at every position, both ends included, so some arrivals are empty. The
    // second starts on the first and moves on by 7: cut 1 gives a lone IAC, an empty arrival and
    // the rest, then a lone IAC, 7 bytes and the rest. An empty arrival must not lose a pending
    // IAC.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut)
        for (std::size_t second = cut; second <= stream.size(); second += 7)
            EXPECT_EQ(Filtered({stream.substr(0, cut), stream.substr(cut, second - cut), stream.substr(second)}), whole)
                << "cut at " << cut << " and " << second;
}

TEST(TelnetFilter, TellsWhenAnArrivalEndsInsideACommand) {
    TelnetFilter filter;
    std::string shown;
    filter.Filter("a" + IAC, shown);
    EXPECT_TRUE(filter.InCommand());
    // The second IAC completes the pair begun in the last arrival, which puts one byte 255 in
    // shown.
    filter.Filter(IAC, shown);
    EXPECT_FALSE(filter.InCommand());
    // The arrival ends on a plain x, yet the filter is still in a command, because a
    // subnegotiation stays open until IAC SE.
    filter.Filter(IAC + SB + "x", shown);
    EXPECT_TRUE(filter.InCommand());
    filter.Filter(IAC + SE, shown);
    EXPECT_FALSE(filter.InCommand());
    // shown gathers the text of all four calls; the x belonged to the subnegotiation and is left
    // out.
    EXPECT_EQ(shown, "a\xff");
}

}  // namespace
}  // namespace corvane
