#pragma once
// What the 16-byte (SSSE3) shuffled readings of both CIM layouts share: the digit lanes, the
// column masks, and the store of a line's warps or of a port's amounts and percents once they are
// in lanes. Only for code built for SSSE3 where the processor has it.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "import/cim_columns.h"
#include "import/cim_shuffles.h"

#if defined(CORVANE_CIM_SHUFFLES)
#include <tmmintrin.h>

namespace corvane::cim {

inline constexpr char Z = -1;   // a shuffle lane that takes no byte: zero

// Lanes of digits (the low four bits of each byte: a blank's are 0, as a leading zero's) to
// numbers: pairs of bytes first, then pairs of those, so each four-byte lane holds the number of
// its four digits, the first digit lowest in memory.
__attribute__((target("ssse3"))) inline __m128i FourDigitLanes(__m128i bytes) {
    const __m128i digits = _mm_and_si128(bytes, _mm_set1_epi8(0x0F));
    const __m128i pairs = _mm_maddubs_epi16(digits, _mm_set1_epi16(0x010A));   // 10 * first + second
    return _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));                 // 100 * first + second
}

inline __m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The bytes a comparison hit, as bits from shift on.
inline uint64_t Bits(__m128i hit, int shift) { return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << shift; }

// The columns of a line of n columns (at most 48) that are digits and blanks, and of its 48
// columns those that are "-" and "%", bit c - 1 for column c. A digit moved up by 0x46 is the
// only byte that lands in 0x76..0x7F, above 0x75 as a signed byte.
struct LineColumns {
    uint64_t digit = 0, blank = 0;
};

struct MarkColumns {
    uint64_t minus = 0, percent = 0;
};

// The third 16 columns only for a line that reaches them: a listing's lines come in runs of alike
// lengths, so the branch is foreseen.
__attribute__((target("ssse3"))) inline LineColumns DigitsAndBlanks(const char* p, int n) {
    LineColumns columns;
    for (int i = 0; i < (n > 32 ? 48 : 32); i += 16) {
        const __m128i bytes = Load(p + i);
        columns.digit |= Bits(_mm_cmpgt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(0x46)), _mm_set1_epi8(0x75)), i);
        columns.blank |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), i);
    }
    const uint64_t inLine = (uint64_t{1} << n) - 1;
    columns.digit &= inLine;
    columns.blank &= inLine;
    return columns;
}

__attribute__((target("ssse3"))) inline MarkColumns MinusAndPercent(const char* p) {
    MarkColumns columns;
    for (int i = 0; i < 48; i += 16) {
        const __m128i bytes = Load(p + i);
        columns.minus |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')), i);
        columns.percent |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%')), i);
    }
    return columns;
}

// Whether a port line's columns have the shape of its layout with its number of whole products:
// blanks, digits, numbers, signs and "%" where they belong.
inline bool FitsPortShape(const PortShape& shape, LineColumns columns, MarkColumns marks) {
    const auto [digit, blank] = columns;
    return (blank & shape.blank) == shape.blank && (digit & shape.digit) == shape.digit &&
           ((digit | blank) & shape.number) == shape.number && (digit & blank >> 1 & shape.digitNotEnding) == 0 &&
           ((blank | marks.minus) & shape.sign) == shape.sign && (marks.percent & shape.percent) == shape.percent;
}

template <int Lane>
int Lane32(__m128i x) {
    return _mm_cvtsi128_si32(_mm_srli_si128(x, 4 * Lane));
}

// A buying port may hold a size of 32768, which a selling one cannot: the size is negated after
// it is clamped. The sign is taken without a branch: it changes from product to product at random.
inline void StoreProduct(PortRecord& port, int k, bool given, char sign, int size, int percent) {
    const int negative = -static_cast<int>(sign == '-');
    const int clamped = std::min(size, INT16_MAX - negative);
    port.Amount[k] = given ? static_cast<int16_t>((clamped ^ negative) - negative) : int16_t{0};
    port.Percent[k] = given ? static_cast<int16_t>(percent) : int16_t{0};
}

// The warps of a line with the given number of whole fields (0..6) in word lanes 0-5 (at most
// 32767 each; lanes 6 and 7 are not looked at), stored as the field by field reading stores them
// (see StoreWarps there); false when nothing was stored.
__attribute__((target("ssse3"))) inline bool StoreWarpNumbers(Universe& u, int sector, __m128i numbers, int fields,
                                                              SectorsOutside* outside) {
    const bool storable = IsStorableSector(u, sector, outside);
    if (!storable && (sector < 1 || outside == nullptr)) return false;
    // The lanes of the fields the line has; a warp beyond the universe is another game's, none.
    const __m128i given = _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<int16_t>(fields)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 6));
    const __m128i outsideWarps = _mm_and_si128(_mm_cmpgt_epi16(numbers, _mm_set1_epi16(u.SectorCount)), given);
    if (_mm_movemask_epi8(outsideWarps) != 0 && outside != nullptr) {
        alignas(16) int16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_and_si128(numbers, outsideWarps));
        for (int k = 0; k < 6; ++k) outside->Note(lanes[k]);
    }
    const __m128i kept = _mm_andnot_si128(outsideWarps, _mm_and_si128(numbers, given));
    const bool named = _mm_movemask_epi8(_mm_cmpeq_epi16(kept, _mm_setzero_si128())) != 0xFFFF;
    if (!named || !storable) return false;
    // The slots past the line's fields keep their values.
    auto& slots = u.WarpTable[sector].Warp.items;
    static_assert(sizeof slots == 12);
    int32_t last;
    std::memcpy(&last, slots.data() + 4, sizeof last);
    const __m128i before = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(slots.data())), _mm_cvtsi32_si128(last));
    const __m128i after = _mm_or_si128(kept, _mm_andnot_si128(given, before));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(slots.data()), after);
    last = _mm_cvtsi128_si32(_mm_srli_si128(after, 8));
    std::memcpy(slots.data() + 4, &last, sizeof last);
    return true;
}

// A port line's sizes (lanes 0-2) and percents (lanes 1-3) with its given number of whole
// products (1..3), stored for a storable sector as the field by field reading stores them; signs
// points at the first product's sign column (the others follow 12 and 24 columns on).
inline void StorePortNumbers(Universe& u, int sector, __m128i sizes, __m128i percents, int products, const char* signs,
                             const ImportProgress& progress) {
    PortRecord& port = u.PortTable[sector];
    StoreProduct(port, 1, products >= 1, signs[0], Lane32<0>(sizes), Lane32<1>(percents));
    StoreProduct(port, 2, products >= 2, signs[12], Lane32<1>(sizes), Lane32<2>(percents));
    StoreProduct(port, 3, products >= 3, signs[24], Lane32<2>(sizes), Lane32<3>(percents));
    u.SectorStatusTable[sector].EnemyFlag = 0;
    // Told last, so that no register the reading holds is kept over the call.
    if (progress) progress(ImportItem::Port(sector));
}

}  // namespace corvane::cim

#endif
