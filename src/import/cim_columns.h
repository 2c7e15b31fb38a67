#pragma once
// The columns of a CIM line as bit masks, bit c - 1 for column c (1..64), and the shapes of its
// layouts' warp and port lines in them (see cim_lines.h for the layouts).

#include <array>
#include <cstddef>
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

// The blanks before the warp fields of the narrow and the wide layout.
inline constexpr uint64_t SeparatorsOf[2] = {FieldEnds(4) << 1 & ColumnRange(1, 5 * MaxWarps),
                                             FieldEnds(5) << 1 & ColumnRange(1, 6 * MaxWarps)};

// The shape of a port line of a layout with its first `products` products whole, as masks: the
// columns that must be blanks, digits, or either, those where a digit may not be followed by a
// blank (inside a number, which ends in its field's last column), the sign columns (a blank or
// "-") and the "%" columns.
struct PortShape {
    uint64_t blank = 0, digit = 0, number = 0, digitNotEnding = 0, sign = 0, percent = 0;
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
        shape.sign |= Column(end + 2);
        shape.percent |= Column(end + 12);
    }
    return shape;
}

inline constexpr PortShape PortShapes[2][ProductCount + 1] = {
    {PortShapeOf(4, 0), PortShapeOf(4, 1), PortShapeOf(4, 2), PortShapeOf(4, 3)},
    {PortShapeOf(5, 0), PortShapeOf(5, 1), PortShapeOf(5, 2), PortShapeOf(5, 3)},
};

// The longest line read on masks of its columns (three 16-byte blocks of them).
constexpr int ShuffledColumns = 48;

// By layout (0 narrow, 1 wide) and a line's length (0..48): the whole warp fields of a warp line
// that long, or -1 where its last field is cut short (left over); and by the column of a narrow
// port line's last "%" (0..64; a wide one's is a column further), its whole products, or 0 where
// no port line ends there. Looked up, not divided out.
inline constexpr auto WarpFieldsByLength = [] {
    std::array<std::array<int8_t, ShuffledColumns + 1>, 2> fields{};
    for (int width = 4; width <= 5; ++width)
        for (int n = 0; n <= ShuffledColumns; ++n) {
            const bool whole = n % (width + 1) == width && n <= width + (width + 1) * MaxWarps;
            fields[static_cast<std::size_t>(width - 4)][static_cast<std::size_t>(n)] = static_cast<int8_t>(whole ? n / (width + 1) : -1);
        }
    return fields;
}();

inline constexpr auto ProductsByLastColumn = [] {
    std::array<int8_t, MaskedColumns + 1> products{};
    for (int k = 1; k <= ProductCount; ++k) products[4 + 12 * k] = static_cast<int8_t>(k);
    return products;
}();

template <typename T>
constexpr auto Alike(T value) {
    std::array<T, 32 / sizeof(T)> all{};
    all.fill(value);
    return all;
}

// The 32-byte constants of the shuffled reading whose lanes are all alike. AlikeLanes is defined
// apart from the reading (in cim_shuffles.cpp), out of the compiler's sight, so that it reads
// them as operands in memory: seen, each would be built from a general register, with three
// instructions for every line.
struct ShuffleConstants {
    alignas(32) std::array<char, 32> digitShift = Alike(char{0x46}), aboveDigits = Alike(char{0x75}),
                                     blank = Alike(' '), lowBits = Alike(char{0x0F});
    alignas(32) std::array<int16_t, 16> tensAndOnes = Alike(int16_t{0x010A});           // bytes 10, 1
    alignas(32) std::array<int32_t, 8> hundredsAndOnes = Alike(int32_t{0x00010064});   // words 100, 1
    // By the number of whole fields (0..6), the word lanes of the warps they give.
    alignas(16) std::array<std::array<int16_t, 8>, MaxWarps + 1> givenWarps = [] {
        std::array<std::array<int16_t, 8>, MaxWarps + 1> given{};
        for (int fields = 0; fields <= MaxWarps; ++fields)
            for (int k = 0; k < fields; ++k) given[static_cast<std::size_t>(fields)][static_cast<std::size_t>(k)] = -1;
        return given;
    }();
};

extern const ShuffleConstants AlikeLanes;

}  // namespace corvane::cim
