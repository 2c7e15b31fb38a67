// Putting a map on the terminal: the picture is encoded once per map, while the user waits, so
// it must take well under a frame next to the drawing. Measured on a busy 640 x 480 picture (80
// filled discs, 400 lines, text) for three windows: one shrunk to 8 x 16 cells, one at 1:1, and a
// large one. Peers: the scaling alone, and base64 of the same RGB bytes.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/picture_encoders.h"

namespace corvane {
namespace {

const Surface& BusyPicture() {
    static const Surface picture = [] {
        Surface s(640, 480);
        uint32_t seed = 2002;
        auto next = [&](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
        };
        for (int i = 0; i < 400; ++i) {
            s.SetColour(i % 3 == 0 ? 9 : 7);
            s.Line(next(640), next(480), next(640), next(480));
        }
        for (int i = 0; i < 80; ++i) {
            const int x = 20 + next(600), y = 20 + next(440);
            s.SetColour(15);
            s.Circle(x, y, 17);
            s.FloodFill(x, y, 1 + next(14), 15);
            s.SetColour(0);
            s.SetTextJustify(HJustify::Center, VJustify::Center);
            s.OutTextXY(x, y, std::to_string(next(5000)));
        }
        return s;
    }();
    return picture;
}

const TerminalArea Areas[] = {{80, 25, 0, 0}, {80, 25, 800, 500}, {240, 67, 1920, 1072}};

PictureLayout Layout(const benchmark::State& state) {
    return FitPicture(640, 480, Areas[state.range(0)]);
}

// One encoder on the busy picture, for the state's window; the counters give the size it makes.
void EncodeBusyPicture(benchmark::State& state, std::string (*encode)(const Surface&, const PictureLayout&)) {
    const PictureLayout layout = Layout(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = encode(BusyPicture(), layout);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["width"] = layout.width;
    state.counters["KB"] = static_cast<double>(bytes) / 1024;
}

void BM_EncodeSixel(benchmark::State& state) { EncodeBusyPicture(state, EncodeSixel); }
BENCHMARK(BM_EncodeSixel)->ArgName("window")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_EncodeKitty(benchmark::State& state) { EncodeBusyPicture(state, EncodeKitty); }
BENCHMARK(BM_EncodeKitty)->ArgName("window")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ScaleOnly(benchmark::State& state) {
    const PictureLayout layout = Layout(state);
    for (auto _ : state) benchmark::DoNotOptimize(ScalePicture(BusyPicture(), layout.width, layout.height).data());
}
BENCHMARK(BM_ScaleOnly)->ArgName("window")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Base64Only(benchmark::State& state) {
    const PictureLayout layout = Layout(state);
    const std::vector<uint8_t> rgb(static_cast<std::size_t>(layout.columns * layout.cellWidth) *
                                       static_cast<std::size_t>(layout.rows * layout.cellHeight) * 3,
                                   0x55);
    for (auto _ : state) benchmark::DoNotOptimize(Base64(rgb).data());
}
BENCHMARK(BM_Base64Only)->ArgName("window")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
