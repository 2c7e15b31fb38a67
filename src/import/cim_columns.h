#pragma once
// The columns of a CIM line as bit masks, bit c - 1 for column c (1..64), and the shapes of its
// layouts' warp and port lines in them (see cim_lines.h for the layouts).

#include <cstdint>

#include "core/universe.h"

namespace corvane::cim {

constexpr int MaskedColumns = 64;

// Columns first..last (1 <= first <= last <= 64).
constexpr uint64_t ColumnRange(int first, int last) {
    return (last >= MaskedColumns ? ~uint64_t{0} : (uint64_t{1} << last) - 1) & ~((uint64_t{1} << (first - 1)) - 1);
}

constexpr uint64_t Column(int column) { return uint64_t{1} << (column - 1); }

// The columns where a field of a warp line may end in a digit followed by a blank: the sector's
// last column and each warp field's, at the stride of the layout (width + 1).
constexpr uint64_t FieldEnds(int width) {
    uint64_t ends = 0;
    for (int column = width; column <= MaskedColumns; column += width + 1) ends |= Column(column);
    return ends;
}

inline constexpr uint64_t FieldEndsOf[2] = {FieldEnds(4), FieldEnds(5)};

// The blanks before the warp fields of the narrow layout.
inline constexpr uint64_t NarrowSeparators = FieldEnds(4) << 1 & ColumnRange(1, 5 * MaxWarps);

// The shape of a port line of a layout with its first `products` products whole, as masks: the
// columns that must be blanks, digits, or either, and those where a digit may not be followed by a
// blank (inside a number, which ends in its field's last column). The sign and "%" columns are
// looked at one by one.
struct PortShape {
    uint64_t blank = 0, digit = 0, number = 0, digitNotEnding = 0;
};

constexpr PortShape PortShapeOf(int width, int products) {
    PortShape shape;
    shape.number = ColumnRange(1, width);
    shape.digit = Column(width);
    shape.digitNotEnding = width > 1 ? ColumnRange(1, width - 1) : 0;
    for (int k = 0; k < products; ++k) {
        const int end = width + 12 * k;   // the column before the product's leading blank
        shape.blank |= Column(end + 1) | Column(end + 8);
        shape.number |= ColumnRange(end + 3, end + 7) | ColumnRange(end + 9, end + 11);
        shape.digit |= Column(end + 7) | Column(end + 11);
        shape.digitNotEnding |= ColumnRange(end + 3, end + 6) | ColumnRange(end + 9, end + 10);
    }
    return shape;
}

inline constexpr PortShape PortShapes[2][ProductCount + 1] = {
    {PortShapeOf(4, 0), PortShapeOf(4, 1), PortShapeOf(4, 2), PortShapeOf(4, 3)},
    {PortShapeOf(5, 0), PortShapeOf(5, 1), PortShapeOf(5, 2), PortShapeOf(5, 3)},
};

}  // namespace corvane::cim
