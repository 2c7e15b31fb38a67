// The shuffled reading of CIM lines with 32-byte registers (AVX2): a line's first 32 columns are
// tested in one register, a warp line's seven fields converted in one (two in the wide layout), a
// port line's three products in two, and a port's amounts and percents stored together.

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "import/cim_columns.h"
#include "import/cim_shuffles.h"

#if defined(CORVANE_CIM_SHUFFLES)
#include <immintrin.h>

#define CORVANE_AVX2 __attribute__((target("avx2,bmi,bmi2,lzcnt")))

namespace corvane {

namespace {

constexpr char Z = -1;   // a shuffle lane that takes no byte: zero

using cim::ShuffleConstants;

template <typename T>
CORVANE_AVX2 __m256i Wide(const std::array<T, 32 / sizeof(T)>& lanes) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.data()));
}

template <typename T, std::size_t N>
CORVANE_AVX2 __m128i Narrow(const std::array<T, N>& lanes) {
    static_assert(sizeof lanes >= 16);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.data()));
}

CORVANE_AVX2 __m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Lanes of digits (the low four bits of each byte: a blank's are 0, as a leading zero's) to
// numbers: pairs of bytes first, then pairs of those, so each four-byte lane holds the number of
// its four digits, the first digit lowest in memory.
CORVANE_AVX2 __m256i FourDigitLanes(const ShuffleConstants& c, __m256i bytes) {
    const __m256i digits = _mm256_and_si256(bytes, Wide(c.lowBits));
    const __m256i pairs = _mm256_maddubs_epi16(digits, Wide(c.tensAndOnes));   // 10 * first + second
    return _mm256_madd_epi16(pairs, Wide(c.hundredsAndOnes));                  // 100 * first + second
}

// A line's first 48 columns: 32 bytes and 16.
struct Columns {
    __m256i low;
    __m128i high;
};

CORVANE_AVX2 Columns LoadColumns(const char* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32))};
}

// The columns that are digits, as bits: moved up by 0x46, only a digit lands in 0x76..0x7F, above
// 0x75 as a signed byte.
CORVANE_AVX2 uint64_t Digits(const ShuffleConstants& c, Columns columns) {
    const auto lowBits = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_cmpgt_epi8(_mm256_add_epi8(columns.low, Wide(c.digitShift)), Wide(c.aboveDigits))));
    const auto highBits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_add_epi8(columns.high, Narrow(c.digitShift)), Narrow(c.aboveDigits))));
    return lowBits | uint64_t{highBits} << 32;
}

// The columns equal to those of like, as bits: like holds 48 bytes, or 32 alike ones whose last 16
// serve for the 16 columns after the first 32.
template <std::size_t N>
CORVANE_AVX2 uint64_t Equal(Columns columns, const std::array<char, N>& like) {
    static_assert(N == 32 || N == 48);
    const auto lowBits = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(columns.low, _mm256_load_si256(reinterpret_cast<const __m256i*>(like.data())))));
    const auto highBits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(columns.high, _mm_load_si128(reinterpret_cast<const __m128i*>(like.data() + N - 16)))));
    return lowBits | uint64_t{highBits} << 32;
}

CORVANE_AVX2 __m256i Load32(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Told apart from the reading, so that it keeps no register over the call.
__attribute__((noinline)) ShuffledLine TellPort(const ImportProgress& progress, int sector) {
    progress(ImportItem::Port(sector));
    return ShuffledLine::Port;
}

// The given warps beyond the universe, noted in outside; the lanes they are in.
CORVANE_AVX2 __m128i NoteOutsideWarps(const Universe& u, __m128i warps, __m128i given, SectorsOutside* outside) {
    const __m128i sectorCount = _mm_broadcastw_epi16(_mm_loadu_si16(&u.SectorCount));
    const __m128i beyond = _mm_and_si128(_mm_cmpgt_epi16(warps, sectorCount), given);
    if (!_mm_testz_si128(beyond, beyond) && outside != nullptr) {
        __m128i largest = _mm_and_si128(warps, beyond);
        largest = _mm_max_epu16(largest, _mm_srli_si128(largest, 8));
        largest = _mm_max_epu16(largest, _mm_srli_si128(largest, 4));
        largest = _mm_max_epu16(largest, _mm_srli_si128(largest, 2));
        outside->Note(_mm_extract_epi16(largest, 0));
    }
    return beyond;
}

// The warps of a line (lanes 0-5, those given all ones in given) of the given sector, stored as
// the field by field reading stores them (see StoreWarps there). Always inlined, as StorePort: a
// call would leave the reading without clearing the registers' upper halves (vzeroupper), and
// the import's own code, which has no AVX, is slowed down by them.
[[gnu::always_inline]] CORVANE_AVX2 inline ShuffledLine StoreWarps(Universe& u, int sector, __m128i warps, __m128i given,
                                                                   SectorsOutside* outside) {
    if (!IsStorableSector(u, sector, outside)) {
        // The line of a sector beyond the universe stores nothing, but its warps are noted too.
        if (sector >= 1) NoteOutsideWarps(u, warps, given, outside);
        return ShuffledLine::None;
    }
    // A warp beyond the universe is another game's: none.
    const __m128i kept = _mm_andnot_si128(NoteOutsideWarps(u, warps, given, outside), _mm_and_si128(warps, given));
    if (_mm_testz_si128(kept, kept)) return ShuffledLine::None;
    // The slots past the line's fields keep their values.
    // The tables' items are indexed as they are: the sector is a storable one, and a check of its
    // bounds that the compiler cannot drop would keep registers for its message.
    const auto index = static_cast<std::size_t>(sector - 1);
    auto& slots = u.WarpTable.items[index].Warp.items;
    static_assert(sizeof slots == 12);
    int32_t last;
    std::memcpy(&last, slots.data() + 4, sizeof last);
    const __m128i before = _mm_insert_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(slots.data())), last, 2);
    const __m128i after = _mm_blendv_epi8(before, kept, given);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(slots.data()), after);
    last = _mm_extract_epi32(after, 2);
    std::memcpy(slots.data() + 4, &last, sizeof last);
    return ShuffledLine::Warps;
}

// A narrow line of at most 48 columns whose fields have the shape of a warp line's, stored as
// the field by field reading stores it; left over where its last field is cut short by its end.
CORVANE_AVX2 ShuffledLine StoreWarpLine(Universe& u, std::string_view text, SectorsOutside* outside) {
    const char* line = text.data();
    const int fields = cim::WarpFieldsByLength[0][text.size()];
    if (fields < 0) return ShuffledLine::LeftOver;
    // A line whose first warp starts with "0" is no CIM line. (One of the sector alone names no
    // warp, but its sector is noted where it lies beyond the universe.)
    if (fields > 0 && line[5] == '0') return ShuffledLine::None;
    const ShuffleConstants& c = cim::AlikeLanes;
    // The warp fields of columns 6-21 and 21-36 in lanes 0-2 and 4-6, the sector in lane 3.
    const __m256i fieldBytes = _mm256_shuffle_epi8(
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(line + 20), reinterpret_cast<const __m128i*>(line + 5)),
        _mm256_setr_epi8(0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, Z, Z, Z, Z, 0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, Z, Z, Z, Z));
    int32_t sectorBytes;
    std::memcpy(&sectorBytes, line, sizeof sectorBytes);
    const __m256i lanes = FourDigitLanes(c, _mm256_blend_epi32(fieldBytes, _mm256_set1_epi32(sectorBytes), 0x08));
    // As words: w1 w2 w3 sector w4 w5 w6 0, then w1-w6 in order.
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    const __m128i warps = _mm_shuffle_epi8(words, _mm_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, Z, Z, Z, Z));
    return StoreWarps(u, _mm_extract_epi16(words, 3), warps, Narrow(c.givenWarps[static_cast<std::size_t>(fields)]), outside);
}

// Eight-byte lanes of five digits after three zero bytes to numbers, at most 99999: a lane gives
// its first digit and its last four as two, joined here. The two numbers of each 16 bytes are in
// their first two four-byte lanes, the others 0.
CORVANE_AVX2 __m256i FiveDigitLanes(const ShuffleConstants& c, __m256i bytes) {
    return _mm256_madd_epi16(_mm256_packus_epi32(FourDigitLanes(c, bytes), _mm256_setzero_si256()),
                             _mm256_setr_epi16(10000, 1, 10000, 1, 0, 0, 0, 0, 10000, 1, 10000, 1, 0, 0, 0, 0));
}

// A wide line of at most 48 columns whose fields have the shape of a warp line's, stored as the
// field by field reading stores it; left over where its last field is cut short by its end.
CORVANE_AVX2 ShuffledLine StoreWideWarpLine(Universe& u, std::string_view text, SectorsOutside* outside) {
    const char* line = text.data();
    const int fields = cim::WarpFieldsByLength[1][text.size()];
    if (fields < 0) return ShuffledLine::LeftOver;
    if (fields > 0 && line[6] == '0') return ShuffledLine::None;   // as in a narrow line
    const ShuffleConstants& c = cim::AlikeLanes;
    // Two numbers of five digits from each 16 columns: the sector and w1 from columns 1-16, w2
    // and w3 from 13-28, w4 and w5 from 25-40, w6 from 37-52.
    const __m256i pattern =
        _mm256_setr_epi8(Z, Z, Z, 0, 1, 2, 3, 4, Z, Z, Z, 6, 7, 8, 9, 10, Z, Z, Z, 0, 1, 2, 3, 4, Z, Z, Z, 6, 7, 8, 9, 10);
    const __m256i first = FiveDigitLanes(
        c, _mm256_shuffle_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(line + 12), reinterpret_cast<const __m128i*>(line)),
                               pattern));
    const __m256i second = FiveDigitLanes(
        c, _mm256_shuffle_epi8(
               _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(line + 36), reinterpret_cast<const __m128i*>(line + 24)), pattern));
    // Lanes sector w1 w4 w5 | w2 w3 w6, as words at most 32767 as the field by field reading
    // takes them: sector w1 w4 w5 w2 w3 w6.
    const __m256i numbers = _mm256_unpacklo_epi64(first, second);
    const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(numbers), _mm256_extracti128_si256(numbers, 1));
    const __m128i warps = _mm_shuffle_epi8(words, _mm_setr_epi8(2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, Z, Z, Z, Z));
    return StoreWarps(u, _mm_extract_epi16(words, 0), warps, Narrow(c.givenWarps[static_cast<std::size_t>(fields)]), outside);
}

// By the number of whole products (0..3) and which of the three signs are "-" (bits 0-2), what
// the numbers of a port line are multiplied by, in the lanes of its sizes, percents and sector
// (order: the products 1-3 as k = 1..3 for a size, 4..6 for a percent, 0 for the sector, 7 for
// none): -1 or 1 for a size, 1 for a percent or the sector, 0 for a product the line does not have.
constexpr auto PortSignsIn(std::array<int, 8> order) {
    std::array<std::array<std::array<int32_t, 8>, 8>, ProductCount + 1> signs{};
    for (int products = 0; products <= ProductCount; ++products)
        for (int minus = 0; minus < 8; ++minus)
            for (std::size_t lane = 0; lane < 8; ++lane) {
                const int k = order[lane] > 3 ? order[lane] - 3 : order[lane];
                const bool given = k >= 1 && k <= products;
                const int32_t sign = order[lane] >= 1 && order[lane] <= 3 && (minus >> (k - 1) & 1) != 0 ? -1 : 1;
                signs[static_cast<std::size_t>(products)][static_cast<std::size_t>(minus)][lane] =
                    order[lane] == 0 ? 1 : order[lane] == 7 ? 0 : given ? sign : 0;
            }
    return signs;
}

// The layouts' lanes: size 1, percent 1, size 3, percent 3, size 2, percent 2; and sector,
// size 1, size 3, percent 3, size 2, percent 2, percent 1.
alignas(32) constexpr auto PortSigns = PortSignsIn({1, 4, 3, 6, 2, 5, 7, 7});
alignas(32) constexpr auto WidePortSigns = PortSignsIn({0, 1, 3, 6, 2, 5, 4, 7});

// The signs of the three products as three bits, from a narrow line's columns 6, 18 and 30 that
// are "-" (a wide line's, a column further, moved back one).
uint64_t SignBits(uint64_t minus) { return (minus & cim::PortShapes[0][ProductCount].sign) * (uint64_t{1} << 24 | 1 << 13 | 1 << 2) >> 29 & 7; }

// A port's amounts 1-3 and percents 1-3 (stored, as words), stored as the field by field reading
// stores them, the sector told.
[[gnu::always_inline]] CORVANE_AVX2 inline ShuffledLine StorePort(Universe& u, int sector, __m128i stored,
                                                                  const ImportProgress& progress) {
    const auto index = static_cast<std::size_t>(sector - 1);   // a storable sector, indexed as in StoreWarps
    PortRecord& port = u.PortTable.items[index];
    static_assert(offsetof(PortRecord, Amount) == 0 && offsetof(PortRecord, Percent) == 6 && sizeof port.Percent == 6);
    auto* record = reinterpret_cast<unsigned char*>(&port);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(record), stored);
    const int32_t percents = _mm_extract_epi32(stored, 2);
    std::memcpy(record + 8, &percents, sizeof percents);
    u.SectorStatusTable.items[index].EnemyFlag = 0;
    return progress ? TellPort(progress, sector) : ShuffledLine::Port;
}

// A narrow port line of the given number of whole products (1..3), stored as the field by field
// reading stores it; minus holds the columns that are "-".
CORVANE_AVX2 ShuffledLine StorePortLine(const ShuffleConstants& c, Universe& u, const char* line, int products, uint64_t minus,
                                        const ImportProgress& progress, SectorsOutside* outside) {
    // Four digits to a lane, a size's first digit apart from its last four: from columns 1-16
    // the first size, the first percent and the sector; from 17-32 the second size and percent;
    // from 29-44 the third.
    const __m256i firstTwo = _mm256_shuffle_epi8(Load32(line), _mm256_setr_epi8(Z, Z, Z, 6, 7, 8, 9, 10, Z, 12, 13, 14, 0, 1, 2, 3,   //
                                                                                Z, Z, Z, 2, 3, 4, 5, 6, Z, 8, 9, 10, Z, Z, Z, Z));
    const __m256i third = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(Load16(line + 28)),
                                              _mm256_setr_epi8(Z, Z, Z, 2, 3, 4, 5, 6, Z, 8, 9, 10, Z, Z, Z, Z,   //
                                                               Z, Z, Z, 2, 3, 4, 5, 6, Z, 8, 9, 10, Z, Z, Z, Z));
    // As words: size 1 (two), percent 1, sector, size 3 (two), percent 3, 0; then size 2 (two),
    // percent 2, 0, and size 3 and percent 3 again.
    const __m256i words = _mm256_packus_epi32(FourDigitLanes(c, firstTwo), FourDigitLanes(c, third));
    const int sector = _mm_extract_epi16(_mm256_castsi256_si128(words), 3);
    if (!IsStorableSector(u, sector, outside)) return ShuffledLine::None;
    // Sizes (10000 * first digit + the rest) and percents: size 1, percent 1, size 3, percent 3;
    // size 2, percent 2.
    const __m256i numbers = _mm256_madd_epi16(words, _mm256_setr_epi16(10000, 1, 1, 0, 10000, 1, 1, 0,   //
                                                                        10000, 1, 1, 0, 10000, 1, 1, 0));
    // A buying port may hold a size of 32768, which a selling one cannot: the sizes are given their
    // signs before they are narrowed, with saturation, to the amounts.
    const __m256i withSigns =
        _mm256_sign_epi32(numbers, Wide(PortSigns[static_cast<std::size_t>(products)][SignBits(minus)]));
    const __m128i packed = _mm_packs_epi32(_mm256_castsi256_si128(withSigns), _mm256_extracti128_si256(withSigns, 1));
    // Amounts 1-3 then percents 1-3, as a port record holds them.
    return StorePort(u, sector, _mm_shuffle_epi8(packed, _mm_setr_epi8(0, 1, 8, 9, 4, 5, 2, 3, 10, 11, 6, 7, Z, Z, Z, Z)),
                     progress);
}

// A wide port line, as StorePortLine stores a narrow one.
CORVANE_AVX2 ShuffledLine StoreWidePortLine(const ShuffleConstants& c, Universe& u, const char* line, int products,
                                            uint64_t minus, const ImportProgress& progress, SectorsOutside* outside) {
    // Four digits to a lane, a five-digit number's first apart from its last four: from columns
    // 1-16 the sector and the first size; from 17-32 the second size and percent; from 29-44 the
    // third; from 13-28 the first percent.
    const __m256i firstTwo = _mm256_shuffle_epi8(Load32(line), _mm256_setr_epi8(Z, Z, Z, 0, 1, 2, 3, 4, Z, Z, Z, 7, 8, 9, 10, 11,   //
                                                                                Z, Z, Z, 3, 4, 5, 6, 7, Z, 9, 10, 11, Z, Z, Z, Z));
    const __m256i rest = _mm256_shuffle_epi8(
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(line + 12), reinterpret_cast<const __m128i*>(line + 28)),
        _mm256_setr_epi8(Z, Z, Z, 3, 4, 5, 6, 7, Z, 9, 10, 11, Z, Z, Z, Z,   //
                         Z, 1, 2, 3, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z));
    // As words: sector (two), size 1 (two), size 3 (two), percent 3, 0; size 2 (two), percent 2,
    // 0, percent 1, 0, 0, 0. Then numbers: sector, size 1, size 3, percent 3; size 2, percent 2,
    // percent 1.
    const __m256i words = _mm256_packus_epi32(FourDigitLanes(c, firstTwo), FourDigitLanes(c, rest));
    const __m256i numbers = _mm256_madd_epi16(words, _mm256_setr_epi16(10000, 1, 10000, 1, 10000, 1, 1, 0,   //
                                                                        10000, 1, 1, 0, 1, 0, 0, 0));
    const __m256i withSigns =
        _mm256_sign_epi32(numbers, Wide(WidePortSigns[static_cast<std::size_t>(products)][SignBits(minus >> 1)]));
    const __m128i packed = _mm_packs_epi32(_mm256_castsi256_si128(withSigns), _mm256_extracti128_si256(withSigns, 1));
    const int sector = _mm_extract_epi16(packed, 0);   // at most 32767, as the field by field reading takes it
    if (!IsStorableSector(u, sector, outside)) return ShuffledLine::None;
    return StorePort(u, sector, _mm_shuffle_epi8(packed, _mm_setr_epi8(2, 3, 8, 9, 4, 5, 12, 13, 10, 11, 6, 7, Z, Z, Z, Z)),
                     progress);
}

// By layout and column of a port line, the mark it may hold: "-" in the sign columns, "%" after
// the percents, and NUL (looked at nowhere) elsewhere.
constexpr auto PortMarksOf(int width) {
    std::array<char, 48> marks{};
    for (int k = 0; k < ProductCount; ++k) {
        marks[static_cast<std::size_t>(width + 1 + 12 * k)] = '-';
        marks[static_cast<std::size_t>(width + 11 + 12 * k)] = '%';
    }
    return marks;
}

alignas(32) constexpr auto PortMarks = PortMarksOf(4);
alignas(32) constexpr auto WidePortMarks = PortMarksOf(5);

// Whether a port line of the shape's layout and products has its columns, from the masks of its
// columns up to the last that are digits, blanks, anything else, or the marks of PortMarksOf.
CORVANE_AVX2 inline bool HasPortShape(const cim::PortShape& shape, uint64_t digit, uint64_t blank, uint64_t other) {
    return (blank & shape.blank) == shape.blank && (digit & shape.digit) == shape.digit && (other & shape.number) == 0 &&
           (digit & blank >> 1 & shape.digitNotEnding) == 0;
}

CORVANE_AVX2 inline bool HasPortMarks(const cim::PortShape& shape, uint64_t blank, uint64_t marks) {
    return ((blank | marks) & shape.sign) == shape.sign && (marks & shape.percent) == shape.percent;
}

// A line with more than digits and blanks (digit holds its columns that are digits): a port line
// ends in the "%" of its last whole product, and only blanks follow it. Apart from the warp lines,
// so that neither keeps more registers than a call leaves free.
CORVANE_AVX2 __attribute__((noinline)) ShuffledLine ReadPortLine(Universe& u, std::string_view line, const ImportProgress& progress,
                                                                SectorsOutside* outside, uint64_t digit) {
    using namespace cim;
    const char* p = line.data();
    const ShuffleConstants& c = cim::AlikeLanes;
    const Columns columns = LoadColumns(p);
    const uint64_t notBlank = ~Equal(columns, c.blank) & _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(line.size()));
    const int last = 64 - std::countl_zero(notBlank);
    const int products = ProductsByLastColumn[static_cast<std::size_t>(last)];
    if (products == 0) return ShuffledLine::None;
    // Only the columns up to the last are looked at from here.
    const uint64_t blank = _bzhi_u64(~notBlank, static_cast<unsigned>(last));
    const PortShape& shape = PortShapes[0][products];
    if (!HasPortShape(shape, digit, blank, notBlank & ~digit)) return ShuffledLine::None;
    // The signs and "%" of the products in one compare: each column holds the mark it may hold.
    const uint64_t marks = Equal(columns, PortMarks);
    if (!HasPortMarks(shape, blank, marks)) return ShuffledLine::None;
    return StorePortLine(c, u, p, products, marks, progress, outside);
}

// A line of the wide layout (its column 5 a digit; digit holds its columns that are digits), read
// as ReadShuffledLineAvx2 reads a narrow one.
CORVANE_AVX2 __attribute__((noinline)) ShuffledLine ReadWideLine(Universe& u, std::string_view line, const ImportProgress& progress,
                                                                SectorsOutside* outside, uint64_t digit) {
    using namespace cim;
    const char* p = line.data();
    const ShuffleConstants& c = cim::AlikeLanes;
    const Columns columns = LoadColumns(p);
    const uint64_t inLine = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(line.size()));
    const uint64_t blank = Equal(columns, c.blank) & inLine;
    const uint64_t other = inLine ^ (digit | blank);
    if (other == 0) {
        if ((digit & SeparatorsOf[1]) != 0 || (digit & blank >> 1 & ~FieldEndsOf[1]) != 0) return ShuffledLine::LeftOver;
        return StoreWideWarpLine(u, line, outside);
    }
    // A port line ends in the "%" of its last whole product, a column after a narrow one's.
    const int last = 64 - std::countl_zero(digit | other);
    const int products = ProductsByLastColumn[static_cast<std::size_t>(last - 1)];
    if (products == 0) return ShuffledLine::None;
    const PortShape& shape = PortShapes[1][products];
    if (!HasPortShape(shape, digit, blank, other)) return ShuffledLine::None;
    const uint64_t marks = Equal(columns, WidePortMarks);
    if (!HasPortMarks(shape, blank, marks)) return ShuffledLine::None;
    return StoreWidePortLine(c, u, p, products, marks, progress, outside);
}

}  // namespace

CORVANE_AVX2 ShuffledLine ReadShuffledLineAvx2(Universe& u, std::string_view line, const ImportProgress& progress,
                                               SectorsOutside* outside) {
    using namespace cim;
    const int n = static_cast<int>(line.size());
    if (n > ShuffledColumns) return ShuffledLine::LeftOver;
    const char* p = line.data();
    // The digits and blanks of the 48 columns, bit c - 1 for column c.
    const ShuffleConstants& c = cim::AlikeLanes;
    const Columns columns = LoadColumns(p);
    const uint64_t inLine = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(n));
    const uint64_t digit = Digits(c, columns) & inLine;
    if ((digit & Column(5)) != 0) return ReadWideLine(u, line, progress, outside, digit);
    // Most lines of a capture are not CIM lines, and their first columns tell. (Column 6 is
    // never "0" in a port line's shape, and a warp line's is looked at with its numbers.)
    if ((digit & Column(4)) == 0) return ShuffledLine::None;
    const uint64_t blank = Equal(columns, c.blank) & inLine;
    if ((digit | blank) != inLine) return ReadPortLine(u, line, progress, outside, digit);

    // A warp line: every digit followed by a blank ends a field, the second field starts with a
    // blank; blanks after a field or a digit in a column between fields are left to the field by
    // field reading, as the lines it tells apart from warp lines.
    if ((digit & SeparatorsOf[0]) != 0 || (digit & blank >> 1 & ~FieldEndsOf[0]) != 0) return ShuffledLine::LeftOver;
    return StoreWarpLine(u, line, outside);
}

}  // namespace corvane

#endif
