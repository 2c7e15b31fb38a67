#include "import/cim_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "import/cim_columns.h"
#include "import/cim_shuffles.h"

namespace corvane {

using namespace cim;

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


struct ColumnMasks {
    uint64_t digit = 0, blank = 0;
};

// The digits and blanks among the line's columns, read 16 bytes at a time as far as the line goes
// (it may end anywhere in the last block: the bytes past it are readable, and dropped).
ColumnMasks DigitsAndBlanks(std::string_view line) {
    ColumnMasks m;
    const int n = static_cast<int>(line.size());
#if defined(__SSE2__)
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), blank = _mm_set1_epi8(' ');
    // Three blocks whatever the length, a fourth for the rare line past 48 columns: a count of
    // blocks that follows the length would be mispredicted line after line.
    const int blocks = n > 48 ? 4 : 3;
    for (int i = 0; i < 16 * blocks; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
        const __m128i offset = _mm_sub_epi8(bytes, zero);
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset);
        m.digit |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(digit))) << i;
        m.blank |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blank)))) << i;
    }
#else
    for (int i = 0; i < n; ++i) {
        m.digit |= static_cast<uint64_t>(line[i] >= '0' && line[i] <= '9') << i;
        m.blank |= static_cast<uint64_t>(line[i] == ' ') << i;
    }
#endif
    const uint64_t inLine = n >= MaskedColumns ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    m.digit &= inLine;
    m.blank &= inLine;
    return m;
}

#if defined(CORVANE_CIM_SHUFFLES)
const bool shuffles = HasCimShuffles();
#endif

// The number of up to eight characters, blanks then digits, at the top of x as it was read from
// memory (its first character in the lowest byte), below it only zero bytes. A blank's low four
// bits are 0, like a leading zero's, so the eight characters are converted as one number.
uint64_t NumberOfTopDigits(uint64_t x) {
    x = (x & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
    x = (x & 0x00FF00FF00FF00FF) * 6553601 >> 16;
    return (x & 0x0000FFFF0000FFFF) * 42949672960001 >> 32;
}

int16_t ValueOfTopDigits(uint64_t x) { return static_cast<int16_t>(std::min<uint64_t>(NumberOfTopDigits(x), INT16_MAX)); }

// A port's amount from the five columns of its size, the eight bytes from p readable. A buying
// port may hold a size of 32768, which a selling one cannot: the size is negated before it is
// clamped. negative is 0 or -1; the sign is taken without a branch.
int16_t AmountOfDigits(const char* p, int negative) {
    uint64_t size = 0;
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        size = NumberOfTopDigits(x << 24);
    } else {
        for (int i = 0; i < 5; ++i)
            if (p[i] != ' ') size = size * 10 + static_cast<uint64_t>(p[i] - '0');
    }
    const int clamped = static_cast<int>(std::min<uint64_t>(size, static_cast<uint64_t>(INT16_MAX - negative)));
    return static_cast<int16_t>((clamped ^ negative) - negative);
}

int16_t ValueOfDigits(const char* p, int length) {
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        return ValueOfTopDigits(x << 8 * (8 - length));
    } else {
        int value = 0;
        for (int i = 0; i < length; ++i)
            if (p[i] != ' ') value = std::min(value * 10 + (p[i] - '0'), int{INT16_MAX});
        return static_cast<int16_t>(value);
    }
}

// The number in the Length columns from p, blanks then digits; the eight bytes from p are readable.
template <int Length>
int16_t FieldValue(const char* p) {
    static_assert(Length >= 1 && Length <= 8);
    return ValueOfDigits(p, Length);
}

// Stores the warp fields of a warp line, each read by value(first, last column), unless the line
// names no warp. The game never reports a sector without warps: a line naming none has only the
// shape of a warp line, such as a port report's line for a sector without a port ("   5      0").
//
// A warp beyond the universe is another game's: it is noted and kept as none. The line of a sector
// beyond the universe stores nothing, but the sectors it names are noted too.
template <typename FieldValue>
bool StoreWarps(Universe& u, int sector, std::string_view line, int width, const FieldValue& value,
                SectorsOutside* outside) {
    const bool storable = IsStorableSector(u, sector, outside);
    if (!storable && (sector < 1 || outside == nullptr)) return false;
    // Every field is read, and only those the line has are kept: a branch on the number of fields
    // would be mispredicted line after line. value() must take a field past the line's end.
    const int n = static_cast<int>(line.size());
    const int stride = width + 1;
    // The slots past the line's fields keep their values.
    auto fields = storable ? u.WarpTable[sector].Warp.items : decltype(u.WarpTable[1].Warp.items){};
    int named = 0;
    for (int k = 1; k <= MaxWarps; ++k) {
        int16_t field = value(stride * k, stride * k + width);
        const bool given = n > stride * k;
        if (given && field > u.SectorCount) {
            if (outside != nullptr) outside->Note(field);
            field = 0;
        }
        fields[static_cast<std::size_t>(k - 1)] = given ? field : fields[static_cast<std::size_t>(k - 1)];
        named |= given ? field : 0;
    }
    if (named == 0 || !storable) return false;
    u.WarpTable[sector].Warp.items = fields;
    return true;
}

// A buying port's amount from the digits of its size, as AmountOfDigits gives it.
int16_t BuyingAmount(std::string_view digits) {
    int size = 0;
    for (char c : digits)
        if (c >= '0' && c <= '9') size = std::min(size * 10 + (c - '0'), 99999);
    return static_cast<int16_t>(std::max(-size, int{INT16_MIN}));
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

bool CimWarpLine(Universe& u, std::string_view line, SectorsOutside* outside) {
    const int width = CimSectorWidth(line);
    const int sector = ParseNumber(Field(line, 1, width));
    return StoreWarps(u, sector, line, width,
                      [line](int first, int last) { return ParseNumber(Field(line, first, last)); }, outside);
}

bool CimPortLine(Universe& u, std::string_view line, const ImportProgress& progress, SectorsOutside* outside) {
    const int width = CimSectorWidth(line);
    const int sector = ParseNumber(Field(line, 1, width));
    if (!IsStorableSector(u, sector, outside)) return false;
    PortSeen(sector, progress);

    PortRecord& port = u.PortTable[sector];
    const int shift = width - 4;
    for (int k = 1; k <= ProductCount; ++k) {
        const int sign = 6 + shift + 12 * (k - 1);
        const std::string_view size = Field(line, sign + 1, sign + 5);
        port.Amount[k] = ColumnChar(line, sign) == '-' ? BuyingAmount(size) : ParseNumber(size);
        port.Percent[k] = ParseNumber(Field(line, sign + 7, sign + 9));
    }
    u.SectorStatusTable[sector].EnemyFlag = 0;
    return true;
}

namespace {

CimLineKind ReadCimLineField(Universe& u, std::string_view line, int width, const ImportProgress& progress,
                             SectorsOutside* outside);

}  // namespace

CimLineKind ReadCimLine(Universe& u, std::string_view line, const ImportProgress& progress, SectorsOutside* outside,
                        CimConversion conversion) {
#if defined(CORVANE_CIM_SHUFFLES)
    if (conversion != CimConversion::FieldByField && shuffles) {
        const ShuffledLine read = conversion == CimConversion::Fastest ? ReadShuffledLine(u, line, progress, outside)
                                                                         : ReadShuffledLineSsse3(u, line, progress, outside);
        if (read != ShuffledLine::LeftOver) return static_cast<CimLineKind>(read);
    }
#else
    (void)conversion;
#endif
    // Most lines of a capture are not CIM lines, and their first columns tell.
    const int width = CimSectorWidth(line);
    if (!IsDigitAt(line, width) || ColumnChar(line, width + 2) == '0') return CimLineKind::None;
    return ReadCimLineField(u, line, width, progress, outside);
}

namespace {

// The tests above, read off bit masks of the line's digits and blanks instead of column by column;
// the numbers field by field. Kept apart from ReadCimLine, which most lines leave at once.
__attribute__((noinline)) CimLineKind ReadCimLineField(Universe& u, std::string_view line, int width, const ImportProgress& progress,
                             SectorsOutside* outside) {
    const int n = static_cast<int>(line.size());
    if (n > MaskedColumns) {
        if (IsCimWarpLine(line) && CimWarpLine(u, line, outside)) return CimLineKind::Warps;
        if (IsCimPortLine(line) && CimPortLine(u, line, progress, outside)) return CimLineKind::Port;
        return CimLineKind::None;
    }
    const ColumnMasks m = DigitsAndBlanks(line);
    const uint64_t digitThenBlank = m.digit & (m.blank >> 1);
    const uint64_t inLine = ColumnRange(1, n);
    const int stride = width + 1;

    if ((m.digit | m.blank) == inLine) {
        // A warp line: every digit followed by a blank ends a field, and the second field
        // starts with a blank.
        if (n >= 2 * stride && !(m.blank & Column(2 * stride))) return CimLineKind::None;
        if ((digitThenBlank & ~FieldEndsOf[width - 4]) != 0) return CimLineKind::None;
        const int sector = width == 4 ? FieldValue<4>(line.data()) : FieldValue<5>(line.data());
        // A field cut short by the line's end ends there; one past it is read and not kept.
        const auto digits = [line, width](int first, int last) {
            const int length = std::clamp(std::min(last, static_cast<int>(line.size())) - first + 1, 1, width + 1);
            return ValueOfDigits(line.data() + first - 1, length);
        };
        return StoreWarps(u, sector, line, width, digits, outside) ? CimLineKind::Warps : CimLineKind::None;
    }

    // A port line ends in the "%" of its last whole product: only blanks follow it.
    const uint64_t text = inLine & ~m.blank;
    const int last = MaskedColumns - std::countl_zero(text);
    const int products = (last - width) / 12;
    if (products < 1 || products > ProductCount || last != width + 12 * products) return CimLineKind::None;
    const PortShape& shape = PortShapes[width - 4][products];
    if ((m.blank & shape.blank) != shape.blank || (m.digit & shape.digit) != shape.digit ||
        ((m.digit | m.blank) & shape.number) != shape.number || (digitThenBlank & shape.digitNotEnding) != 0)
        return CimLineKind::None;
    // Without a branch per product: the signs change from product to product at random.
    bool marked = true;
    for (int k = 0; k < products; ++k) {
        const char sign = line[width + 1 + 12 * k];
        marked &= ((sign == ' ') | (sign == '-')) & (line[width + 11 + 12 * k] == '%');
    }
    if (!marked) return CimLineKind::None;

    const int sector = width == 4 ? FieldValue<4>(line.data()) : FieldValue<5>(line.data());
    if (!IsStorableSector(u, sector, outside)) return CimLineKind::None;
    PortSeen(sector, progress);
    PortRecord& port = u.PortTable[sector];
    for (int k = 1; k <= ProductCount; ++k) {
        const int sign = width + 2 + 12 * (k - 1);
        int16_t amount = 0, percent = 0;
        if (k <= products) {
            // The sign taken without a branch: it changes from product to product at random.
            const int negative = -static_cast<int>(line[sign - 1] == '-');
            amount = AmountOfDigits(line.data() + sign, negative);
            percent = FieldValue<3>(line.data() + sign + 6);
        }
        port.Amount[k] = amount;
        port.Percent[k] = percent;
    }
    u.SectorStatusTable[sector].EnemyFlag = 0;
    return CimLineKind::Port;
}

}  // namespace

}  // namespace corvane
