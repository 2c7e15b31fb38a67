#include "import/colour_codes.h"

#include <cstdint>

#include "platform/control_codes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#define CORVANE_COLOUR_SHUFFLES 1
#include <immintrin.h>
#endif

namespace corvane {

namespace {

bool IsParameter(char c) { return static_cast<unsigned>(c - 0x30) <= 0x0F; }
bool IsFinal(char c) { return static_cast<unsigned>(c - 0x40) <= 0x3E; }

// Where the copy goes on after the code (or lone ESC) at p; nullptr when end cuts it short.
const char* PastCode(const char* p, const char* end) {
    if (end - p < 2) return nullptr;
    if (p[1] != '[') return p + 1;   // a lone ESC is dropped, what follows is text
    const char* q = ParametersEnd(p, end, end + 16);
    if (q >= end) return nullptr;
    return IsFinal(*q) ? q + 1 : q;
}

char* CopyCodeByCode(const char* p, const char* end, char* out) {
    while (p < end) {
#if defined(__SSE2__)
        // 16 bytes moved at once up to the next ESC or the end.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(Esc)))));
        if (end - p < 16) stops |= 1u << (end - p);
        if (stops == 0) {
            p += 16;
            out += 16;
            continue;
        }
        const int run = __builtin_ctz(stops);
        p += run;
        out += run;
#else
        while (p < end && static_cast<unsigned char>(*p) != Esc) *out++ = *p++;
#endif
        if (p == end) break;
        const char* next = PastCode(p, end);
        if (next == nullptr) {
            while (p < end) *out++ = *p++;
            break;
        }
        p = next;
    }
    return out;
}

#if defined(CORVANE_COLOUR_SHUFFLES)

// Per byte of kept-byte bits: the shuffle that moves those bytes of 8 to the front, in order.
struct Compaction {
    uint8_t index[256][8];
};

constexpr Compaction MakeCompaction() {
    Compaction c{};
    for (int kept = 0; kept < 256; ++kept) {
        int k = 0;
        for (int i = 0; i < 8; ++i)
            if (kept >> i & 1) c.index[kept][k++] = static_cast<uint8_t>(i);
        while (k < 8) c.index[kept][k++] = 0x80;
    }
    return c;
}

constexpr Compaction compaction = MakeCompaction();

bool HasShuffles() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    }();
    return has;
}

bool HasWideCompares() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }();
    return has;
}

// The bytes of a window of 64 that start a colour code or may lie in one, bit i for p[i].
struct CodeMasks {
    uint64_t escapes = 0, brackets = 0, parameter = 0, final = 0;
};

__attribute__((target("ssse3,popcnt"))) inline CodeMasks NarrowMasks(const char* p) {
    const __m128i escape = _mm_set1_epi8(static_cast<char>(Esc)), bracket = _mm_set1_epi8('[');
    const __m128i zero = _mm_set1_epi8(0x30), parameters = _mm_set1_epi8(0x0F);
    const __m128i at = _mm_set1_epi8(0x40), finals = _mm_set1_epi8(0x3E);
    const auto bits = [](__m128i hit, int shift) {
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << shift;
    };
    CodeMasks m;
    for (int i = 0; i < 64; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        m.escapes |= bits(_mm_cmpeq_epi8(bytes, escape), i);
        m.brackets |= bits(_mm_cmpeq_epi8(bytes, bracket), i);
        const __m128i offset = _mm_sub_epi8(bytes, zero), letter = _mm_sub_epi8(bytes, at);
        m.parameter |= bits(_mm_cmpeq_epi8(_mm_min_epu8(offset, parameters), offset), i);
        m.final |= bits(_mm_cmpeq_epi8(_mm_min_epu8(letter, finals), letter), i);
    }
    return m;
}

// The same masks from two 32-byte compares a kind instead of four of 16 bytes.
__attribute__((target("avx2,popcnt"))) inline CodeMasks WideMasks(const char* p) {
    const __m256i escape = _mm256_set1_epi8(static_cast<char>(Esc)), bracket = _mm256_set1_epi8('[');
    const __m256i zero = _mm256_set1_epi8(0x30), parameters = _mm256_set1_epi8(0x0F);
    const __m256i at = _mm256_set1_epi8(0x40), finals = _mm256_set1_epi8(0x3E);
    const auto bits = [](__m256i hit, int shift) __attribute__((target("avx2"))) {
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hit))) << shift;
    };
    CodeMasks m;
    for (int i = 0; i < 64; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        m.escapes |= bits(_mm256_cmpeq_epi8(bytes, escape), i);
        m.brackets |= bits(_mm256_cmpeq_epi8(bytes, bracket), i);
        const __m256i offset = _mm256_sub_epi8(bytes, zero), letter = _mm256_sub_epi8(bytes, at);
        m.parameter |= bits(_mm256_cmpeq_epi8(_mm256_min_epu8(offset, parameters), offset), i);
        m.final |= bits(_mm256_cmpeq_epi8(_mm256_min_epu8(letter, finals), letter), i);
    }
    return m;
}

// How many bytes of the window are gone through (length) and which of them are kept. The bytes
// a window drops are found on its bit masks at once, without a branch per code: a code starts at
// an ESC before "[" (starts); adding its bit two places on to the mask of parameter bytes carries
// through its parameters to the byte after them (after); a final letter there is dropped too, so
// each code's bytes run from its start up to its end bit (ends), and ends - starts marks them all
// (a code whose final letter is the window's last byte has no end bit: the borrow marks it to the
// top). A code whose parameters may go on past the window ends the window at its ESC; a length
// of 0 is a window that starts with such a code.
inline uint64_t KeptBytes(const CodeMasks& m, int& length) {
    length = 64;
    if (m.escapes == 0) return ~uint64_t{0};
    uint64_t kept = ~uint64_t{0};
    const uint64_t starts = m.escapes & m.brackets >> 1;
    const uint64_t sum = m.parameter + (starts << 2);
    const uint64_t after = sum & ~m.parameter;
    const uint64_t ends = (after & m.final) << 1 | (after & ~m.final);
    if (sum < m.parameter || m.escapes >> 62 != 0) {
        length = 63 - __builtin_clzll(m.escapes);
        if (length == 0) return 0;
        kept = (uint64_t{1} << length) - 1;
    }
    return kept & ~((ends - starts) | (m.escapes & ~starts));
}

// The kept bytes of the length bytes from p moved to out, eight at a time; where the copy ends.
__attribute__((target("ssse3,popcnt"))) inline char* CompactWindow(const char* p, int length, uint64_t kept, char* out) {
    for (int i = 0; i < length; i += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i));
        const __m128i index = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(compaction.index[kept >> i & 0xFF]));
        const int before = __builtin_popcountll(kept & ((uint64_t{1} << i) - 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + before), _mm_shuffle_epi8(bytes, index));
    }
    return out + __builtin_popcountll(kept);
}

// 64 bytes at a time, on the masks of NarrowMasks or WideMasks: the same loop either way, taken
// into each of the two functions below with the instructions each may use.
template <CodeMasks (*MasksOf)(const char*)>
[[gnu::always_inline]] inline char* CopyWindowsOn(const char* p, const char* end, char* out) {
    while (end - p >= 64) {
        int length = 0;
        const uint64_t kept = KeptBytes(MasksOf(p), length);
        if (length == 0) {
            const char* next = PastCode(p, end);
            if (next == nullptr) return CopyCodeByCode(p, end, out);
            p = next;
            continue;
        }
        out = CompactWindow(p, length, kept, out);
        p += length;
    }
    return CopyCodeByCode(p, end, out);
}

__attribute__((target("ssse3,popcnt"))) char* CopyWindows(const char* p, const char* end, char* out) {
    return CopyWindowsOn<NarrowMasks>(p, end, out);
}

__attribute__((target("avx2,popcnt"))) char* CopyWideWindows(const char* p, const char* end, char* out) {
    return CopyWindowsOn<WideMasks>(p, end, out);
}

#endif

}  // namespace

char* CopyWithoutColourCodes(const char* p, const char* end, char* out, ColourCodeCopy way) {
#if defined(CORVANE_COLOUR_SHUFFLES)
    if (way == ColourCodeCopy::Fastest && HasWideCompares()) return CopyWideWindows(p, end, out);
    if (way != ColourCodeCopy::CodeByCode && HasShuffles()) return CopyWindows(p, end, out);
#endif
    (void)way;
    return CopyCodeByCode(p, end, out);
}

const char* ParametersEnd(const char* p, const char* end, const char* readable) {
    const char* q = p + 2;
#if defined(__SSE2__)
    if (p + 16 <= readable) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(0x30));
        const __m128i parameter = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(0x0F)), offset);
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(parameter)) & 0xFFFC;
        if (other != 0) return p + __builtin_ctz(other);
        q = p + 16;
    }
#endif
    while (q < end && IsParameter(*q)) ++q;
    return q;
}

}  // namespace corvane
