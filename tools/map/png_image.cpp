/*
 * Packs a surface's pixels two to a byte, has libpng encode them as a 16-colour palette image into
 * a vector in memory, and writes that vector to disk in one step. Failure of the encoder travels
 * as an empty vector, which WritePng turns into an I/O error before the target path is touched.
 */
#include "map/png_image.h"

#include <png.h>

#include "platform/files.h"

namespace corvane {

namespace {

// libpng calls this many times, with a piece of the output each time; the io pointer is the vector
// given to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but passing null instead would select libpng's default flush,
// which takes the io pointer for a FILE*.
void NoFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const Surface& surface) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return out;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    // Two pixels a byte, the left one in the high half, as PNG packs 4-bit rows.
    const int width = surface.Width(), height = surface.Height();
    // Rounded up, so an odd width keeps its last pixel: 5 pixels take 3 bytes, 640 take 320.
    const std::size_t rowBytes = static_cast<std::size_t>(width + 1) / 2;
    std::vector<uint8_t> rows(rowBytes * static_cast<std::size_t>(height), 0);
    std::vector<png_bytep> rowPointers(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rows.data() + rowBytes * static_cast<std::size_t>(y);
        rowPointers[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < width; ++x) {
            const uint8_t p = surface.Pixel(x, y);
            // The OR relies on the zeroed buffer and on pixel values of 0..15: colours 10 and 3
            // side by side give 0xA0, then 0xA3. A larger value at an odd x would spill into its
            // left neighbour.
            row[static_cast<std::size_t>(x / 2)] |= static_cast<uint8_t>(x % 2 == 0 ? p << 4 : p);
        }
    }
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = png_color{Palette16[static_cast<std::size_t>(i)].r, Palette16[static_cast<std::size_t>(i)].g,
                               Palette16[static_cast<std::size_t>(i)].b};
    }
    // libpng reports its errors by a long jump back here.
    if (setjmp(png_jmpbuf(png))) {
        // By now out may hold part of a file, so a fresh empty vector is returned; WritePng would
        // take anything else for success.
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Status WritePng(const Surface& surface, const std::string& path) {
    std::vector<uint8_t> bytes = EncodePng(surface);
    if (bytes.empty()) return Status::IoError("Could not encode the picture of " + path + ".");
    return WriteFileAtomically(path, bytes);
}

}  // namespace corvane
