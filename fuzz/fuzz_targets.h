#pragma once
// The fuzz targets: each takes one input and checks the invariants that must hold for any input.
// The same functions run under libFuzzer and, over the saved corpora, in the test suite.

#include <cstddef>
#include <cstdint>

namespace corvane::fuzz {

// A broken invariant. Under libFuzzer it aborts, so the input is saved as a crash; in the test
// suite it throws, so the replay names the input that broke it.
[[noreturn]] void Fail(const char* what);

inline void Require(bool holds, const char* what) {
    if (!holds) Fail(what);
}

// The capture parsers on universes of several sizes (the first byte picks one).
void CaptureImport(const uint8_t* data, std::size_t size);
// The data file decoder: whatever it accepts must save and open again field for field.
void DataFile(const uint8_t* data, std::size_t size);
// Every analysis on a damaged database of a small universe.
void Analyses(const uint8_t* data, std::size_t size);
// The terminal's byte-to-key decoder.
void KeyInput(const uint8_t* data, std::size_t size);

}  // namespace corvane::fuzz
