#pragma once
// CIM lines of the narrow layout (the sector in columns 1-4) read with byte shuffles (SSSE3): the
// line's shape is tested on bit masks of its columns made at once, and as its fields lie at fixed
// columns, the digits of all of them are gathered into the lanes of a register and multiplied out
// together, the warps checked and stored lane by lane, instead of field after field. Where the
// processor has AVX2 as well, a 32-byte register holds what takes two or three 16-byte ones. Both
// layouts are read so (the 16-byte reading of the wide one is in cim_wide_shuffles.h). Where the
// processor has no such shuffles, the field by field reading of cim_lines.cpp reads every line.

#include <string_view>

#include "import/capture_text.h"
#include "import/cim_lines.h"

namespace corvane {

// True when this processor has the shuffles (an x86-64 processor with SSSE3).
bool HasCimShuffles();
// True when it has them 32 bytes wide as well (AVX2, with BMI1, BMI2 and LZCNT).
bool HasWideCimShuffles();

#if defined(__x86_64__)
#define CORVANE_CIM_SHUFFLES 1

// What a line was read as: what ReadCimLine tells (the same values), or left to the field by
// field reading, with nothing stored. A plain value, returned in a register.
enum class ShuffledLine { None, Warps, Port, LeftOver };
static_assert(static_cast<int>(ShuffledLine::Port) == static_cast<int>(CimLineKind::Port));

// Reads a line of at most 48 columns as ReadCimLine reads it. A longer line, or a warp line whose
// fields are not all whole, is left over. The line must be followed by readable bytes up to 64
// past its first character. The Ssse3 reading only where HasCimShuffles(), the Avx2 one only where
// HasWideCimShuffles().
ShuffledLine ReadShuffledLineSsse3(Universe& u, std::string_view line, const ImportProgress& progress, SectorsOutside* outside);
ShuffledLine ReadShuffledLineAvx2(Universe& u, std::string_view line, const ImportProgress& progress, SectorsOutside* outside);

// The faster of the two this processor has, chosen once at start; null without SSSE3.
using ShuffledReading = ShuffledLine (*)(Universe&, std::string_view, const ImportProgress&, SectorsOutside*);
extern const ShuffledReading FastestShuffledReading;

// Only where HasCimShuffles(): the line read the fastest way, through one call.
inline ShuffledLine ReadShuffledLine(Universe& u, std::string_view line, const ImportProgress& progress, SectorsOutside* outside) {
    return FastestShuffledReading(u, line, progress, outside);
}
#endif

}  // namespace corvane
