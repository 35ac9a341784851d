// Text screen updates on the terminal: bytes written and time, through the
// renderer the terminal display uses.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "pc/console.h"
#include "display/terminal/key_decoder.h"
#include "display/terminal/terminal_render.h"
#include "data/data_file.h"
#include "shell/program.h"
#include "shell/program_state.h"

namespace {
TextScreen mainMenu() {
    resetConsole();
    Program.currentDataFile.clear();
    drawMainMenu();
    return consoleScreen();
}

// Argument: 1 for 24-bit colour, 0 for the 16 ANSI colours.
void BM_TerminalFullMenuDraw(benchmark::State& state) {
    TextScreen menu = mainMenu();
    std::string out;
    for (auto _ : state) {
        out.clear();
        renderTextScreenEscapes(nullptr, menu, state.range(0) != 0, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_TerminalFullMenuDraw)->Arg(0)->Arg(1);

void BM_TerminalRedrawUnchanged(benchmark::State& state) {
    TextScreen menu = mainMenu();
    TextScreen again = menu;
    std::string out;
    for (auto _ : state) {
        out.clear();
        renderTextScreenEscapes(&menu, again, state.range(0) != 0, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_TerminalRedrawUnchanged)->Arg(0)->Arg(1);

// A typed character echoed in a prompt: one cell and the cursor.
void BM_TerminalEchoOneCharacter(benchmark::State& state) {
    TextScreen before = mainMenu();
    before.cursorVisible = true;
    before.cursorColumn = 10;
    before.cursorRow = 23;
    TextScreen after = before;
    after.cells[22][9].ch = '7';
    after.cursorColumn = 11;
    std::string out;
    for (auto _ : state) {
        out.clear();
        renderTextScreenEscapes(&before, after, state.range(0) != 0, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_TerminalEchoOneCharacter)->Arg(0)->Arg(1);

void BM_TerminalDecodeKeys(benchmark::State& state) {
    std::string input;
    for (int i = 0; i < 100; ++i) input += "abc\x1b[A\x1bOP\x1b[15~\x1bOq\r";
    std::vector<DecodedInput> out;
    for (auto _ : state) {
        KeyDecoder d;
        out.clear();
        decodeBytes(d, input, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}
BENCHMARK(BM_TerminalDecodeKeys);
}  // namespace
