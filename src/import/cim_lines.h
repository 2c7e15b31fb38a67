#pragma once
// Lines of the game's computer interrogation mode (CIM): the warp report and the port report.
//
// The game right-aligns the sector in as many columns as the universe's sector count has digits:
// 4 for every game the tables can hold, 5 in games of 10 000 sectors or more. A line whose column
// 5 is a digit is in that wide layout (in the narrow one column 5 is always blank), and every
// column after the sector moves one to the right:
//
//   narrow: sector 1-4, warps in 5-9, 10-14, ... 30-34; per product a sign in 6, 18, 30, the
//           amount in 7-11, 19-23, 31-35, the percent in 13-15, 25-27, 37-39 and "%" in 16.
//   wide:   sector 1-5, warps in 6-11, 12-17, ... 36-41; sign in 7, 19, 31, amount in 8-12,
//           20-24, 32-36, percent in 14-16, 26-28, 38-40 and "%" in 17.
//
// The amount starts right after the sign column: the game prints a five-digit amount there
// ("-65530"), so reading it from the next column would lose its first digit.

#include <string_view>

#include "core/universe.h"
#include "import/capture_text.h"

namespace corvane {

// Columns of the sector number: 4, or 5 for the wide layout.
inline int CimSectorWidth(std::string_view line) { return IsDigitAt(line, 5) ? 5 : 4; }

// A line of either CIM report: not empty, the sector's last column a digit, and the column after
// the following blank not "0".
bool IsCimLine(std::string_view line);
// A CIM line of digits and blanks only whose second warp field starts with a blank (or is absent),
// and whose every field has its layout's shape: blanks, then digits ending in the field's last
// column (or at the end of the line), or blanks alone; only blanks after the last field.
bool IsCimWarpLine(std::string_view line);
// A CIM line with "%" after the first product's percent, made of whole products of its layout
// (blank, sign "-" or blank, amount, blank, percent, "%"), one to three, then only blanks.
bool IsCimPortLine(std::string_view line);

enum class CimLineKind { None, Warps, Port };

// How a line's numbers are converted: the fastest way this processor has (32-byte shuffles where
// it has AVX2), with 16-byte shuffles (where it has SSSE3), or field by field, which every
// processor runs. A way the processor lacks falls back to the next. All store the same.
enum class CimConversion { Fastest, Shuffles, FieldByField };

// Does what the two tests and parsers below do, in this order, and tells which stored the line:
// a warp line goes to CimWarpLine, a port line to CimPortLine, any other line is passed over. The
// line must be followed by readable bytes up to 64 past its first character, as a CaptureReader
// line is, so that it can be looked at 16 bytes at a time.
// Sectors beyond the universe, the line's own or its warps', are noted in outside when given.
// The numbers of a line are converted as conversion says (the same either way).
CimLineKind ReadCimLine(Universe& u, std::string_view line, const ImportProgress& progress,
                        SectorsOutside* outside = nullptr, CimConversion conversion = CimConversion::Fastest);

// Stores the warps the line gives; slots beyond the fields it has keep their values. A warp to a
// sector beyond the universe is stored as 0. A line whose fields are all 0, blank or beyond the
// universe names no warp and changes nothing. False when nothing was stored (that, or a sector
// outside the universe).
bool CimWarpLine(Universe& u, std::string_view line, SectorsOutside* outside = nullptr);
// Stores the amounts and percents of the three products and marks the port as seen (EnemyFlag 0).
// False when the sector lies outside the universe and nothing was stored.
bool CimPortLine(Universe& u, std::string_view line, const ImportProgress& progress, SectorsOutside* outside = nullptr);

}  // namespace corvane
