// Window display: time from a key event to the presented frame, through the
// console as the program uses it (read the key, draw, present).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include "graph/graph_frame.h"
#include "graph/graph_view.h"
#include "pc/console.h"
#include "pc/graphics_device.h"
#include "display/window/window_display.h"
#include "data/data_file.h"
#include "shell/program.h"
#include "shell/program_state.h"

namespace {
Display* windowForBench() {
    static std::unique_ptr<Display> display = [] {
        // Without a desktop, SDL's offscreen-capable dummy driver stands in.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::unique_ptr<Display> d = createWindowDisplay();
        if (d && !d->start()) d.reset();
        return d;
    }();
    return display.get();
}

void pushKey(char c) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.text[0] = c;
    SDL_PushEvent(&e);
}

void BM_WindowKeyToTextFrame(benchmark::State& state) {
    Display* d = windowForBench();
    if (!d) {
        state.SkipWithError("no SDL video");
        return;
    }
    resetConsole();
    attachDisplay(d);
    Program.currentDataFile.clear();
    drawMainMenu();
    presentScreen();
    for (auto _ : state) {
        pushKey('1');
        benchmark::DoNotOptimize(readKey());
        drawMainMenu();
        presentScreen();
    }
    attachDisplay(nullptr);
}
BENCHMARK(BM_WindowKeyToTextFrame)->Unit(benchmark::kMillisecond);

// A real graph frame: 250 pairs, straight-line fit, curve, grid and labels,
// in a window of the given whole multiple of the screen (as it opens on a
// large desktop), scaled pixel for pixel.
void BM_WindowKeyToGraphFrame(benchmark::State& state) {
    Display* d = windowForBench();
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (!d || !window) {
        state.SkipWithError("no SDL video");
        return;
    }
    const int scale = static_cast<int>(state.range(0));
    SDL_SetWindowSize(window, FrameWidth * scale, FrameHeight * scale);
    SDL_PumpEvents();
    static long double X[251], Y[251];
    const int16_t n = 250;
    for (int i = 1; i <= n; ++i) {
        X[i] = i * 0.1L;
        Y[i] = 5 * powl(X[i], 1.5L) * (1 + 0.01L * sinl(i));
    }
    long double minX, maxAbsX, maxAbsY;
    measureData(X, Y, n, minX, maxAbsX, maxAbsY);
    resetConsole();
    attachDisplay(d);
    enterGraphMode(2);
    setGraphicsVisible(true);
    GraphView view;
    initGraphView(2, minX, maxAbsX, maxAbsY, view);
    for (auto _ : state) {
        pushKey('+');
        benchmark::DoNotOptimize(readKey());
        drawGraphFrame({X, Y, n, '1', 10}, view);
        presentScreen();
    }
    setGraphicsVisible(false);
    attachDisplay(nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    state.counters["width"] = w;
    SDL_SetWindowSize(window, FrameWidth, FrameHeight);
}
BENCHMARK(BM_WindowKeyToGraphFrame)->ArgName("scale")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
}  // namespace
