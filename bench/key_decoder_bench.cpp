// The key decoder on a paste of a large capture's worth of text: it sits between every byte the
// terminal sends and the program, so a paste of a few megabytes must not be felt.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/key_decoder.h"

namespace corvane {
namespace {

// Typed and pasted text as terminals send it: plain and accented letters, arrows, an OSC answer,
// a kitty graphics answer and a byte that is no UTF-8.
std::string MixedInput(std::size_t size) {
    const std::string piece =
        "Sector  : 1234 in The Federation.\r"
        "Warps to Sector(s) :  2 - 3 - (4)\r"
        "caf\xc3\xa9 \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 \x1b[A\x1b[1;5C\x1bOP"
        "\x1b]11;rgb:0000/0000/0000\x1b\\\x1b_Gi=31;OK\x1b\\\xff\r";
    std::string input;
    while (input.size() < size) input += piece;
    return input;
}

void BM_DecodePaste(benchmark::State& state) {
    const std::string input = MixedInput(static_cast<std::size_t>(state.range(0)));
    const InputEncoding encoding = state.range(1) ? InputEncoding::Utf8 : InputEncoding::Bytes;
    for (auto _ : state) {
        DecodedInput out = DecodeInput(input, encoding);
        benchmark::DoNotOptimize(out.keys.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}
BENCHMARK(BM_DecodePaste)->Args({1 << 20, 1})->Args({1 << 20, 0})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
