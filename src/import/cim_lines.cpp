#include "import/cim_lines.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

namespace {

// Columns first..last: blanks, then digits that end in the last column or, where the line ends
// inside the field, at the end of the line. A field of blanks alone is allowed too (an empty warp
// slot reads as 0).
bool IsNumberField(std::string_view line, int first, int last) {
    if (static_cast<std::size_t>(first) > line.size()) return false;
    last = std::min(last, static_cast<int>(line.size()));
    int c = first;
    while (c <= last && ColumnChar(line, c) == ' ') ++c;
    while (c <= last && IsDigitAt(line, c)) ++c;
    return c > last;
}

bool IsBlankFrom(std::string_view line, int first) {
    for (int c = first; static_cast<std::size_t>(c) <= line.size(); ++c)
        if (ColumnChar(line, c) != ' ') return false;
    return true;
}

// The sector: blanks, then digits ending in its last column.
bool HasSectorField(std::string_view line, int width) { return IsNumberField(line, 1, width) && IsDigitAt(line, width); }

// Columns 1..64 of a line as bit masks, bit c - 1 for column c; none beyond the line's end.
constexpr int MaskedColumns = 64;

// The columns holding one of the given characters (digits when c is 0). Reads 64 bytes from
// the line's start, whatever its length (at most 64).
uint64_t ColumnsOf(std::string_view line, char c) {
    uint64_t found = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), wanted = _mm_set1_epi8(c);
    for (int i = 0; i < MaskedColumns; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
        const __m128i offset = _mm_sub_epi8(bytes, zero);
        const __m128i hit = c == 0 ? _mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset) : _mm_cmpeq_epi8(bytes, wanted);
        found |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << i;
    }
#else
    for (std::size_t i = 0; i < line.size(); ++i)
        if (c == 0 ? line[i] >= '0' && line[i] <= '9' : line[i] == c) found |= uint64_t{1} << i;
#endif
    return found & (line.size() >= MaskedColumns ? ~uint64_t{0} : (uint64_t{1} << line.size()) - 1);
}

// Columns first..last (1 <= first <= last <= 64).
constexpr uint64_t ColumnRange(int first, int last) {
    return (last >= MaskedColumns ? ~uint64_t{0} : (uint64_t{1} << last) - 1) & ~((uint64_t{1} << (first - 1)) - 1);
}

constexpr bool HasColumn(uint64_t mask, int column) { return column >= 1 && column <= MaskedColumns && (mask >> (column - 1) & 1); }

// The columns where a field of a warp line may end in a digit followed by a blank: the sector's
// last column and each warp field's, at the stride of the layout (width + 1).
constexpr uint64_t FieldEnds(int width) {
    uint64_t ends = 0;
    for (int column = width; column <= MaskedColumns; column += width + 1) ends |= uint64_t{1} << (column - 1);
    return ends;
}

constexpr uint64_t FieldEndsOf[2] = {FieldEnds(4), FieldEnds(5)};

// The number in columns [first, last] of a field known to be blanks, then digits; the field may
// run past the line's end, and reading it may too (it is at most 8 columns).
int16_t DigitsValue(std::string_view line, int first, int last) {
    const int length = std::min(last, static_cast<int>(line.size())) - first + 1;
    const char* p = line.data() + first - 1;
    uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight characters as one number: the field is moved to the top bytes, so what lies after
        // it drops out; a blank's low four bits are 0, like a leading zero's.
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        x <<= 8 * (8 - length);
        x = (x & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
        x = (x & 0x00FF00FF00FF00FF) * 6553601 >> 16;
        value = (x & 0x0000FFFF0000FFFF) * 42949672960001 >> 32;
    } else {
        for (int i = 0; i < length; ++i)
            if (p[i] != ' ') value = value * 10 + static_cast<uint64_t>(p[i] - '0');
    }
    return static_cast<int16_t>(std::min<uint64_t>(value, INT16_MAX));
}

// Stores the warp fields of a warp line, each read by value(first, last column), unless the line
// names no warp. The game never reports a sector without warps: a line naming none has only the
// shape of a warp line, such as a port report's line for a sector without a port ("   5      0").
template <typename FieldValue>
bool StoreWarps(WarpList& warps, std::string_view line, int width, const FieldValue& value) {
    const int stride = width + 1;
    int16_t fields[MaxWarps + 1] = {};
    int read = 0;
    bool namesAWarp = false;
    for (int k = 1; k <= MaxWarps && line.size() > static_cast<std::size_t>(stride * k); ++k) {
        fields[k] = value(stride * k, stride * k + width);
        namesAWarp = namesAWarp || fields[k] != 0;
        read = k;
    }
    if (!namesAWarp) return false;
    for (int k = 1; k <= read; ++k) warps.Warp[k] = fields[k];
    return true;
}

void PortSeen(int sector, const ImportProgress& progress) {
    if (progress) progress(ImportItem::Port(sector));
}

}  // namespace

bool IsCimLine(std::string_view line) {
    int width = CimSectorWidth(line);
    return !line.empty() && IsDigitAt(line, width) && ColumnChar(line, width + 2) != '0';
}

bool IsCimWarpLine(std::string_view line) {
    const int width = CimSectorWidth(line);
    const int stride = width + 1;
    const int secondField = 2 * stride;
    if (!IsCimLine(line) || !IsDigitsOrBlanks(line) ||
        !(ColumnChar(line, secondField) == ' ' || line.size() < static_cast<std::size_t>(secondField)))
        return false;
    // Every warp field whole, right-aligned in its columns; only blanks may follow the last one.
    if (!HasSectorField(line, width)) return false;
    int end = width;
    while (IsNumberField(line, end + 1, end + stride)) end += stride;
    return IsBlankFrom(line, end + 1);
}

bool IsCimPortLine(std::string_view line) {
    const int width = CimSectorWidth(line);
    if (!IsCimLine(line) || ColumnChar(line, width + 12) != '%' || !HasSectorField(line, width)) return false;
    // Per product: a blank, the sign, the amount, a blank, the percent, "%". The line may end
    // after any whole product.
    int end = width;
    for (int k = 1; k <= ProductCount; ++k) {
        const int sign = ColumnChar(line, end + 2);
        const bool whole = ColumnChar(line, end + 1) == ' ' && (sign == ' ' || sign == '-') &&
                           IsNumberField(line, end + 3, end + 7) && IsDigitAt(line, end + 7) &&
                           ColumnChar(line, end + 8) == ' ' && IsNumberField(line, end + 9, end + 11) &&
                           IsDigitAt(line, end + 11) && ColumnChar(line, end + 12) == '%';
        if (!whole) break;
        end += 12;
    }
    return end > width && IsBlankFrom(line, end + 1);
}

bool CimWarpLine(Universe& u, std::string_view line) {
    const int width = CimSectorWidth(line);
    const int sector = ParseNumber(Field(line, 1, width));
    if (!IsStorableSector(u, sector)) return false;
    return StoreWarps(u.WarpTable[sector], line, width,
                      [line](int first, int last) { return ParseNumber(Field(line, first, last)); });
}

bool CimPortLine(Universe& u, std::string_view line, const ImportProgress& progress) {
    const int width = CimSectorWidth(line);
    const int sector = ParseNumber(Field(line, 1, width));
    if (!IsStorableSector(u, sector)) return false;
    PortSeen(sector, progress);

    PortRecord& port = u.PortTable[sector];
    const int shift = width - 4;
    for (int k = 1; k <= ProductCount; ++k) {
        const int sign = 6 + shift + 12 * (k - 1);
        int amount = ParseNumber(Field(line, sign + 1, sign + 5));
        if (ColumnChar(line, sign) == '-') amount = -amount;
        port.Amount[k] = static_cast<int16_t>(amount);
        port.Percent[k] = ParseNumber(Field(line, sign + 7, sign + 9));
    }
    u.SectorStatusTable[sector].EnemyFlag = 0;
    return true;
}

// The tests above, read off bit masks of the line's columns instead of column by column.
CimLineKind ReadCimLine(Universe& u, std::string_view line, const ImportProgress& progress) {
    // Most lines of a capture are not CIM lines, and their first columns tell.
    const int n = static_cast<int>(line.size());
    const int width = CimSectorWidth(line);
    if (!IsDigitAt(line, width) || ColumnChar(line, width + 2) == '0') return CimLineKind::None;
    if (n > MaskedColumns) {
        if (IsCimWarpLine(line) && CimWarpLine(u, line)) return CimLineKind::Warps;
        if (IsCimPortLine(line) && CimPortLine(u, line, progress)) return CimLineKind::Port;
        return CimLineKind::None;
    }
    struct {
        uint64_t digit, blank, dash = 0, percent = 0;
    } m{ColumnsOf(line, 0), ColumnsOf(line, ' ')};
    const uint64_t inLine = ColumnRange(1, n);
    const uint64_t digitThenBlank = m.digit & (m.blank >> 1);
    const int stride = width + 1;

    if ((m.digit | m.blank) == inLine) {
        // A warp line: every digit followed by a blank ends a field, and the second field
        // starts with a blank.
        if (ColumnChar(line, 2 * stride) != ' ' && n >= 2 * stride) return CimLineKind::None;
        if ((digitThenBlank & ~FieldEndsOf[width - 4]) != 0) return CimLineKind::None;
        const int sector = DigitsValue(line, 1, width);
        if (!IsStorableSector(u, sector)) return CimLineKind::None;
        const auto digits = [line](int first, int last) { return DigitsValue(line, first, last); };
        return StoreWarps(u.WarpTable[sector], line, width, digits) ? CimLineKind::Warps : CimLineKind::None;
    }

    if (ColumnChar(line, width + 12) != '%') return CimLineKind::None;
    m.dash = ColumnsOf(line, '-');
    m.percent = ColumnsOf(line, '%');
    // Blanks, then digits ending in the last column.
    const auto numberField = [&](int first, int last) {
        if (last > n) return false;
        const uint64_t field = ColumnRange(first, last);
        return ((m.digit | m.blank) & field) == field && HasColumn(m.digit, last) &&
               (first == last || (digitThenBlank & ColumnRange(first, last - 1)) == 0);
    };
    if (!numberField(1, width)) return CimLineKind::None;
    int end = width;
    int whole = 0;
    for (; whole < ProductCount; ++whole, end += 12) {
        const bool product = HasColumn(m.blank, end + 1) && (HasColumn(m.blank, end + 2) || HasColumn(m.dash, end + 2)) &&
                             numberField(end + 3, end + 7) && HasColumn(m.blank, end + 8) &&
                             numberField(end + 9, end + 11) && HasColumn(m.percent, end + 12);
        if (!product) break;
    }
    if (whole == 0 || (end < n && (m.blank & ColumnRange(end + 1, n)) != ColumnRange(end + 1, n))) return CimLineKind::None;

    const int sector = DigitsValue(line, 1, width);
    if (!IsStorableSector(u, sector)) return CimLineKind::None;
    PortSeen(sector, progress);
    PortRecord& port = u.PortTable[sector];
    for (int k = 1; k <= ProductCount; ++k) {
        const int sign = width + 2 + 12 * (k - 1);
        int16_t amount = 0, percent = 0;
        if (k <= whole) {
            amount = DigitsValue(line, sign + 1, sign + 5);
            if (HasColumn(m.dash, sign)) amount = static_cast<int16_t>(-amount);
            percent = DigitsValue(line, sign + 7, sign + 9);
        }
        port.Amount[k] = amount;
        port.Percent[k] = percent;
    }
    u.SectorStatusTable[sector].EnemyFlag = 0;
    return CimLineKind::Port;
}

}  // namespace corvane
