#pragma once
// A map Surface as a PNG image: 4-bit indexed, its palette the 16 colours of the surface, so the
// file holds exactly the surface's pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "core/status.h"
#include "platform/surface.h"

namespace corvane {

// The whole PNG file; empty only if libpng itself fails.
std::vector<uint8_t> EncodePng(const Surface& surface);

// Encodes and writes the file through a temporary beside it, so a failure leaves no half file.
Status WritePng(const Surface& surface, const std::string& path);

}  // namespace corvane
