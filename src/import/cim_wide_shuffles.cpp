#include "import/cim_wide_shuffles.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "import/cim_lanes_ssse3.h"

namespace corvane {

#if defined(CORVANE_CIM_SHUFFLES)

namespace {

using namespace cim;

// The two five-digit numbers that begin at and six bytes after at, each in two lanes: its first
// digit (after three zero bytes), then its last four.
__attribute__((target("ssse3"))) __m128i TwoFiveDigitNumbers(const char* at) {
    return FourDigitLanes(_mm_shuffle_epi8(Load(at), _mm_setr_epi8(Z, Z, Z, 0, 1, 2, 3, 4, Z, Z, Z, 6, 7, 8, 9, 10)));
}

// The sector (lane 0) and the six warps (lanes 1-6) of a wide warp line, at most 32767 each: they
// begin every six columns, two of them in each 16 bytes.
__attribute__((target("ssse3"))) __m128i WideWarpLineNumbers(const char* line) {
    const __m128i tensOfThousands = _mm_set1_epi32(0x00012710);   // words 10000, 1
    const __m128i first = _mm_madd_epi16(_mm_packs_epi32(TwoFiveDigitNumbers(line), TwoFiveDigitNumbers(line + 12)), tensOfThousands);
    const __m128i second =
        _mm_madd_epi16(_mm_packs_epi32(TwoFiveDigitNumbers(line + 24), TwoFiveDigitNumbers(line + 36)), tensOfThousands);
    return _mm_packs_epi32(first, second);
}

// A port line of the given number of whole products (1..3), stored as the field by field reading
// stores it; false when the sector lies outside the universe.
__attribute__((target("ssse3"))) bool StoreWidePortLine(Universe& u, const char* line, int products,
                                                        const ImportProgress& progress, SectorsOutside* outside) {
    const __m128i low = Load(line), middle = Load(line + 16), high = Load(line + 28);
    // The three percents (columns 14-16, 26-28, 38-40) in lanes 1-3.
    const __m128i percents = FourDigitLanes(_mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(low, _mm_setr_epi8(Z, Z, Z, Z, Z, 13, 14, 15, Z, Z, Z, Z, Z, Z, Z, Z)),
                     _mm_shuffle_epi8(middle, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, 9, 10, 11, Z, Z, Z, Z))),
        _mm_shuffle_epi8(high, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 9, 10, 11))));
    // The sizes (columns 8-12, 20-24, 32-36) and the sector (1-5), five digits to an eight-byte
    // lane after three zero bytes: a lane gives its first digit and its last four, joined after.
    const __m128i sizes12 = _mm_or_si128(_mm_shuffle_epi8(low, _mm_setr_epi8(Z, Z, Z, 7, 8, 9, 10, 11, Z, Z, Z, Z, Z, Z, Z, Z)),
                                         _mm_shuffle_epi8(middle, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 3, 4, 5, 6, 7)));
    const __m128i size3Sector = _mm_or_si128(_mm_shuffle_epi8(high, _mm_setr_epi8(Z, Z, Z, 3, 4, 5, 6, 7, Z, Z, Z, Z, Z, Z, Z, Z)),
                                             _mm_shuffle_epi8(low, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 0, 1, 2, 3, 4)));
    const __m128i parts = _mm_packs_epi32(FourDigitLanes(sizes12), FourDigitLanes(size3Sector));
    const __m128i sizes = _mm_madd_epi16(parts, _mm_set1_epi32(0x00012710));   // 10000 * first + rest
    // The sector at most 32767, as the field by field reading clamps it.
    const int sector = std::min(Lane32<3>(sizes), int{INT16_MAX});
    if (!IsStorableSector(u, sector, outside)) return false;
    StorePortNumbers(u, sector, sizes, percents, products, line + 6, progress);
    return true;
}

}  // namespace

__attribute__((target("ssse3"))) ShuffledLine ReadWideShuffledLineSsse3(Universe& u, std::string_view line,
                                                                        const ImportProgress& progress, SectorsOutside* outside) {
    const int n = static_cast<int>(line.size());
    const char* p = line.data();
    const auto [digit, blank] = DigitsAndBlanks(p, n);
    const uint64_t inLine = (uint64_t{1} << n) - 1;
    const uint64_t digitThenBlank = digit & blank >> 1;

    if ((digit | blank) == inLine) {
        // A warp line: every digit followed by a blank ends a field, the second field starts with
        // a blank; a digit between fields (a field of six digits), a field cut short or blanks
        // after the last are left to the field by field reading.
        if ((digit & SeparatorsOf[1]) != 0 || (digitThenBlank & ~FieldEndsOf[1]) != 0) return ShuffledLine::LeftOver;
        const int fields = WarpFieldsByLength[1][static_cast<std::size_t>(n)];
        if (fields < 0) return ShuffledLine::LeftOver;
        // A line whose first warp starts with "0" is no CIM line.
        if (n > 6 && p[6] == '0') return ShuffledLine::None;
        const __m128i numbers = WideWarpLineNumbers(p);
        const bool stored = StoreWarpNumbers(u, _mm_extract_epi16(numbers, 0), _mm_srli_si128(numbers, 2), fields, outside);
        return stored ? ShuffledLine::Warps : ShuffledLine::None;
    }

    // A port line ends in the "%" of its last whole product, a column after a narrow one's: only
    // blanks follow it.
    const int last = 64 - std::countl_zero(inLine & ~blank);
    const int products = ProductsByLastColumn[static_cast<std::size_t>(last - 1)];
    if (products == 0) return ShuffledLine::None;
    if (!FitsPortShape(PortShapes[1][products], {digit, blank}, MinusAndPercent(p))) return ShuffledLine::None;
    return StoreWidePortLine(u, p, products, progress, outside) ? ShuffledLine::Port : ShuffledLine::None;
}

#endif

}  // namespace corvane
