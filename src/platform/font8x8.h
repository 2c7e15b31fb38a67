#pragma once
// The 8x8 bitmap font of the maps' text, embedded so the maps need no font file.

#include <array>
#include <cstdint>

namespace corvane {

constexpr int FontCellSize = 8;

// Glyphs of code points 0-127: eight rows, top row first; bit 0 of a row is its leftmost pixel.
extern const std::array<std::array<uint8_t, 8>, 128> Font8x8;

}  // namespace corvane
