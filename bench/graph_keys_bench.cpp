// From one graph hotkey to the next frame on 250 pairs: the key handled,
// the frame redrawn and shown, on the headless display. Keys that open a
// text screen include that screen and the key that leaves it. What is timed
// is the frame: the display takes it as a terminal or window would, without
// the copy of the framebuffer and its drawing list the test display keeps.
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include "graph/graph_keys.h"
#include "graph/graph_screen.h"
#include "graph_bench_support.h"
#include "pc/console.h"
#include "display/headless/headless_display.h"

namespace {
struct KeyRun {
    const char* name;
    const char* script;
};

// Keys from the script as the test display reads them; screens and frames
// only counted, so that a cheap key is not timed as the copy of 300 KB.
struct CountingDisplay : HeadlessDisplay {
    void presentText(const TextScreen&) override { ++textsPresented; }
    void presentGraphics(const Framebuffer& frame) override {
        benchmark::DoNotOptimize(frame.pixels[0][0]);
        ++framesPresented;
    }
    int textsPresented = 0;
};

const KeyRun Keys[] = {
    {"Z", "\"Z\""}, {"z", "\"z\""}, {"X", "\"X\""}, {"x", "\"x\""}, {"Y", "\"Y\""}, {"y", "\"y\""},
    {"plus", "\"+\""}, {"minus", "\"-\""}, {"E", "\"E\""}, {"bracket", "\"[\""}, {"closeBracket", "\"]\""},
    {"paren", "\"(\""}, {"closeParen", "\")\""}, {"slash", "\"/\""}, {"question", "\"?\""},
    {"comma", "\",\""}, {"period", "\".\""}, {"less", "\"<\""}, {"greater", "\">\""}, {"F", "\"F\""},
    {"pad8", "\"8\""}, {"pad2", "\"2\""}, {"pad6", "\"6\""}, {"pad4", "\"4\""}, {"pad9", "\"9\""},
    {"pad1", "\"1\""}, {"pad7", "\"7\""}, {"pad3", "\"3\""},
    {"Up", "\"{Up}\""}, {"Down", "\"{Down}\""}, {"Left", "\"{Left}\""}, {"Right", "\"{Right}\""},
    {"F1", "\"{F1}\""}, {"F2", "\"{F2}\""}, {"F3", "\"{F3}\""}, {"F4", "\"{F4}\""}, {"F5", "\"{F5}\""},
    {"F6", "\"{F6}\""}, {"F7", "\"{F7}\""}, {"F8", "\"{F8}\""}, {"F9", "\"{F9}\""}, {"R", "\"R\""},
    {"Home", "\"{Home}\""},
    // Text screens, each left again.
    {"D", "\"D\" \"{Esc}\""}, {"C", "\"C\" \"{Esc}\""}, {"H", "\"H\" \"{Esc}\""},
    {"V", "\"V\" \"3{Enter}\" \"x\" \"{Enter}\""},
};

void GraphKeyToFrame(benchmark::State& state, const KeyRun* run) {
    static const BenchPairs pairs([](long double x, int i) { return 2 + 3 * x + 0.05L * sinl(i); });
    CountingDisplay display;
    resetConsole();
    attachDisplay(&display);
    GraphView entry;
    enterGraph(pairs, entry);
    GraphView v = entry;
    int16_t colour = 10;
    drawGraphFrame({pairs.X, pairs.Y, pairs.n, '1', colour}, v);
    presentScreen();
    for (auto _ : state) {
        state.PauseTiming();
        v = entry;   // every run starts from the entry view, so limits never stop a key
        display.addKeys(run->script);
        state.ResumeTiming();
        const GraphFrameInputs frame{pairs.X, pairs.Y, pairs.n, '1', colour};
        runGraphReport(handleGraphKey(v, colour), frame, v);
        drawGraphFrame({pairs.X, pairs.Y, pairs.n, '1', colour}, v);
        presentScreen();
    }
    attachDisplay(nullptr);
}

const bool Registered = [] {
    for (const KeyRun& k : Keys)
        benchmark::RegisterBenchmark((std::string("GraphKeyToFrame/") + k.name).c_str(), GraphKeyToFrame, &k)
            ->Unit(benchmark::kMillisecond);
    return true;
}();
}  // namespace
