#pragma once
// CIM lines of the wide layout (the sector in columns 1-5, the layout of games of 10 000 sectors
// or more; see cim_lines.h) read with 16-byte shuffles (SSSE3), as cim_shuffles.h reads the
// narrow ones: the shape on masks of the line's columns, then the five-digit numbers of all its
// fields converted together, each as its first digit and its last four. (The AVX2 reading of
// cim_shuffles_avx2.cpp reads both layouts itself.)

#include <string_view>

#include "import/cim_shuffles.h"

namespace corvane {

#if defined(CORVANE_CIM_SHUFFLES)

// Reads a line of at most 48 columns whose column 5 is a digit as ReadCimLine reads it, or leaves
// it over (a warp line with a field cut short, blanks after its last field, or a digit in a column
// between its fields). The line must be followed by readable bytes up to 64 past its first
// character. Only where HasCimShuffles().
ShuffledLine ReadWideShuffledLineSsse3(Universe& u, std::string_view line, const ImportProgress& progress, SectorsOutside* outside);

#endif

}  // namespace corvane
