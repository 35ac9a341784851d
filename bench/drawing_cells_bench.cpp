// The graph drawn as character cells for a terminal without images: from
// the recorded frame to the bytes written, whole and after one hotkey.
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include "graph/graph_keys.h"
#include "graph_bench_support.h"
#include "pc/console.h"
#include "display/terminal/drawing_cells.h"
#include "display/headless/headless_display.h"
#include "display/terminal/terminal_render.h"

namespace {
const BenchPairs& pairs() {
    static const BenchPairs p([](long double x, int i) { return 2.5L * expl(0.15L * x) * (1 + 0.03L * sinl(i)); });
    return p;
}

// The exponential fit's entry frame, grid and labels on, as its drawing.
Drawing entryDrawing(GraphView& v) {
    enterGraph(pairs(), v);
    drawGraphFrame({pairs().X, pairs().Y, pairs().n, '3', 10}, v);
    return deviceFramebuffer().drawing;
}

// Arguments: columns, rows.
void BM_GraphAsTextFrame(benchmark::State& state) {
    GraphView v;
    const Drawing d = entryDrawing(v);
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    CellPicture p;
    std::string out;
    for (auto _ : state) {
        out.clear();
        drawingToCells(d, columns, rows, p);
        renderCellPicture(nullptr, p, 0, 0, true, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_GraphAsTextFrame)->Args({80, 25})->Args({160, 50})->Args({240, 70})->Unit(benchmark::kMillisecond);

// The bytes one hotkey's new frame sends after the entry frame, at 80 x 25.
void BM_GraphAsTextHotkey(benchmark::State& state, const char* script) {
    HeadlessDisplay display(script);
    resetConsole();
    attachDisplay(&display);
    GraphView v;
    const Drawing before = entryDrawing(v);
    int16_t colour = 10;
    handleGraphKey(v, colour);
    drawGraphFrame({pairs().X, pairs().Y, pairs().n, '3', colour}, v);
    const Drawing after = deviceFramebuffer().drawing;
    attachDisplay(nullptr);
    CellPicture shown, next;
    drawingToCells(before, 80, 25, shown);
    std::string out;
    for (auto _ : state) {
        out.clear();
        drawingToCells(after, 80, 25, next);
        renderCellPicture(&shown, next, 0, 0, true, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK_CAPTURE(BM_GraphAsTextHotkey, F1, "\"{F1}\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GraphAsTextHotkey, F2, "\"{F2}\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GraphAsTextHotkey, Z, "\"Z\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GraphAsTextHotkey, Right, "\"{Right}\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GraphAsTextHotkey, F9, "\"{F9}\"")->Unit(benchmark::kMillisecond);
}  // namespace
