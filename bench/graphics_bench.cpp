// Rasterising a heavy graph frame, and encoding real graph frames for the terminal.
#include <benchmark/benchmark.h>
#include <cmath>
#include "display/terminal/image_encoding.h"
#include "graph_bench_support.h"
#include "pc/graphics_device.h"

namespace {
// 20 sweeps of 640 short thick segments each (12 800 in all), 200 data
// circles and 40 labels, on a cleared screen.
void heavyFrame() {
    clearDevice();
    setLineStyle(SolidLine, 0, 3);
    for (int sweep = 0; sweep < 20; ++sweep) {
        setColor(1 + sweep % 15);
        moveTo(0, static_cast<int16_t>(24 * sweep));
        for (int x = 1; x <= 640; ++x) {
            lineTo(static_cast<int16_t>(x), static_cast<int16_t>(24 * sweep + 20 * std::sin(x / 40.0)));
        }
    }
    setLineStyle(SolidLine, 0, 1);
    setColor(15);
    for (int i = 0; i < 200; ++i) circle(static_cast<int16_t>(3 * i + 20), static_cast<int16_t>(240 + (i * 37) % 200 - 100), 5);
    setTextStyle(SmallFont, VerticalDirection, 4);
    for (int i = 0; i < 30; ++i) drawText(static_cast<int16_t>(20 * i + 14), 300, "-12.50");
    setTextStyle(SmallFont, HorizontalDirection, 6);
    for (int i = 0; i < 10; ++i) drawText(35, static_cast<int16_t>(14 + 12 * i), "Y = A * EXP(B * X)");
}

// Real graph frames as the graph screen shows them on 250 pairs: the entry
// view of a power fit (grid, axes, curve, markers, labels, overlay), and the
// same zoomed out with the densest grid, the dearest frame to encode.
const Framebuffer& graphFrame(int kind) {
    static const Framebuffer frames[2] = {[] {
        static const BenchPairs pairs([](long double x, int i) { return 5 * powl(x, 1.5L) * (1 + 0.01L * sinl(i)); });
        GraphView v;
        enterGraph(pairs, v);
        drawGraphFrame({pairs.X, pairs.Y, pairs.n, '2', 10}, v);
        Framebuffer f = deviceFramebuffer();
        leaveGraphMode();
        return f;
    }(), [] {
        static const BenchPairs pairs([](long double x, int i) { return 5 * powl(x, 1.5L) * (1 + 0.01L * sinl(i)); });
        GraphView v;
        enterGraph(pairs, v);
        v.gridExponentShiftX = v.gridExponentShiftY = -40;
        v.zoom = 1 / 64.0L;
        drawGraphFrame({pairs.X, pairs.Y, pairs.n, '2', 10}, v);
        Framebuffer f = deviceFramebuffer();
        leaveGraphMode();
        return f;
    }()};
    return frames[kind];
}

void BM_RasteriseHeavyFrame(benchmark::State& state) {
    enterGraphMode(VgaHighMode);
    for (auto _ : state) {
        heavyFrame();
        benchmark::DoNotOptimize(deviceFramebuffer().pixels[240][320]);
    }
    leaveGraphMode();
}
BENCHMARK(BM_RasteriseHeavyFrame)->Unit(benchmark::kMillisecond);

// Arguments: the image width (the height is its 4:3 share) and the frame
// (0 the entry view, 1 the densest grid).
void BM_EncodeSixel(benchmark::State& state) {
    const Framebuffer& f = graphFrame(static_cast<int>(state.range(1)));
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string s = encodeSixel(f, width, height);
        bytes = s.size();
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeSixel)->ArgNames({"width", "frame"})
    ->ArgsProduct({{480, 512, 640, 960, 1000, 1280, 1600, 1920, 3840}, {0, 1}})->Unit(benchmark::kMillisecond);

// Argument: the frame (0 the entry view, 1 the densest grid).
void BM_EncodeKitty(benchmark::State& state) {
    const Framebuffer& f = graphFrame(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string s = encodeKitty(f, 1, 80, 25);
        bytes = s.size();
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeKitty)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
