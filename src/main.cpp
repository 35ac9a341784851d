// tarquenel: keyboard-driven curve fitting on 80-bit data files.
#include <dlfcn.h>
#include <unistd.h>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "pc/console.h"
#include "display/terminal/terminal_display.h"
#include "display/window/window_module.h"
#include "shell/cli.h"
#include "shell/program.h"

namespace {
const char* Usage =
    "Usage: tarquenel [--terminal | --window] [--graphics=sixel|kitty|text]\n"
    "       tarquenel --help | --version\n"
    "%s"
    "\n"
    "Keyboard-driven curve fitting. Data files are the *.DAT files of the\n"
    "current folder: 20-byte records, X then Y as 80-bit extended reals.\n"
    "\n"
    "  --terminal          run in this terminal\n"
    "  --window            run in a window (needs a graphical display)\n"
    "  --graphics=KIND     how the terminal shows the graph (default: detected)\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "With no option the window opens when a graphical display is available,\n"
    "otherwise the program runs in the terminal.\n"
    "\n"
    "Exit status: 0 success; 1 bad data or a file problem, output that cannot\n"
    "be written included; 2 wrong usage, or no graphical display for --window;\n"
    "128 + N when signal N ends the program (129 also when the terminal goes away).\n";

void printUsage(std::FILE* to) { std::fprintf(to, Usage, CliUsage); }

// The window display, loaded from its module beside the program when a
// window is wanted; nullptr when there is no window to open. `why` tells
// why the module could not be used, empty when it was.
std::unique_ptr<Display> openWindow(std::string& why) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        why = "cannot find the program's own folder";
        return nullptr;
    }
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/') + 1) + WindowModuleFile;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        why = dlerror();
        return nullptr;
    }
    auto available = reinterpret_cast<WindowAvailableFunction>(dlsym(module, WindowAvailableEntry));
    auto create = reinterpret_cast<CreateWindowFunction>(dlsym(module, CreateWindowEntry));
    if (!available || !create) {
        why = path + ": not the window module";
        return nullptr;
    }
    // The module stays loaded to the end: the display's code lives in it.
    return available() ? std::unique_ptr<Display>(create()) : nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    // A write past the file size limit then fails as on a full disk, with
    // whole records kept, instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
    if (argc > 1 && isCliCommand(argv[1]))
        return closeStandardOutput(runCliCommand(std::vector<std::string>(argv + 1, argv + argc), {}));
    enum class Choice { Auto, Terminal, Window } choice = Choice::Auto;
    TerminalGraphics graphics = TerminalGraphics::Auto;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return closeStandardOutput(0);
        } else if (arg == "--version") {
            std::puts("tarquenel 3.15");
            return closeStandardOutput(0);
        } else if (arg == "--terminal") {
            choice = Choice::Terminal;
        } else if (arg == "--window") {
            choice = Choice::Window;
        } else if (arg == "--graphics=sixel") {
            graphics = TerminalGraphics::Sixel;
        } else if (arg == "--graphics=kitty") {
            graphics = TerminalGraphics::Kitty;
        } else if (arg == "--graphics=text") {
            graphics = TerminalGraphics::Text;
        } else {
            std::fprintf(stderr, "tarquenel: unknown option '%s'\n\n", visibleText(arg).c_str());
            printUsage(stderr);
            return 2;
        }
    }

    std::unique_ptr<Display> display;
    if (choice == Choice::Window || (choice == Choice::Auto && graphicalSessionNamed())) {
        std::string why;
        display = openWindow(why);
        if (!display && choice == Choice::Window) {
            std::fputs("tarquenel: no graphical display is available for --window\n", stderr);
            if (!why.empty()) std::fprintf(stderr, "tarquenel: %s\n", why.c_str());
            return 2;
        }
    }
    if (!display) display = createTerminalDisplay(graphics);
    if (!display || !display->start()) {
        std::fputs("tarquenel: cannot use this terminal (standard input and output must be a terminal)\n", stderr);
        return 2;
    }
    attachDisplay(display.get());
    int code = runProgram();
    presentScreen();
    // Both ends leave their last screen visible: the closing screen, or the
    // message of a failed start.
    display->stop(consoleScreen(), true);
    attachDisplay(nullptr);
    return code;
}
