// One graph frame of each of the sixteen models, at default steps and 64 and
// 128 times finer; and the dense grid a real key history reaches.
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include "display/terminal/image_encoding.h"
#include "graph/graph_keys.h"
#include "graph_bench_support.h"
#include "pc/console.h"
#include "display/headless/headless_display.h"

namespace {
const char ModelKeys[] = "123456789ABCDEFG";

// Positive pairs near a power curve, so every model can be fitted.
const BenchPairs& powerPairs() {
    static const BenchPairs pairs([](long double x, int i) { return 5 * powl(x, 1.5L) * (1 + 0.01L * sinl(i)); });
    return pairs;
}

void GraphFrameModel(benchmark::State& state) {
    const BenchPairs& pairs = powerPairs();
    GraphView v;
    enterGraph(pairs, v);
    const char key = ModelKeys[state.range(0)];
    v.stepRefinement = ldexpl(1, static_cast<int>(state.range(1)));
    state.SetLabel(std::string("model ") + key);
    for (auto _ : state) {
        drawGraphFrame({pairs.X, pairs.Y, pairs.n, key, 10}, v);
        benchmark::DoNotOptimize(deviceFramebuffer().pixels[0][0]);
    }
}
BENCHMARK(GraphFrameModel)->ArgNames({"model", "refine"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 15, 1), {0, 6, 7}})
    ->Unit(benchmark::kMillisecond);

// The frame after a key history typed on the graph: E (64 times finer), F
// (full scale), z (zoom out), then `columns` presses of "," and `rows` of
// "<", each making the grid ten times denser.
void DenseGridFrame(benchmark::State& state) {
    const BenchPairs& pairs = powerPairs();
    HeadlessDisplay display;
    resetConsole();
    attachDisplay(&display);
    GraphView v;
    enterGraph(pairs, v);
    const char key = ModelKeys[state.range(0)];
    std::string script = "\"E\" \"F\" \"z\"";
    for (int i = 0; i < state.range(1); ++i) script += " \",\"";
    for (int i = 0; i < state.range(2); ++i) script += " \"<\"";
    display.addKeys(script);
    int16_t colour = 10;
    const int keys = 3 + static_cast<int>(state.range(1) + state.range(2));
    for (int i = 0; i < keys; ++i) {
        handleGraphKey(v, colour);
    }
    // With a sixel width, the frame is also encoded as a terminal of that
    // width would be sent it: the bulk of such a frame's way to the screen.
    const int sixelWidth = static_cast<int>(state.range(3));
    size_t bytes = 0;
    for (auto _ : state) {
        drawGraphFrame({pairs.X, pairs.Y, pairs.n, key, colour}, v);
        if (sixelWidth) bytes = encodeSixel(deviceFramebuffer(), sixelWidth, sixelWidth * 3 / 4).size();
        benchmark::DoNotOptimize(deviceFramebuffer().pixels[0][0]);
    }
    if (sixelWidth) state.counters["bytes"] = static_cast<double>(bytes);
    attachDisplay(nullptr);
}
BENCHMARK(DenseGridFrame)->ArgNames({"model", "columns", "rows", "sixel"})
    ->Args({0, 40, 0, 0})->Args({0, 40, 40, 0})->Args({5, 40, 40, 0})
    ->Args({5, 40, 40, 1920})
    ->Unit(benchmark::kMillisecond);
}  // namespace
