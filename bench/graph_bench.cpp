// One complete graph frame: fit, curve, axes, markers, grid, labels and
// overlay, rasterised into the framebuffer.
#include <benchmark/benchmark.h>
#include <cmath>
#include "graph_bench_support.h"

namespace {
// Arguments: model key, curve refinement exponent (0 default, 6 for 64 times
// finer), and a hostile key history: 1 far past every bound, 2 the dearest
// history that still sweeps point by point.
void GraphFrame(benchmark::State& state) {
    static const BenchPairs pairs([](long double x, int i) { return 5 * powl(x, 1.5L) * (1 + 0.01L * sinl(i)); });
    GraphView v;
    enterGraph(pairs, v);
    char key = static_cast<char>(state.range(0));
    v.stepRefinement = ldexpl(1, static_cast<int>(state.range(1)));
    if (state.range(2) == 2) {
        // The longest sweep still drawn point by point (key E), a full scan,
        // zoomed out and with the densest grid.
        v.stepRefinement = 64;
        v.gridExponentShiftX = v.gridExponentShiftY = -40;
        v.zoom = 1 / 64.0L;
        v.fullScale = key == '6';
    }
    if (state.range(2) == 1) {
        // Many "+" and "," and "<", zoomed out as far as the keys allow.
        v.stepRefinement = ldexpl(1, 60);
        v.gridExponentShiftX = v.gridExponentShiftY = -40;
        v.zoom = 1 / 16384.0L;
        v.fullScale = key == '6';
    }
    for (auto _ : state) {
        drawGraphFrame({pairs.X, pairs.Y, pairs.n, key, 10}, v);
        benchmark::DoNotOptimize(deviceFramebuffer().pixels[0][0]);
    }
}
}  // namespace

BENCHMARK(GraphFrame)->ArgNames({"model", "refine", "hostile"})
    ->Args({'1', 0, 0})->Args({'2', 0, 0})
    ->Args({'1', 6, 0})->Args({'2', 6, 0})
    ->Args({'1', 0, 1})->Args({'2', 0, 1})->Args({'G', 0, 1})->Args({'6', 0, 1})
    ->Args({'1', 0, 2})->Args({'6', 0, 2})
    ->Unit(benchmark::kMillisecond);
