#pragma once
// Turn a Surface into the bytes that show it on a terminal: the kitty graphics protocol or sixel.
// Pure functions of the surface and the layout; only the terminal backend writes the bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace corvane {

// The terminal's text area: its size in cells and, where the terminal tells, in pixels.
struct TerminalArea {
    int columns = 80;
    int rows = 25;
    int pixelWidth = 0;   // 0: not known
    int pixelHeight = 0;
    int maxPictureWidth = 0;   // the largest picture the terminal shows, 0: no limit
    int maxPictureHeight = 0;
};

// Where a picture goes and how large it is shown.
struct PictureLayout {
    int width = 0, height = 0;            // the surface scaled to this, in pixels
    int cellWidth = 0, cellHeight = 0;    // pixels of one character cell
    int columns = 0, rows = 0;            // the cells the picture covers
    int column = 1, row = 1;              // its top-left cell, 1-based
};

// As large as the area (and the terminal's largest picture) allows at the surface's own aspect,
// centred across, from the top row. The bottom row stays free, so the cursor below the picture
// never scrolls it away.
PictureLayout FitPicture(int surfaceWidth, int surfaceHeight, const TerminalArea& area);

// The surface at width x height as colour indices, row-major. Each shown pixel takes the pixel
// nearest to it; when shrinking, it takes the first one that is not black in the pixels it stands
// for, so a line one pixel wide does not vanish.
std::vector<uint8_t> ScalePicture(const Surface& surface, int width, int height);

std::string Base64(const std::vector<uint8_t>& bytes);

// Kitty: raw RGB (f=24) of the picture padded with black to whole cells, so the terminal has
// nothing to scale, in chunks of at most 4096 base64 bytes; the first carries the keys, each but
// the last says m=1. q=2: the terminal answers nothing.
std::string EncodeKitty(const Surface& surface, const PictureLayout& layout);
constexpr std::string_view KittyDeleteAll = "\x1b_Ga=d\x1b\\";
constexpr std::size_t KittyChunk = 4096;

// xterm shows no sixel picture larger than this (its default maxGraphicSize) and does not say so.
constexpr int SixelMaxSide = 1000;

// Sixel through libsixel, straight from the colour indices with the 16-colour palette: nothing is
// quantised or dithered. A picture lower than six rows is filled
// up to six with black. Empty if libsixel fails.
std::string EncodeSixel(const Surface& surface, const PictureLayout& layout);

}  // namespace corvane
