// The bytes that put a map on a terminal: the layout in the window, the nearest-neighbour scaling,
// kitty's chunks of base64 RGB, and sixel decoded back by libsixel.

#include <gtest/gtest.h>

#include <sixel/sixel.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/picture_encoders.h"

namespace corvane {
namespace {

std::vector<uint8_t> DecodeBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) continue;  // padding
        bits = bits << 6 | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return out;
}

// Every colour in bands and a diagonal, so a misplaced or miscoloured pixel shows.
Surface TestPattern(int width, int height) {
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.PutPixel(x, y, (x / 3 + y / 2) % 16);
    s.SetColour(15);
    s.Line(0, 0, width - 1, height - 1);
    return s;
}

TEST(PictureLayout, FillsTheWindowAtTheSurfacesAspect) {
    struct Case {
        int surfaceHeight;
        TerminalArea area;
        PictureLayout want;
    } cases[] = {
        // 10 x 20 cells: 800 x 480 above the last row; VGA is limited by the height.
        {480, {80, 25, 800, 500}, {640, 480, 10, 20, 64, 24, 9, 1}},
        // EGA in the same window is limited by the width.
        {350, {80, 25, 800, 500}, {800, 437, 10, 20, 80, 22, 1, 1}},
        // A large window: scaled up, not in whole steps.
        {480, {120, 40, 1200, 800}, {1040, 780, 10, 20, 104, 39, 9, 1}},
        // A small one: scaled down.
        {480, {80, 25, 480, 325}, {416, 312, 6, 13, 70, 24, 6, 1}},
        // A terminal that shows no picture wider or higher than 1000 pixels.
        {480, {180, 55, 1800, 1100, 1000, 1000}, {1000, 750, 10, 20, 100, 38, 41, 1}},
        {350, {180, 55, 1800, 1100, 1000, 1000}, {1000, 546, 10, 20, 100, 28, 41, 1}},
        {480, {120, 80, 1200, 1600, 1000, 1000}, {1000, 750, 10, 20, 100, 38, 11, 1}},
        // A terminal that does not tell its pixel size: cells of 8 x 16.
        {480, {80, 25, 0, 0}, {512, 384, 8, 16, 64, 24, 9, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.pixelWidth) + "x" + std::to_string(c.area.pixelHeight));
        PictureLayout got = FitPicture(640, c.surfaceHeight, c.area);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.cellWidth, c.want.cellWidth);
        EXPECT_EQ(got.cellHeight, c.want.cellHeight);
        EXPECT_EQ(got.columns, c.want.columns);
        EXPECT_EQ(got.rows, c.want.rows);
        EXPECT_EQ(got.column, c.want.column);
        EXPECT_EQ(got.row, c.want.row);
        EXPECT_LT(got.row + got.rows - 1, c.area.rows);
    }
}

TEST(PictureScaling, NearestNeighbourUpAndKeepsThinLinesDown) {
    Surface s(4, 2);
    s.PutPixel(0, 0, 1), s.PutPixel(1, 0, 2), s.PutPixel(2, 0, 3), s.PutPixel(3, 0, 4);
    s.PutPixel(0, 1, 5), s.PutPixel(1, 1, 6), s.PutPixel(2, 1, 7), s.PutPixel(3, 1, 8);
    EXPECT_EQ(ScalePicture(s, 8, 4), (std::vector<uint8_t>{1, 1, 2, 2, 3, 3, 4, 4,  //
                                                             1, 1, 2, 2, 3, 3, 4, 4,  //
                                                             5, 5, 6, 6, 7, 7, 8, 8,  //
                                                             5, 5, 6, 6, 7, 7, 8, 8}));
    EXPECT_EQ(ScalePicture(s, 6, 3), (std::vector<uint8_t>{1, 1, 2, 3, 3, 4,  //
                                                             1, 1, 2, 3, 3, 4,  //
                                                             5, 5, 6, 7, 7, 8}));
    EXPECT_EQ(ScalePicture(s, 4, 2), s.Pixels());

    // Shrunk to half, a one-pixel line at an odd position still shows, and black stays black.
    Surface lines(8, 8);
    lines.SetColour(14);
    lines.Line(3, 0, 3, 7);
    lines.SetColour(9);
    lines.Line(0, 5, 7, 5);
    std::vector<uint8_t> half = ScalePicture(lines, 4, 4);
    // Where the lines cross, the first pixel that is not black wins: here the upright line above.
    EXPECT_EQ(half, (std::vector<uint8_t>{0, 14, 0, 0,  //
                                          0, 14, 0, 0,  //
                                          9, 14, 9, 9,  //
                                          0, 14, 0, 0}));
}

TEST(Kitty, Base64OfTheStandardVectors) {
    struct {
        std::string in, out;
    } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const auto& c : cases) EXPECT_EQ(Base64(std::vector<uint8_t>(c.in.begin(), c.in.end())), c.out) << c.in;
}

// The image split back into its chunks: each "ESC _ G keys ; payload ESC \".
struct KittyChunk {
    std::string keys, payload;
};
std::vector<KittyChunk> SplitKitty(const std::string& bytes) {
    std::vector<KittyChunk> chunks;
    std::size_t at = 0;
    while (at < bytes.size()) {
        EXPECT_EQ(bytes.compare(at, 3, "\x1b_G"), 0) << "at " << at;
        std::size_t semi = bytes.find(';', at);
        std::size_t end = bytes.find("\x1b\\", at);
        if (semi == std::string::npos || end == std::string::npos || semi > end) {
            ADD_FAILURE() << "a chunk is not closed at " << at;
            break;
        }
        chunks.push_back({bytes.substr(at + 3, semi - at - 3), bytes.substr(semi + 1, end - semi - 1)});
        at = end + 2;
    }
    return chunks;
}

TEST(Kitty, OneSmallImageIsOneChunkOfRgbPaddedToWholeCells) {
    Surface s(4, 2);
    s.PutPixel(0, 0, 4);   // red
    s.PutPixel(3, 1, 14);  // yellow
    PictureLayout layout{4, 2, 3, 2, 2, 1, 1, 1};  // two cells of 3 x 2: one column of padding
    std::string bytes = EncodeKitty(s, layout);
    std::vector<KittyChunk> chunks = SplitKitty(bytes);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].keys, "a=T,f=24,s=6,v=2,c=2,r=1,q=2,m=0");
    std::vector<uint8_t> rgb = DecodeBase64(chunks[0].payload);
    ASSERT_EQ(rgb.size(), 6u * 2u * 3u);
    EXPECT_EQ(chunks[0].payload.size(), 48u);
    auto pixel = [&](int x, int y) {
        std::size_t at = (static_cast<std::size_t>(y) * 6 + static_cast<std::size_t>(x)) * 3;
        return Rgb{rgb[at], rgb[at + 1], rgb[at + 2]};
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) {
            Rgb want = x < 4 ? Palette16[s.Pixel(x, y)] : Rgb{0, 0, 0};
            Rgb got = pixel(x, y);
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << x << "," << y;
        }
}

TEST(Kitty, LargeImagesAreSentInChunksOfAtMost4096Base64Bytes) {
    struct Case {
        int side;
        std::size_t chunks, lastLength;
    } cases[] = {
        {64, 4, 4096},   // 12288 RGB bytes: exactly four full chunks
        {50, 3, 1808},   // 7500 bytes: 10000 base64 bytes
        {37, 2, 1380},   // 4107 bytes: 5476 base64 bytes
        {640, 400, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Surface s = TestPattern(c.side, c.side);
        PictureLayout layout{c.side, c.side, 1, 1, c.side, c.side, 1, 1};
        std::vector<KittyChunk> chunks = SplitKitty(EncodeKitty(s, layout));
        ASSERT_EQ(chunks.size(), c.chunks);
        std::string side = std::to_string(c.side);
        EXPECT_EQ(chunks.front().keys, "a=T,f=24,s=" + side + ",v=" + side + ",c=" + side + ",r=" + side + ",q=2,m=1");
        std::string payload;
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            if (i > 0) {
                EXPECT_EQ(chunks[i].keys, i + 1 == chunks.size() ? "m=0" : "m=1");
            }
            if (i + 1 < chunks.size()) {
                EXPECT_EQ(chunks[i].payload.size(), 4096u);
            }
            payload += chunks[i].payload;
        }
        EXPECT_EQ(chunks.back().payload.size(), c.lastLength);
        std::vector<uint8_t> rgb = DecodeBase64(payload);
        ASSERT_EQ(rgb.size(), static_cast<std::size_t>(c.side * c.side * 3));
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                const Rgb& want = Palette16[s.Pixel(x, y)];
                std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(c.side) +
                                  static_cast<std::size_t>(x)) * 3;
                ASSERT_TRUE(rgb[at] == want.r && rgb[at + 1] == want.g && rgb[at + 2] == want.b) << x << "," << y;
            }
    }
}

// Decodes sixel with libsixel; the colour of each pixel as it decoded.
struct DecodedSixel {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};
DecodedSixel DecodeSixel(const std::string& bytes) {
    DecodedSixel result;
    std::string copy = bytes;
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int colours = 0;
    SIXELSTATUS status = sixel_decode_raw(reinterpret_cast<unsigned char*>(copy.data()), static_cast<int>(copy.size()),
                                          &pixels, &result.width, &result.height, &palette, &colours, nullptr);
    EXPECT_FALSE(SIXEL_FAILED(status));
    if (SIXEL_FAILED(status)) return result;
    for (int i = 0; i < result.width * result.height; ++i) {
        int index = pixels[i];
        EXPECT_LT(index, colours);
        result.pixels.push_back({palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2]});
    }
    std::free(pixels);
    std::free(palette);
    return result;
}

// Sixel colours are percentages, so a channel comes back within 1% of 255.
bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

TEST(Sixel, DecodesBackToTheSurfacePixelForPixel) {
    struct Case {
        int width, height, shownWidth, shownHeight;
    } cases[] = {{48, 30, 48, 30}, {640, 480, 640, 480}, {640, 350, 800, 437}, {64, 40, 100, 62}, {7, 5, 7, 5}, {3, 1, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " shown " +
                     std::to_string(c.shownWidth) + "x" + std::to_string(c.shownHeight));
        Surface s = TestPattern(c.width, c.height);
        PictureLayout layout{c.shownWidth, c.shownHeight, 10, 20, 0, 0, 1, 1};
        std::string bytes = EncodeSixel(s, layout);
        ASSERT_FALSE(bytes.empty());
        // Seven-bit introducer and terminator, for every terminal.
        EXPECT_TRUE(bytes.starts_with("\x1bP")) << bytes.substr(0, 8);
        EXPECT_TRUE(bytes.ends_with("\x1b\\"));
        DecodedSixel decoded = DecodeSixel(bytes);
        ASSERT_EQ(decoded.width, c.shownWidth);
        // Lower than one band of six rows: filled up with black.
        ASSERT_EQ(decoded.height, std::max(c.shownHeight, 6));
        std::vector<uint8_t> want = ScalePicture(s, c.shownWidth, c.shownHeight);
        want.resize(decoded.pixels.size(), 0);
        int wrong = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            if (!Near(decoded.pixels[i], Palette16[want[i]])) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Sixel, AllBlackAndOneColourPicturesStillDecode) {
    for (int colour : {0, 4, 15}) {
        Surface s(20, 13);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 20; ++x) s.PutPixel(x, y, colour);
        DecodedSixel decoded = DecodeSixel(EncodeSixel(s, {20, 13, 10, 20, 0, 0, 1, 1}));
        ASSERT_EQ(decoded.width, 20);
        ASSERT_EQ(decoded.height, 13);
        for (const Rgb& p : decoded.pixels) ASSERT_TRUE(Near(p, Palette16[static_cast<std::size_t>(colour)])) << colour;
    }
}

}  // namespace
}  // namespace corvane
