// A block of a coloured capture copied without its colour codes, the way the capture reader does it
// (one read block at a time), beside memcpy of the same block in the same run, each way of copying:
//   - a block of the generated game's coloured capture (few short codes a line, short lines);
//   - a block of the real coloured sessions in tests/data (many codes, long runs of text and codes,
//     characters of more than one byte).

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "beside_peer.h"
#include "explored_game.h"
#include "generator/capture_writer.h"
#include "import/colour_codes.h"
#include "test_data.h"

namespace corvane {
namespace {

constexpr std::size_t Block = std::size_t{1} << 18;   // the size the reader reads a file in
constexpr std::size_t Slack = 64;                     // read and written past the ends at most

std::string RepeatedToBlock(const std::string& text) {
    std::string block;
    while (block.size() < Block) block += text;
    block.resize(Block);
    return block;
}

const std::string& GeneratedBlock() {
    static const std::string block = RepeatedToBlock(generator::WriteCapture(ExploredGame(), {.ansi = true}));
    return block;
}

const std::string& RealBlock() {
    static const std::string block = [] {
        std::string sessions;
        for (const char* name : {"session-twist-sector_and_port-decoded-ansi.txt", "session-twist-multiple-sectors-ansi.txt",
                                 "session-twist-port-buy-ansi.txt", "session-twist-probe-ansi.txt"}) {
            std::ifstream in(testing::FixturePath(name), std::ios::binary);
            sessions.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return RepeatedToBlock(sessions);
    }();
    return block;
}

// range(0): 0 the generated block, 1 the real one; range(1): the way of copying.
void BM_CopyWithoutColourCodes(benchmark::State& state) {
    const std::string& text = state.range(0) == 0 ? GeneratedBlock() : RealBlock();
    const auto way = static_cast<ColourCodeCopy>(state.range(1));
    // The slack the copy may read and write past the ends, as the reader leaves it.
    std::string in = text + std::string(Slack, '\0');
    std::vector<char> out(Block + Slack), copy(Block + Slack);
    const char* copied = nullptr;
    bench::TimeBesidePeer(
        state,
        [&] {
            copied = CopyWithoutColourCodes(in.data(), in.data() + Block, out.data(), way);
            benchmark::DoNotOptimize(copied);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(copy.data(), in.data(), Block);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    state.counters["kept_share"] = static_cast<double>(copied - out.data()) / static_cast<double>(Block);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Block));
}
BENCHMARK(BM_CopyWithoutColourCodes)
    ->ArgNames({"real", "way"})
    ->ArgsProduct({{0, 1},
                   {static_cast<int>(ColourCodeCopy::Fastest), static_cast<int>(ColourCodeCopy::Shuffles),
                    static_cast<int>(ColourCodeCopy::CodeByCode)}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
