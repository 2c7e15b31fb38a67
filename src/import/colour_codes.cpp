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

// Per byte of kept-byte bits: the shuffle that moves those bytes of 8 to the front, in order; the
// second table for the upper 8 bytes of a 16-byte register. A shuffle reads 16 bytes of its table
// (the bytes past the 8 of the entry shape output bytes that are not stored), hence the padding.
struct Compaction {
    uint8_t index[2][256][8];
    uint8_t padding[8];
};

constexpr Compaction MakeCompaction() {
    Compaction c{};
    for (int half = 0; half < 2; ++half) {
        for (int kept = 0; kept < 256; ++kept) {
            int k = 0;
            for (int i = 0; i < 8; ++i)
                if (kept >> i & 1) c.index[half][kept][k++] = static_cast<uint8_t>(8 * half + i);
            while (k < 8) c.index[half][kept][k++] = 0x80;
        }
    }
    return c;
}

alignas(64) constexpr Compaction compaction = MakeCompaction();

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
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt");
    }();
    return has;
}

// Bit i for p[i] of a window of 64 bytes: an ESC (escapes), an ESC before "[" (starts; the byte
// after the window is looked at too), a parameter byte (0x30-0x3F), a parameter or a final letter
// (0x30-0x7E; a final where the parameters end). Nearly every ESC starts a code, so escapes is
// made from its own compare only when one does not.
struct CodeMasks {
    uint64_t escapes = 0, starts = 0, parameter = 0, parameterOrFinal = 0;
};

// Both ranges tested with one offset: p[i] + 0x50 wraps 0x30-0x3F to the lowest signed bytes,
// -128 to -113, and 0x30-0x7E to -128 to -50.
constexpr char RangeOffset = 0x50, BelowParameter = -112, BelowFinal = -49;

__attribute__((target("ssse3,popcnt"))) inline CodeMasks NarrowMasks(const char* p) {
    const __m128i escape = _mm_set1_epi8(static_cast<char>(Esc)), bracket = _mm_set1_epi8('[');
    const __m128i offset = _mm_set1_epi8(RangeOffset);
    const __m128i belowParameter = _mm_set1_epi8(BelowParameter), belowFinal = _mm_set1_epi8(BelowFinal);
    const auto bits = [](__m128i hit, int shift) {
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << shift;
    };
    CodeMasks m;
    __m128i escapes[4], alone = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i next = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i + 1)), bracket);
        escapes[i] = _mm_cmpeq_epi8(bytes, escape);
        m.starts |= bits(_mm_and_si128(escapes[i], next), 16 * i);
        alone = _mm_or_si128(alone, _mm_andnot_si128(next, escapes[i]));
        const __m128i shifted = _mm_add_epi8(bytes, offset);
        m.parameter |= bits(_mm_cmpgt_epi8(belowParameter, shifted), 16 * i);
        m.parameterOrFinal |= bits(_mm_cmpgt_epi8(belowFinal, shifted), 16 * i);
    }
    m.escapes = __builtin_expect(_mm_movemask_epi8(alone) == 0, 1)
                    ? m.starts
                    : bits(escapes[0], 0) | bits(escapes[1], 16) | bits(escapes[2], 32) | bits(escapes[3], 48);
    return m;
}

// The same masks from 32-byte compares instead of 16-byte ones.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) inline CodeMasks WideMasks(const char* p) {
    const __m256i escape = _mm256_set1_epi8(static_cast<char>(Esc)), bracket = _mm256_set1_epi8('[');
    const __m256i offset = _mm256_set1_epi8(RangeOffset);
    const __m256i belowParameter = _mm256_set1_epi8(BelowParameter), belowFinal = _mm256_set1_epi8(BelowFinal);
    const auto bits = [](__m256i hit, int shift) __attribute__((target("avx2"))) {
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hit))) << shift;
    };
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i lowNext = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1)), bracket);
    const __m256i highNext = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 33)), bracket);
    const __m256i lowEscapes = _mm256_cmpeq_epi8(low, escape), highEscapes = _mm256_cmpeq_epi8(high, escape);
    const __m256i alone = _mm256_or_si256(_mm256_andnot_si256(lowNext, lowEscapes), _mm256_andnot_si256(highNext, highEscapes));
    CodeMasks m;
    m.starts = bits(_mm256_and_si256(lowEscapes, lowNext), 0) | bits(_mm256_and_si256(highEscapes, highNext), 32);
    m.escapes = __builtin_expect(_mm256_testz_si256(alone, alone), 1) ? m.starts : bits(lowEscapes, 0) | bits(highEscapes, 32);
    const __m256i lowShifted = _mm256_add_epi8(low, offset), highShifted = _mm256_add_epi8(high, offset);
    m.parameter = bits(_mm256_cmpgt_epi8(belowParameter, lowShifted), 0) | bits(_mm256_cmpgt_epi8(belowParameter, highShifted), 32);
    m.parameterOrFinal = bits(_mm256_cmpgt_epi8(belowFinal, lowShifted), 0) | bits(_mm256_cmpgt_epi8(belowFinal, highShifted), 32);
    return m;
}

// What a code still open at the end of one window leaves to the next.
struct OpenCode {
    uint64_t inParameters = 0;   // 1: its parameters ran to the window's end
    uint64_t started = 0;        // bit 0 or 1: it started at byte 62 or 63, its parameters start at byte 0 or 1
    bool Open() const { return (inParameters | started) != 0; }
};

// Which bytes of a window are kept, found on its bit masks at once, without a branch per code:
// adding a code's start bit two places on (past ESC, "[") to the mask of parameter bytes carries
// through its parameters to the byte after them (after), a code open from the window before
// carried in at byte 0 or 1; a final letter there is dropped too, so each code's bytes run from
// its start up to its end bit (ends), and ends - starts marks them all (a code still open at the
// window's end has no end bit: the borrow marks it to the top; one open from before starts below
// bit 0). An ESC that starts no code is dropped alone.
inline uint64_t KeptBytes(const CodeMasks& m, OpenCode& open) {
    const uint64_t carried = open.Open();
    unsigned long long sum = 0;
    const unsigned char ranOn = _addcarry_u64(static_cast<unsigned char>(open.inParameters), m.parameter, m.starts << 2 | open.started, &sum);
    const uint64_t after = sum & ~m.parameter;
    const uint64_t ends = after + (after & m.parameterOrFinal);
    open.inParameters = ranOn;
    open.started = m.starts >> 62;
    return ~((ends - m.starts - carried) | (m.escapes & ~m.starts));
}

// The kept bytes of the 64 from p moved to out, eight at a time; where the copy ends. The 64 are
// loaded before anything is stored, so that no store makes the compiler load them again, and each
// half of 32 is moved from where its kept bytes begin, so the halves do not wait on each other.
__attribute__((target("ssse3,popcnt"))) inline char* CompactWindow(const char* p, uint64_t kept, char* out) {
    __m128i bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    // Plain text between codes far apart.
    if (__builtin_expect(kept == ~uint64_t{0}, 0)) {
        for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i), bytes[i]);
        return out + 64;
    }
    uint32_t rest[2] = {static_cast<uint32_t>(kept), static_cast<uint32_t>(kept >> 32)};
    char* at[2] = {out, out + __builtin_popcount(rest[0])};
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        const int half = i / 4;
        const unsigned eight = rest[half] & 0xFF;
        rest[half] >>= 8;
        const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(compaction.index[i % 2][eight]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at[half]), _mm_shuffle_epi8(bytes[i / 2], index));
        at[half] += __builtin_popcount(eight);
    }
    return out + __builtin_popcountll(kept);
}

// 64 bytes at a time, on the masks of NarrowMasks or WideMasks: the same loop either way, taken
// into each of the two functions below with the instructions each may use. The masks of the next
// window are made before this one is moved, so the two overlap. The last bytes, and a code still
// open when fewer than 64 are left, are copied code by code from its ESC (all its bytes were
// dropped, so the copy stands where the code began).
template <CodeMasks (*MasksOf)(const char*)>
[[gnu::always_inline]] __attribute__((target("ssse3,popcnt"))) inline char* CopyWindowsOn(const char* p, const char* end, char* out) {
    const char* const begin = p;
    OpenCode open;
    if (end - p >= 64) {
        uint64_t kept = KeptBytes(MasksOf(p), open);
        for (; end - p >= 128; p += 64) {
            const uint64_t next = KeptBytes(MasksOf(p + 64), open);
            out = CompactWindow(p, kept, out);
            kept = next;
        }
        out = CompactWindow(p, kept, out);
        p += 64;
    }
    if (p > begin && (open.Open() || static_cast<unsigned char>(p[-1]) == Esc)) {
        do --p;
        while (static_cast<unsigned char>(*p) != Esc);
    }
    return CopyCodeByCode(p, end, out);
}

__attribute__((target("ssse3,popcnt"))) char* CopyWindows(const char* p, const char* end, char* out) {
    return CopyWindowsOn<NarrowMasks>(p, end, out);
}

__attribute__((target("avx2,bmi,bmi2,popcnt"))) char* CopyWideWindows(const char* p, const char* end, char* out) {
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

const char* ParametersEnd(const char* p, const char* end, [[maybe_unused]] const char* readable) {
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
