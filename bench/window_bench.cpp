// Window display: time from a key event to the presented frame, through the
// console as the program uses it (read the key, draw, present).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include "platform/console.h"
#include "platform/graphics_device.h"
#include "platform/window_display.h"
#include "shell/program.h"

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
    CurrentDataFile.clear();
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

void BM_WindowKeyToGraphFrame(benchmark::State& state) {
    Display* d = windowForBench();
    if (!d) {
        state.SkipWithError("no SDL video");
        return;
    }
    resetConsole();
    attachDisplay(d);
    setGraphicsVisible(true);
    Framebuffer& fb = deviceFramebuffer();
    int shift = 0;
    for (auto _ : state) {
        pushKey('+');
        benchmark::DoNotOptimize(readKey());
        // A new frame: grid, axes and a curve, as a graph frame has.
        ++shift;
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x) fb.pixels[y][x] = (x % 64 == 0 || y % 48 == 0) ? 8 : 1;
        for (int x = 0; x < FrameWidth; ++x) {
            int y = 240 + static_cast<int>(200 * std::sin((x + shift) / 60.0));
            fb.pixels[y][x] = 14;
        }
        fb.dirty = true;
        presentScreen();
    }
    setGraphicsVisible(false);
    attachDisplay(nullptr);
}
BENCHMARK(BM_WindowKeyToGraphFrame)->Unit(benchmark::kMillisecond);
}  // namespace
