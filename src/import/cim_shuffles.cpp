#include "import/cim_shuffles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "import/cim_columns.h"

#if defined(CORVANE_CIM_SHUFFLES)
#include <cpuid.h>
#include <tmmintrin.h>
#endif

namespace corvane {

const cim::ShuffleConstants cim::AlikeLanes{};

#if defined(CORVANE_CIM_SHUFFLES)

namespace {

constexpr char Z = -1;   // a shuffle lane that takes no byte: zero

// Lanes of digits (the low four bits of each byte: a blank's are 0, as a leading zero's) to
// numbers: pairs of bytes first, then pairs of those, so each four-byte lane holds the number of
// its four digits, the first digit lowest in memory.
__attribute__((target("ssse3"))) __m128i FourDigitLanes(__m128i bytes) {
    const __m128i digits = _mm_and_si128(bytes, _mm_set1_epi8(0x0F));
    const __m128i pairs = _mm_maddubs_epi16(digits, _mm_set1_epi16(0x010A));   // 10 * first + second
    return _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));                 // 100 * first + second
}

__m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The bytes a comparison hit, as bits from shift on.
uint64_t Bits(__m128i hit, int shift) { return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << shift; }

template <int Lane>
int Lane32(__m128i x) {
    return _mm_cvtsi128_si32(_mm_srli_si128(x, 4 * Lane));
}

// A buying port may hold a size of 32768, which a selling one cannot: the size is negated after
// it is clamped. The sign is taken without a branch: it changes from product to product at random.
void StoreProduct(PortRecord& port, int k, bool given, char sign, int size, int percent) {
    const int negative = -static_cast<int>(sign == '-');
    const int clamped = std::min(size, INT16_MAX - negative);
    port.Amount[k] = given ? static_cast<int16_t>((clamped ^ negative) - negative) : int16_t{0};
    port.Percent[k] = given ? static_cast<int16_t>(percent) : int16_t{0};
}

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
    const int sector = _mm_extract_epi16(numbers, 6);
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
    PortRecord& port = u.PortTable[sector];
    StoreProduct(port, 1, products >= 1, line[5], Lane32<0>(sizes), Lane32<1>(small));
    StoreProduct(port, 2, products >= 2, line[17], Lane32<1>(sizes), Lane32<2>(small));
    StoreProduct(port, 3, products >= 3, line[29], Lane32<2>(sizes), Lane32<3>(small));
    u.SectorStatusTable[sector].EnemyFlag = 0;
    // Told last, so that no register the reading holds is kept over the call.
    if (progress) progress(ImportItem::Port(sector));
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
    if (n > 48 || digitAt(5)) return ShuffledLine::LeftOver;   // longer, or the wide layout
    // Most lines of a capture are not CIM lines, and their first columns tell.
    if (!digitAt(4) || (n >= 6 && p[5] == '0')) return ShuffledLine::None;
    // The digits and blanks of the 48 columns, bit c - 1 for column c. A digit moved up by 0x46
    // is the only byte that lands in 0x76..0x7F, above 0x75 as a signed byte.
    // The third 16 columns only for a line that reaches them: a listing's lines come in runs of
    // alike lengths, so the branch is foreseen.
    uint64_t digit = 0, blank = 0;
    const auto classify = [p, &digit, &blank](int i) {
        const __m128i bytes = Load(p + i);
        digit |= Bits(_mm_cmpgt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(0x46)), _mm_set1_epi8(0x75)), i);
        blank |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), i);
    };
    classify(0);
    classify(16);
    if (n > 32) classify(32);
    const uint64_t inLine = (uint64_t{1} << n) - 1;
    digit &= inLine;
    blank &= inLine;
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
    uint64_t minus = 0, percent = 0;
    for (int i = 0; i < 48; i += 16) {
        const __m128i bytes = Load(p + i);
        minus |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')), i);
        percent |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%')), i);
    }
    const PortShape& shape = PortShapes[0][products];
    if ((blank & shape.blank) != shape.blank || (digit & shape.digit) != shape.digit ||
        ((digit | blank) & shape.number) != shape.number || (digitThenBlank & shape.digitNotEnding) != 0 ||
        ((blank | minus) & shape.sign) != shape.sign || (percent & shape.percent) != shape.percent)
        return ShuffledLine::None;
    return StorePortLine(u, p, products, progress, outside) ? ShuffledLine::Port : ShuffledLine::None;
}

#else

bool HasCimShuffles() { return false; }
bool HasWideCimShuffles() { return false; }

#endif

}  // namespace corvane
