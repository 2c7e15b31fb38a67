#pragma once
// Colour codes dropped from a whole block of a capture at once, before its lines are read: ESC,
// "[", parameters (bytes 0x30-0x3F), then a final letter (0x40-0x7E), as AnsiStripper drops them
// one byte at a time. A byte that breaks a code off is text; a lone ESC is dropped.

namespace corvane {

// How a block is gone through: 64 bytes at a time on bit masks of them, the kept bytes moved with
// byte shuffles (where the processor has SSSE3 and POPCNT), the masks made with 32-byte compares
// where it has AVX2 and BMI as well (Fastest) or with 16-byte ones (Shuffles); or from one colour
// code to the next, which every processor runs. All copy the same.
enum class ColourCodeCopy { Fastest, Shuffles, CodeByCode };

// Copies [p, end) to out without its colour codes and returns where the copy ends. A code cut short
// by end is copied as it is, for the reader to take up byte by byte with the next block. Reads up
// to 64 bytes past end and writes up to 64 past the copy's end.
char* CopyWithoutColourCodes(const char* p, const char* end, char* out, ColourCodeCopy way = ColourCodeCopy::Fastest);

// Where the parameters of the colour code at p (ESC, "[") end: the first byte after them, which
// may lie at or past end. The 16 bytes from p are read at once when they lie before readable.
const char* ParametersEnd(const char* p, const char* end, const char* readable);

}  // namespace corvane
