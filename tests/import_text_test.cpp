#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "import/ansi_stripper.h"
#include "import/capture_reader.h"
#include "import/colour_codes.h"
#include "import/capture_text.h"

namespace corvane {
namespace {

TEST(ParseNumber, ConvertsStrictlyAndClamps) {
    struct Case {
        std::string text;
        int expected;
    } cases[] = {
        {"  42", 42},   {"42 ", 0},         {"1,200", 0},      {"", 0},        {" ", 0},
        {"-1840", -1840}, {"+7", 7},        {"-", 0},          {"12a", 0},     {"$1F", 31},
        {"32767", 32767}, {"32768", 32767}, {"99999", 32767},  {"-99999", -32768},
        {"-32768", -32768}, {"123456789012345678901234567890", 32767}, {"999999999", 32767},
        {"-999999999", -32768}, {"4294967297", 32767}, {"-4294967297", -32768}, {"9999999999", 32767}, {"-0", 0}, {"- 5", 0}, {"+-5", 0}, {"  0012", 12}, {"$", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(IsDigitsOrBlanks, AcceptsOnlyDigitsAndBlanks) {
    EXPECT_TRUE(IsDigitsOrBlanks(""));
    EXPECT_TRUE(IsDigitsOrBlanks("   7    8"));
    EXPECT_FALSE(IsDigitsOrBlanks("   7   -8"));
    EXPECT_FALSE(IsDigitsOrBlanks(std::string("   7\0", 5)));
}

TEST(ExpandThousands, ReplacesTAndFollowsM) {
    EXPECT_EQ(ExpandThousands("T"), "000");
    EXPECT_EQ(ExpandThousands("12T"), "12000");
    EXPECT_EQ(ExpandThousands("  5T"), "5000");
    EXPECT_EQ(ExpandThousands("3M"), "3M000");
    EXPECT_EQ(ExpandThousands(" "), " ");
}

// What the count of a deployment display gave when it was expanded into a copy and converted.
TEST(ParseThousands, GivesWhatTheExpandedCopyGave) {
    struct Case {
        std::string text;
        int expected;
    } cases[] = {
        {"  30T", 30000}, {"   2T", 2000},  {"  797", 797},    {"T", 0},         {"  T", 0},        {"TT", 0},
        {"", 0},          {"     ", 0},     {"33T", 32767},    {"99999", 32767}, {"9TTTT", 32767},  {"-5T", -5000},
        {"-40T", -32768}, {"+7T", 7000},    {"-T", 0},         {"-", 0},         {"5T ", 0},        {"5 T", 0},
        {"1T5", 10005},    {"3M", 0},        {"3MT", 0},        {"5t", 0},        {"$1T", 4096},     {"$fT", 32767},
        {"$T", 0},        {"$", 0},         {"-$1T", -4096},   {"$-1", 0},       {"1,2T", 0},       {"00012", 12},
        {"32767", 32767}, {"-32768", -32768}, {std::string("1\0T", 3), 0},       {"\xff" "1T", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseThousands(c.text), c.expected) << '"' << c.text << '"';
}

// Every text of up to four characters from those a count or a sector is made of, and others.
std::vector<std::string> ShortTexts() {
    const std::string alphabet = " 019TM-+$aFt,";
    std::vector<std::string> texts = {""};
    for (std::size_t from = 0, length = 1; length <= 4; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t k = from; k < to; ++k)
            for (char c : alphabet) texts.push_back(texts[k] + c);
        from = to;
    }
    for (const char* longer : {"12345", "32768", "99999", " 4321", "123456", "  12345", "-1234", "0000012", "99999T",
                               "  30T", "00001T", "12345TT"})
        texts.emplace_back(longer);
    return texts;
}

TEST(ParseThousands, AgreesWithTheExpandedCopyOnEveryShortText) {
    for (const std::string& text : ShortTexts())
        ASSERT_EQ(ParseThousands(text), ParseNumber(ExpandThousands(text))) << '"' << text << '"';
}

TEST(ParseDecimalField, AgreesWithParseNumberOnEveryShortText) {
    for (const std::string& text : ShortTexts()) ASSERT_EQ(ParseDecimalField(text), ParseNumber(text)) << '"' << text << '"';
}

// The line is followed by bytes that would complete a match, as a reused line buffer may hold
// the rest of a longer line read before it.
TEST(HoldsMarker, FindsTheMarkerOnlyWithinTheLine) {
    struct Case {
        std::string line;
        std::string after;   // readable bytes past the line's end
        std::string_view marker;
        bool expected;
    } cases[] = {
        {"Command [TL=00:00:00]:[1] (?=Help)? :", "", "Command", true},
        {"   37         30T       Personal    Defensive            N/A", "", "Command", false},
        {"   64          2T         Corp      Defensive            N/A", "", "Command", false},
        {"Comman", "d", "Command", false},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxComm", "and", "Command", false},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxCommand", "", "Command", true},
        {"xxxxxxxxxCommand", "", "Command", true},                // ends a 16-byte block
        {"xxxxxxxxxxxxxxCommand", "", "Command", true},           // across two blocks
        {"xxxxxxxxxxxxxxxCommand", "", "Command", true},          // starts at a block's last byte
        {"xxxxxxxxxxxxxxxxCommand", "", "Command", true},         // starts a block
        {"Cxxxxxd Comxand Command", "", "Command", true},         // first and last alike, then a match
        {"Cxxxxxd Comxand Commanx", "d", "Command", false},
        {"Command", "", "Command", true},
        {"ommand", "", "Command", false},
        {"", "Command", "Command", false},
        {"<Computer activated>", "", "Activated", false},
        {"                 Activated  Limpet  Scan", "", "Activated", true},
        {"Command [TL=00:00:00]", "", "ommand [TL=", true},
        {"Command [TL", "=", "ommand [TL=", false},
        {"Cd", "", "Cd", true},
        {"C", "d", "Cd", false},
        {"                   Deployed  Mine  Scan", "", " Mine ", true},
        {"Deployed Mines", "", " Mine ", false},
        {"Deployed  Mine", " ", " Mine ", false},
        {" Mine ", "", " Mine ", true},
        {"xxxxxxxxxxxxxxx Mine xxxxxxxx", "", " Mine ", true},   // its blank ends a block
        {"xxxxxxxxxxxxxxxx Mine ", "", " Mine ", true},
        {"                 Deployed  Fighter  Scan", "", " Fighter ", true},
        {"Fighters: 159 (yours) [Defensive]", "", " Fighter ", false},
        {"         Trade Wars 2002 Game Configuration and Status", "", " Configuration ", true},
        {"                  Deployed  Limpet  Scan", "", "Deployed  Limpet ", true},
        {"                  Deployed Limpet  Scan", "", "Deployed  Limpet ", false},
        {"  ", "", " ", true},
        {"", " ", " ", false},
        {"a M b", "", " M ", true},
        {"a Mb", " ", " M ", false},
        {"xx", "", "x", true},
        {"x", "", "", true},
        {"", "", "", true},
    };
    for (const Case& c : cases) {
        const std::string bytes = c.line + c.after + std::string(32, ' ');
        EXPECT_EQ(HoldsMarker(std::string_view(bytes.data(), c.line.size()), c.marker), c.expected)
            << '"' << c.line << "\" for \"" << c.marker << '"';
    }
}

TEST(HoldsMarker, AgreesWithASearchOnLinesOfEveryLength) {
    std::mt19937 random(2002);
    const std::string alphabet = "CdomandM ";
    for (int trial = 0; trial < 20000; ++trial) {
        std::string bytes(static_cast<std::size_t>(random() % 80) + 64, ' ');
        for (char& c : bytes) c = alphabet[random() % alphabet.size()];
        const std::string_view line(bytes.data(), bytes.size() - 64);
        for (std::string_view marker : {"Command", "Cd", "mand [", "Co", " Mine ", " d", "o  ", " M ", "  "})
            ASSERT_EQ(HoldsMarker(line, marker), line.find(marker) != std::string_view::npos) << '"' << line << '"';
    }
}

TEST(CaptureColumns, BeyondTheLineHoldNothing) {
    EXPECT_EQ(ColumnChar("abc", 3), 'c');
    EXPECT_EQ(ColumnChar("abc", 4), -1);
    EXPECT_EQ(ColumnChar("abc", 0), -1);
    EXPECT_EQ(Field("abcdef", 2, 4), "bcd");
    EXPECT_EQ(Field("abcdef", 5, 9), "ef");
    EXPECT_EQ(Field("abcdef", 7, 9), "");
    EXPECT_EQ(Field("abcdef", 4, 3), "");
    EXPECT_EQ(Field("abcdef", 41, -2), "");
    EXPECT_EQ(ColumnOf("ab.cd.", "."), 3);
    EXPECT_EQ(ColumnOf("abcd", "."), 0);
}

TEST(CaptureColumns, MarkersMatchWithTheirBlanks) {
    EXPECT_TRUE(Contains("Deployed  Mine  Scan", " Mine "));
    EXPECT_TRUE(Contains(" Mine ", " Mine "));
    EXPECT_FALSE(Contains("Mine  Scan", " Mine "));
    EXPECT_FALSE(Contains("Deployed Mines", " Mine "));
    EXPECT_FALSE(Contains("Deployed  Mine", " Mine "));
    EXPECT_TRUE(Contains("xMine  Mine ", " Mine "));
    EXPECT_TRUE(Contains("Deployed  Limpet  Scan", "Deployed  Limpet "));
    EXPECT_FALSE(Contains("Deployed Limpet  Scan", "Deployed  Limpet "));
    EXPECT_TRUE(Contains("  ", " "));
    EXPECT_FALSE(Contains("", " "));
}

std::vector<std::string> ReadAll(std::string_view text) {
    CaptureReader reader(text);
    std::vector<std::string> lines;
    while (!reader.Ended()) {
        reader.Next();
        lines.emplace_back(reader.Line());
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(CaptureReader, LineEndsAndTheEndOfTheFile) {
    struct Case {
        std::string text;
        Lines expected;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"last line without end", {"last line without end"}},
        {"a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}},
        {"\x1a" "a\r\n", {}},
        // Servers send CR, a colour reset, then LF: still one line end.
        {"a\r\x1b[0m\nb\r\x1b[0m\n", {"a", "b"}},
        {"\x1b[1;36m    77\x1b[33m           1\x1b[0m\r\n", {"    77           1"}},
        {"\x1b[2J\x1b[Htext\x1b[K", {"text"}},
        // A lone ESC is dropped; a sequence broken off by a line end keeps the line end.
        {"a\x1b" "b\r\n", {"ab"}},
        {"a\x1b[12\r\nb", {"a", "b"}},
        {std::string("n\0l\xff\r\n", 6), {std::string("n\0l\xff", 4)}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.text), c.expected) << testing::PrintToString(c.text);
}

TEST(CaptureReader, KeepsTheFirst255CharactersOfALongLine) {
    std::string text = std::string(10000, 'x') + "\r\n" + std::string(300, 'y') + "\x1b[0m" + "\r\nz";
    Lines lines = ReadAll(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(255, 'x'));
    EXPECT_EQ(lines[1], std::string(255, 'y'));
    EXPECT_EQ(lines[2], "z");
    // Colour codes do not count toward the length.
    std::string coloured;
    for (int i = 0; i < 255; ++i) coloured += "\x1b[1;33mc";
    EXPECT_EQ(ReadAll(coloured), Lines{std::string(255, 'c')});
}

TEST(CaptureReader, ReadingPastTheEndGivesEmptyLines) {
    CaptureReader reader("one\r\n");
    reader.Next();
    EXPECT_EQ(reader.Line(), "one");
    EXPECT_TRUE(reader.Ended());
    reader.Next();
    EXPECT_EQ(reader.Line(), "");
}

// The line rules applied one byte at a time, as the reader's slow path does: the reference for
// the reader, which leaves most lines in place and skips colour codes whole.
Lines ReadByteByByte(std::string_view text) {
    AnsiStripper ansi;
    bool afterCarriageReturn = false;
    std::size_t pos = 0;
    Lines lines;
    const auto ended = [&] {
        for (; pos < text.size(); ++pos) {
            const auto c = static_cast<unsigned char>(text[pos]);
            if (!ansi.Keep(c)) continue;
            if (c == '\n' && afterCarriageReturn) {
                afterCarriageReturn = false;
                continue;
            }
            return c == 26;
        }
        return true;
    };
    while (!ended()) {
        std::string line;
        for (; pos < text.size(); ++pos) {
            const auto c = static_cast<unsigned char>(text[pos]);
            if (!ansi.Keep(c)) continue;
            if (c == 26) break;
            if (c == '\n') {
                if (!afterCarriageReturn) {
                    ++pos;
                    break;
                }
                afterCarriageReturn = false;
                continue;
            }
            afterCarriageReturn = c == '\r';
            if (afterCarriageReturn) {
                ++pos;
                break;
            }
            if (line.size() < CaptureReader::MaxLineLength) line += static_cast<char>(c);
        }
        lines.push_back(line);
    }
    return lines;
}

std::string RandomCapture(std::mt19937& random, std::size_t size) {
    static const std::vector<std::string> pieces = {
        "   7    8", " 2 - 2520 100%", "Command [TL=00:00:00]", "\r\n", "\r\n", "\r", "\n", "\x1b[1;36m", "\x1b[0m",
        "\r\x1b[0m\n", "\x1b", "\x1b[", "[12", ";", "m", "\x1b[12\r", std::string(1, '\0'), "\t", "\xff\xfe",
        std::string(300, 'x'), std::string(250, 'y'), "\x1a"};
    std::string text;
    while (text.size() < size) {
        const std::string& piece = pieces[random() % pieces.size()];
        if (piece == "\x1a" && random() % 20 != 0) continue;   // an early end, now and then
        text += piece;
    }
    return text;
}

// Reads the text as a file; each line must stay the current one through the next test for the end.
Lines ReadFromFile(std::string text) {
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    if (file == nullptr) return {"fmemopen failed"};
    CaptureReader reader(file);
    Lines lines;
    while (!reader.Ended()) {
        reader.Next();
        lines.emplace_back(reader.Line());
        reader.Ended();
        if (reader.Line() != lines.back()) lines.back() += " (changed by the next block)";
    }
    return lines;
}

TEST(CaptureReader, ReadsWhatTheByteByByteRulesRead) {
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = RandomCapture(random, random() % 400);
        ASSERT_EQ(ReadAll(text), ReadByteByByte(text)) << testing::PrintToString(text);
    }
    // From a file, with lines, colour codes and CR LF pairs broken across the blocks it is read in.
    for (int i = 0; i < 4; ++i) {
        std::string text = RandomCapture(random, 600000 + random() % 100000);
        text.erase(std::remove(text.begin(), text.end(), '\x1a'), text.end());
        ASSERT_EQ(ReadFromFile(text), ReadByteByByte(text)) << i;
    }
}

// A line left in place in the block stays the current line when the test for the end reads the
// next block.
TEST(CaptureReader, TheCurrentLineOutlivesTheNextBlock) {
    constexpr std::size_t block = std::size_t{1} << 18;   // the size the reader reads in
    for (std::size_t lineEnd : {block - 1, block - 2, block}) {
        // Lines of a's, one of them ending right at the end of a block; b's after it.
        std::string text(2 * block + 1000, 'b');
        for (std::size_t at = 0; at <= lineEnd; ++at) text[at] = at % 10 == 9 || at == lineEnd ? '\n' : static_cast<char>('a' + at % 10);
        text[block + 500] = '\n';
        text[2 * block + 500] = '\n';
        EXPECT_EQ(ReadFromFile(text), ReadByteByByte(text)) << lineEnd;
    }
}


// The capture's rules written out in two plain steps, without the reader's stripper: the colour
// codes dropped from the whole text first, then the kept bytes cut into lines.
std::string KeptBytes(std::string_view text) {
    std::string kept;
    const auto parameter = [](unsigned char c) { return c >= 0x30 && c <= 0x3F; };
    const auto final = [](unsigned char c) { return c >= 0x40 && c <= 0x7E; };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\x1b') {
            kept += text[i++];
        } else if (i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < text.size() && parameter(static_cast<unsigned char>(text[j]))) ++j;
            if (j < text.size() && final(static_cast<unsigned char>(text[j]))) ++j;
            i = j;   // a byte that broke the code off is read again as it is
        } else {
            ++i;     // a lone ESC
        }
    }
    return kept;
}

Lines PlainLines(std::string_view text) {
    const std::string kept = KeptBytes(text);
    Lines lines;
    std::size_t i = 0;
    bool afterCarriageReturn = false;
    for (;;) {
        if (afterCarriageReturn && i < kept.size() && kept[i] == '\n') ++i;   // the LF of a CR LF
        afterCarriageReturn = false;
        if (i >= kept.size() || kept[i] == '\x1a') return lines;
        std::string line;
        for (; i < kept.size() && kept[i] != '\r' && kept[i] != '\n' && kept[i] != '\x1a'; ++i)
            if (line.size() < 255) line += kept[i];
        lines.push_back(line);
        if (i < kept.size() && kept[i] != '\x1a') afterCarriageReturn = kept[i++] == '\r';
    }
}

// Colour codes of every shape a terminal log holds, broken ones and line ends among them.
std::string RandomColouredCapture(std::mt19937& random, std::size_t size) {
    static const std::vector<std::string> pieces = {
        "   7    8", " 2 - 2520 100%", "Command [TL=00:00:00]", "\r\n", "\r", "\n", "\r\x1b[0m\n", "\x1b[1;36m",
        "\x1b[0m", "\x1b[2~", "\x1b[?25l", "\x1b[?1049h", "\x1b[>0c", "\x1b[=3h", "\x1b[<1;2;3M", "\x1b[12;24H",
        "\x1b[1;2;3;4;5;6;7;8;9;10;11;12m", "\x1b", "\x1b[", "\x1b[1;", "\x1b\x1b[0m", "\x1b[12\r", "\x1b[5\x1b[m",
        "\x1b[3\x7f", "\x1b[0 m", "[0m", "~", "?", ";", std::string(1, '\0'), "\t", "\xff\xfe", std::string(270, 'x'),
        "\x1a"};
    std::string text;
    while (text.size() < size) {
        const std::string& piece = pieces[random() % pieces.size()];
        if (piece == "\x1a" && random() % 20 != 0) continue;   // an early end, now and then
        text += piece;
    }
    return text;
}

// Where two readings part: the first line that differs, with its number.
std::string FirstDifference(const Lines& read, const Lines& expected) {
    for (std::size_t i = 0; i < std::max(read.size(), expected.size()); ++i) {
        const std::string a = i < read.size() ? read[i] : "(none)", b = i < expected.size() ? expected[i] : "(none)";
        if (a != b) return "line " + std::to_string(i) + ": " + testing::PrintToString(a) + " instead of " + testing::PrintToString(b);
    }
    return "none";
}

TEST(CaptureReader, ReadsWhatThePlainRulesRead) {
    std::mt19937 random(22);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = RandomColouredCapture(random, random() % 500);
        ASSERT_EQ(ReadAll(text), PlainLines(text)) << testing::PrintToString(text);
    }
    for (int i = 0; i < 3; ++i) {
        std::string text = RandomColouredCapture(random, 700000 + random() % 100000);
        text.erase(std::remove(text.begin(), text.end(), '\x1a'), text.end());
        const Lines read = ReadFromFile(text), expected = PlainLines(text);
        ASSERT_TRUE(read == expected) << i << ", " << FirstDifference(read, expected);
    }
}

// The lines as the import loop reads them: a line that starts in plain text is read at once, and
// where the reader says the line after one starts in plain text too, it is not asked again. That
// word is checked each time it is given.
Lines ReadAsTheImportDoes(CaptureReader& reader) {
    Lines lines;
    bool plainNext = false;
    for (;;) {
        if (plainNext && !reader.AtPlainText()) lines.emplace_back("(said to start in plain text, but does not)");
        const bool plain = plainNext || reader.AtPlainText();
        if (!plain && reader.Ended()) return lines;
        if (plain) {
            plainNext = reader.NextInPlainText();
        } else {
            reader.Next();
            plainNext = false;
        }
        lines.emplace_back(reader.Line());
    }
}

TEST(CaptureReader, ReadsTheSameLinesWhereTheImportTrustsItsPlainText) {
    std::mt19937 random(2002);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = i % 2 == 0 ? RandomCapture(random, random() % 400) : RandomColouredCapture(random, random() % 500);
        CaptureReader reader(text);
        const Lines read = ReadAsTheImportDoes(reader), expected = i % 2 == 0 ? ReadByteByByte(text) : PlainLines(text);
        ASSERT_TRUE(read == expected) << testing::PrintToString(text) << ", " << FirstDifference(read, expected);
    }
    // From a file, with lines and colour codes cut by the blocks it is read in.
    for (int i = 0; i < 4; ++i) {
        std::string text = i % 2 == 0 ? RandomCapture(random, 600000) : RandomColouredCapture(random, 700000);
        text.erase(std::remove(text.begin(), text.end(), '\x1a'), text.end());
        std::FILE* file = fmemopen(text.data(), text.size(), "r");
        ASSERT_NE(file, nullptr);
        CaptureReader reader(file);
        const Lines read = ReadAsTheImportDoes(reader), expected = i % 2 == 0 ? ReadByteByByte(text) : PlainLines(text);
        ASSERT_TRUE(read == expected) << i << ", " << FirstDifference(read, expected);
    }
}

// A block copied without its colour codes, any way, keeps what the plain rules keep, through
// codes longer than the 64 bytes looked at together; a code the block's end cuts short is copied
// as it is. Past the end lie bytes that would read as a code.
TEST(ColourCodeCopy, KeepsWhatThePlainRulesKeep) {
    std::mt19937 random(64);
    const std::string cutCode = "\x1b[?1;36";
    const std::string longCode = "\x1b[" + std::string(80, '7') + "m";
    for (int i = 0; i < 4000; ++i) {
        std::string text = RandomColouredCapture(random, random() % 700);
        if (random() % 4 == 0) text.insert(random() % (text.size() + 1), longCode);
        text += "end";
        const std::string tail = cutCode.substr(0, random() % cutCode.size());
        const std::string expected = KeptBytes(text) + tail;
        text += tail;
        const std::size_t length = text.size();
        for (int k = 0; k < 16; ++k) text += "\x1b[1;";
        const std::pair<ColourCodeCopy, const char*> ways[] = {
            {ColourCodeCopy::Fastest, "fastest: "}, {ColourCodeCopy::Shuffles, "shuffles: "}, {ColourCodeCopy::CodeByCode, "code by code: "}};
        for (const auto& [way, name] : ways) {
            std::string out(length + 64, '\0');
            const char* copied = CopyWithoutColourCodes(text.data(), text.data() + length, out.data(), way);
            const std::string kept(out.data(), static_cast<std::size_t>(copied - out.data()));
            ASSERT_EQ(kept, expected) << name << testing::PrintToString(text.substr(0, length));
        }
    }
}

// Bytes that make and break colour codes, drawn at random, so that codes of every shape (cut short,
// broken off, lone ESCs, parameters longer than 64 bytes) and runs of plain text cross the edges of the 64 bytes looked
// at together and the end of the block: the faster copies keep exactly what the copy code by code
// keeps, whatever lies past the end.
TEST(ColourCodeCopy, KeepsWhatTheCopyCodeByCodeKeepsOnDenseCodes) {
    const std::string alphabet("\x1b\x1b\x1b[[[0;1?9 m~@Ha\r\n\x7f\xff\0", 22);
    std::mt19937 random(2002);
    for (int i = 0; i < 20000; ++i) {
        const std::size_t length = random() % 300;
        std::string text;
        while (text.size() < length) {
            if (random() % 40 == 0) {
                text += "\x1b[" + std::string(60 + random() % 90, '0' + random() % 10);
            } else if (random() % 40 == 0) {
                text += std::string(60 + random() % 90, 'x');   // whole windows of plain text
            } else {
                text += alphabet[random() % alphabet.size()];
            }
        }
        text.resize(length);
        // Past the end: "[" bytes, which would make an ESC at the end start a code, or more codes.
        for (int k = 0; k < 64; ++k) text += random() % 2 == 0 ? '[' : alphabet[random() % alphabet.size()];
        const char* const end = text.data() + length;
        std::string expected(length + 64, '\0');
        expected.resize(static_cast<std::size_t>(CopyWithoutColourCodes(text.data(), end, expected.data(), ColourCodeCopy::CodeByCode) - expected.data()));
        for (const ColourCodeCopy way : {ColourCodeCopy::Fastest, ColourCodeCopy::Shuffles}) {
            std::string out(length + 64, '\0');
            out.resize(static_cast<std::size_t>(CopyWithoutColourCodes(text.data(), end, out.data(), way) - out.data()));
            ASSERT_EQ(out, expected) << (way == ColourCodeCopy::Fastest ? "fastest: " : "shuffles: ") << testing::PrintToString(text.substr(0, length));
        }
    }
}

// A colour code, a coloured line end or a long line cut by the end of a block, at every place.
TEST(CaptureReader, ReadsAcrossTheBlockEndAtEveryPlace) {
    constexpr std::size_t block = std::size_t{1} << 18;   // the size the reader reads in
    const std::string pieces[] = {"\x1b[1;36m", "\x1b[?1049h", "\x1b[2~", "\r\x1b[0m\n", "\r\n", "\x1b[12\r\n",
                                  "\x1b\x1b[0m", std::string(300, 'y') + "\x1b[0m\r\n"};
    for (const std::string& piece : pieces) {
        for (std::size_t cut = 0; cut <= piece.size() && cut <= 20; ++cut) {
            std::string text;
            while (text.size() < block - 40) text += "   7    8\r\x1b[0m\n";
            text += std::string(block - cut - text.size(), 'a');
            text += piece + "\x1b[1;36m   9\x1b[0;32m   10\r\x1b[0m\n" + piece + "end";
            const Lines read = ReadFromFile(text), expected = PlainLines(text);
            ASSERT_TRUE(read == expected) << testing::PrintToString(piece) << " cut " << cut << ", " << FirstDifference(read, expected);
        }
    }
    // The last line has no line end, and the last block is short: past its end lie the bytes of
    // the block before, text without a line end for as far as a line is read at once.
    for (std::size_t last = 1; last <= 40; ++last) {
        std::string text(block - 1, 'a');
        text += "\n" + std::string(last, '7');
        ASSERT_EQ(ReadFromFile(text), (Lines{std::string(255, 'a'), std::string(last, '7')})) << last;
    }
}

}  // namespace
}  // namespace corvane
