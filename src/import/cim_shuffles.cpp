#include "import/cim_shuffles.h"

#include <bit>

#include "import/cim_columns.h"
#include "import/cim_lanes_ssse3.h"
#include "import/cim_wide_shuffles.h"

#if defined(CORVANE_CIM_SHUFFLES)
#include <cpuid.h>
#endif

namespace corvane {

const cim::ShuffleConstants cim::AlikeLanes{};

#if defined(CORVANE_CIM_SHUFFLES)

namespace {

using namespace cim;

// The six warp fields (columns 6-9, 11-14, ... 31-34) in lanes 0-5, the sector in lane 6.
__attribute__((target("ssse3"))) __m128i WarpLineNumbers(const char* line) {
    // Three warp fields from each of two loads, the sector from a third, four digits to a lane.
    const __m128i fields = _mm_setr_epi8(0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, Z, Z, Z, Z);
    const __m128i sector = _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 0, 1, 2, 3);
    const __m128i first = _mm_or_si128(_mm_shuffle_epi8(Load(line + 5), fields), _mm_shuffle_epi8(Load(line), sector));
    const __m128i second = _mm_shuffle_epi8(Load(line + 20), fields);
    // Lanes w1 w2 w3 sector w4 w5 w6 0, put in order.
    const __m128i packed = _mm_packs_epi32(FourDigitLanes(first), FourDigitLanes(second));
    return _mm_shuffle_epi8(packed, _mm_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 6, 7, 14, 15));
}

// A warp line of the given number of whole fields (1..6), stored as the field by field reading
// stores it (see StoreWarps there); false when nothing was stored.
__attribute__((target("ssse3"))) bool StoreWarpLine(Universe& u, const char* line, int fields, SectorsOutside* outside) {
    const __m128i numbers = WarpLineNumbers(line);
    return StoreWarpNumbers(u, _mm_extract_epi16(numbers, 6), numbers, fields, outside);
}

// A port line of the given number of whole products (1..3), stored as the field by field reading
// stores it; false when the sector lies outside the universe.
__attribute__((target("ssse3"))) bool StorePortLine(Universe& u, const char* line, int products,
                                                    const ImportProgress& progress, SectorsOutside* outside) {
    const __m128i low = Load(line), middle = Load(line + 16), high = Load(line + 28);
    // The sector (columns 1-4) and the three percents (13-15, 25-27, 37-39), one to a lane.
    const __m128i small = FourDigitLanes(_mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(low, _mm_setr_epi8(0, 1, 2, 3, Z, 12, 13, 14, Z, Z, Z, Z, Z, Z, Z, Z)),
                     _mm_shuffle_epi8(middle, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, 8, 9, 10, Z, Z, Z, Z))),
        _mm_shuffle_epi8(high, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 8, 9, 10))));
    const int sector = _mm_cvtsi128_si32(small);
    if (!IsStorableSector(u, sector, outside)) return false;

    // The sizes (columns 7-11, 19-23, 31-35), five digits to an eight-byte lane after three zero
    // bytes: a lane gives its first digit and its last four as two numbers, joined after.
    const __m128i sizes12 = _mm_or_si128(_mm_shuffle_epi8(low, _mm_setr_epi8(Z, Z, Z, 6, 7, 8, 9, 10, Z, Z, Z, Z, Z, Z, Z, Z)),
                                         _mm_shuffle_epi8(middle, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 2, 3, 4, 5, 6)));
    const __m128i size3 = _mm_shuffle_epi8(high, _mm_setr_epi8(Z, Z, Z, 2, 3, 4, 5, 6, Z, Z, Z, Z, Z, Z, Z, Z));
    const __m128i parts = _mm_packs_epi32(FourDigitLanes(sizes12), FourDigitLanes(size3));
    const __m128i sizes = _mm_madd_epi16(parts, _mm_set1_epi32(0x00012710));   // 10000 * first + rest
    StorePortNumbers(u, sector, sizes, small, products, line + 5, progress);
    return true;
}

}  // namespace

bool HasCimShuffles() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}

bool HasWideCimShuffles() {
    static const bool has = [] {
        __builtin_cpu_init();
        // LZCNT is asked of the processor itself: not every compiler's builtin knows it.
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        const bool lzcnt = __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_LZCNT) != 0;
        return HasCimShuffles() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2") && lzcnt;
    }();
    return has;
}

const ShuffledReading FastestShuffledReading =
    HasWideCimShuffles() ? ReadShuffledLineAvx2 : HasCimShuffles() ? ReadShuffledLineSsse3 : nullptr;

__attribute__((target("ssse3"))) ShuffledLine ReadShuffledLineSsse3(Universe& u, std::string_view line,
                                                               const ImportProgress& progress, SectorsOutside* outside) {
    using namespace cim;
    const int n = static_cast<int>(line.size());
    const char* p = line.data();
    const auto digitAt = [p, n](int column) { return column <= n && static_cast<unsigned>(p[column - 1] - '0') <= 9; };
    if (n > ShuffledColumns) return ShuffledLine::LeftOver;
    if (digitAt(5)) return ReadWideShuffledLineSsse3(u, line, progress, outside);
    // Most lines of a capture are not CIM lines, and their first columns tell.
    if (!digitAt(4) || (n >= 6 && p[5] == '0')) return ShuffledLine::None;
    const auto [digit, blank] = DigitsAndBlanks(p, n);
    const uint64_t inLine = (uint64_t{1} << n) - 1;
    const uint64_t digitThenBlank = digit & blank >> 1;

    if ((digit | blank) == inLine) {
        // A warp line: every digit followed by a blank ends a field, the second field starts
        // with a blank; fields cut short by the line's end or blanks after it are left over.
        if ((n >= 10 && (blank & Column(10)) == 0) || (digitThenBlank & ~FieldEndsOf[0]) != 0) return ShuffledLine::None;
        const int fields = WarpFieldsByLength[0][static_cast<std::size_t>(n)];
        if (fields < 0 || (blank & SeparatorsOf[0] & inLine) != (SeparatorsOf[0] & inLine)) return ShuffledLine::LeftOver;
        return StoreWarpLine(u, p, fields, outside) ? ShuffledLine::Warps : ShuffledLine::None;
    }

    // A port line ends in the "%" of its last whole product: only blanks follow it.
    const int last = 64 - std::countl_zero(inLine & ~blank);
    const int products = ProductsByLastColumn[last];
    if (products == 0) return ShuffledLine::None;
    if (!FitsPortShape(PortShapes[0][products], {digit, blank}, MinusAndPercent(p))) return ShuffledLine::None;
    return StorePortLine(u, p, products, progress, outside) ? ShuffledLine::Port : ShuffledLine::None;
}

#else

bool HasCimShuffles() { return false; }
bool HasWideCimShuffles() { return false; }

#endif

}  // namespace corvane
