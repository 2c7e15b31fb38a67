/*
 * Fits a surface into a terminal's text area and writes it as kitty or sixel escape sequences.
 * FitPicture's layout goes to either encoder, which has ScalePicture produce one colour index per
 * shown pixel and takes the colours from Palette16. The kitty path pads to whole cells, expands to
 * RGB, then cuts the base64 text into chunks; the sixel path hands indices and palette to
 * libsixel, which returns its output through a callback. No state is kept between calls.
 */
#include "platform/picture_encoders.h"

#include <sixel/sixel.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {

namespace {

// A terminal that does not tell its pixel size is taken to have cells of this size.
constexpr int DefaultCellWidth = 8;
constexpr int DefaultCellHeight = 16;

// Rounds up, for a not below 0 and b above 0: 614 pixels in cells of 8 give (614 + 7) / 8 = 77, so
// a partly covered cell counts.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

PictureLayout FitPicture(int surfaceWidth, int surfaceHeight, const TerminalArea& area) {
    PictureLayout layout;
    const int columns = std::max(1, area.columns);
    const int rows = std::max(1, area.rows);
    // A pixel size smaller than the cell count, 0 included, would give cells of width 0, and
    // CeilDiv divides by the cell size further down.
    layout.cellWidth = area.pixelWidth >= columns ? area.pixelWidth / columns : DefaultCellWidth;
    layout.cellHeight = area.pixelHeight >= rows ? area.pixelHeight / rows : DefaultCellHeight;
    int availableWidth = columns * layout.cellWidth;
    int availableHeight = std::max(1, rows - 1) * layout.cellHeight;
    if (area.maxPictureWidth > 0) availableWidth = std::min(availableWidth, area.maxPictureWidth);
    if (area.maxPictureHeight > 0) availableHeight = std::min(availableHeight, area.maxPictureHeight);
    // Integer arithmetic decides which side limits, so the limiting side fills exactly.
    if (static_cast<long>(availableWidth) * surfaceHeight <= static_cast<long>(availableHeight) * surfaceWidth) {
        layout.width = availableWidth;
        layout.height = static_cast<int>(static_cast<long>(availableWidth) * surfaceHeight / surfaceWidth);
    } else {
        // A 320 x 200 surface on 80 x 25 cells of 8 x 16 has 640 x 384 pixels to fill. 640 * 200 =
        // 128000 exceeds 384 * 320 = 122880, so the height limits: 384 high and 384 * 320 / 200 =
        // 614 wide.
        layout.height = availableHeight;
        layout.width = static_cast<int>(static_cast<long>(availableHeight) * surfaceWidth / surfaceHeight);
    }
    // A very long, thin surface can round down to 0 on its short side.
    layout.width = std::max(1, layout.width);
    layout.height = std::max(1, layout.height);
    layout.columns = CeilDiv(layout.width, layout.cellWidth);
    layout.rows = CeilDiv(layout.height, layout.cellHeight);
    // An odd number of spare columns leaves the extra one on the right: 77 of 80 columns start at
    // column 2.
    layout.column = 1 + (columns - layout.columns) / 2;
    layout.row = 1;
    return layout;
}

std::vector<uint8_t> ScalePicture(const Surface& surface, int width, int height) {
    const int sourceWidth = surface.Width();
    const int sourceHeight = surface.Height();
    // The source pixels that each shown column and row stand for: [first, end).
    auto spans = [](int source, int shown) {
        std::vector<std::array<int, 2>> result(static_cast<std::size_t>(shown));
        for (int i = 0; i < shown; ++i) {
            int first = static_cast<int>(static_cast<long>(i) * source / shown);
            int end = static_cast<int>(static_cast<long>(i + 1) * source / shown);
            // Shrinking 5 pixels to 2 gives [0, 2) and [2, 5), without gap or overlap. Enlarging 2
            // to 5 gives first = 0, 0, 0, 1, 1, where end may equal first; raising it to first + 1
            // keeps one pixel in each span.
            result[static_cast<std::size_t>(i)] = {first, std::max(end, first + 1)};
        }
        return result;
    };
    const auto columns = spans(sourceWidth, width);
    const auto rows = spans(sourceHeight, height);
    const std::vector<uint8_t>& pixels = surface.Pixels();
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto [top, bottom] = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = columns[static_cast<std::size_t>(x)];
            uint8_t colour = 0;
            // Index 0 means both black and nothing found yet, so the search ends at the first
            // other index, row by row from the top; a block of zeros stays 0.
            for (int sy = top; sy < bottom && colour == 0; ++sy)
                for (int sx = left; sx < right && colour == 0; ++sx)
                    colour = pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(sourceWidth) +
                                    static_cast<std::size_t>(sx)];
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = colour;
        }
    }
    return out;
}

std::string Base64(const std::vector<uint8_t>& bytes) {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16 | static_cast<uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    // One byte left over fills two letters and two fill three, the missing low bits being zero;
    // '=' completes the group of four. The byte 'M' alone gives "TQ==", and "Ma" gives "TWE=".
    if (i + 1 == bytes.size()) {
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16 | static_cast<uint32_t>(bytes[i + 1]) << 8;
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string EncodeKitty(const Surface& surface, const PictureLayout& layout) {
    // The image covers whole cells, so 77 columns of 8 are 616 pixels for a picture 614 wide; the
    // last two stay at the zeros that rgb starts with.
    const int imageWidth = layout.columns * layout.cellWidth;
    const int imageHeight = layout.rows * layout.cellHeight;
    const std::vector<uint8_t> picture = ScalePicture(surface, layout.width, layout.height);
    std::vector<uint8_t> rgb(static_cast<std::size_t>(imageWidth) * static_cast<std::size_t>(imageHeight) * 3, 0);
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const Rgb& c = Palette16[picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width) +
                                              static_cast<std::size_t>(x)] & 15];
            std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(imageWidth) +
                              static_cast<std::size_t>(x)) * 3;
            rgb[at] = c.r;
            rgb[at + 1] = c.g;
            rgb[at + 2] = c.b;
        }
    }
    const std::string data = Base64(rgb);
    std::string out;
    out.reserve(data.size() + data.size() / KittyChunk * 16 + 64);
    std::size_t at = 0;
    do {
        // KittyChunk is a multiple of 4, so a cut never splits a base64 group. 10000 letters go
        // out as 4096, 4096 and 1808, with m=1, m=1 and m=0.
        const std::size_t length = std::min(KittyChunk, data.size() - at);
        const bool last = at + length >= data.size();
        out += "\x1b_G";
        if (at == 0)
            out += "a=T,f=24,s=" + std::to_string(imageWidth) + ",v=" + std::to_string(imageHeight) +
                   ",c=" + std::to_string(layout.columns) + ",r=" + std::to_string(layout.rows) + ",q=2,";
        out += last ? "m=0;" : "m=1;";
        out.append(data, at, length);
        out += "\x1b\\";
        at += length;
    } while (at < data.size());
    return out;
}

namespace {

int AppendSixel(char* data, int size, void* priv) {
    // libsixel passes its output in pieces; priv is the string given to sixel_output_new.
    static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
    return size;
}

}  // namespace

std::string EncodeSixel(const Surface& surface, const PictureLayout& layout) {
    std::vector<uint8_t> picture = ScalePicture(surface, layout.width, layout.height);
    // libsixel starts a picture lower than one band of six rows a band too low; black rows fill it.
    const int height = std::max(layout.height, 6);
    // Pixels are stored row by row, so zeros added at the end become black rows below the picture.
    picture.resize(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(height), 0);
    std::array<unsigned char, 16 * 3> palette{};
    for (std::size_t i = 0; i < Palette16.size(); ++i) {
        palette[i * 3] = Palette16[i].r;
        palette[i * 3 + 1] = Palette16[i].g;
        palette[i * 3 + 2] = Palette16[i].b;
    }
    // The output object keeps a pointer to this string, so it must live until the encoding is
    // done.
    std::string out;
    sixel_dither_t* dither = nullptr;
    sixel_output_t* output = nullptr;
    if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) return {};
    sixel_dither_set_palette(dither, palette.data());
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
    if (SIXEL_FAILED(sixel_output_new(&output, AppendSixel, &out, nullptr))) {
        sixel_dither_unref(dither);
        return {};
    }
    // 7-bit controls: every terminal reads ESC P and ESC \, not all the 8-bit forms.
    sixel_output_set_8bit_availability(output, 0);
    SIXELSTATUS status = sixel_encode(picture.data(), layout.width, height, 8, dither, output);
    // Both objects are released before the status is tested, so a failed encoding releases them
    // too; whatever it had already appended is dropped.
    sixel_output_unref(output);
    sixel_dither_unref(dither);
    if (SIXEL_FAILED(status)) return {};
    return out;
}

}  // namespace corvane
