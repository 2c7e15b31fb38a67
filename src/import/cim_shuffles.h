#pragma once
// CIM lines of the narrow layout (the sector in columns 1-4) read with byte shuffles (SSSE3): their
// fields lie at fixed columns, so the digits of all of them are gathered into the lanes of a
// register and multiplied out at once, and the warps are checked and stored lane by lane together,
// instead of field after field. Where the processor has no such shuffles, the field by field
// reading of cim_lines.cpp stores the same.
//
// The caller has checked the line's shape: every field blanks then digits, ending in its last
// column, a blank before each. The line is followed by readable bytes up to 48 past its start.

#include "import/capture_text.h"

namespace corvane {

// How a line's numbers are converted: the fastest way this processor has, or field by field,
// which every processor runs. Both store the same.
enum class CimConversion { Fastest, FieldByField };

// True when this processor has the shuffles (an x86-64 processor with SSSE3).
bool HasCimShuffles();

#if defined(__x86_64__)
#define CORVANE_CIM_SHUFFLES 1

// A warp line of the given number of whole fields (1..6), stored as the field by field reading
// stores it (see CimWarpLine); false when nothing was stored.
bool StoreShuffledWarpLine(Universe& u, const char* line, int fields, SectorsOutside* outside);

// A port line of the given number of whole products (1..3), stored as the field by field reading
// stores it (see CimPortLine); false when the sector lies outside the universe.
bool StoreShuffledPortLine(Universe& u, const char* line, int products, const ImportProgress& progress,
                           SectorsOutside* outside);
#endif

}  // namespace corvane
