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
#include "display/terminal/terminal_caps.h"
#include "display/terminal/terminal_display.h"
#include "display/window/window_module.h"
#include "shell/cli.h"
#include "shell/program.h"

// Generated at build time: 3.15, then the commit's date and hash.
extern const char* const ProgramVersion;

namespace {
const char* Usage =
    "Usage: tarquenel [--terminal | --window] [--graphics=sixel|kitty|text]\n"
    "       tarquenel -h | --help | -V | --version\n"
    "%s"
    "\n"
    "Keyboard-driven curve fitting. Data files are the *.DAT files of the\n"
    "current folder: 20-byte records, X then Y as 80-bit extended reals.\n"
    "\n"
    "  --terminal          run in this terminal\n"
    "  --window            run in a window (needs a graphical display)\n"
    "  --graphics=KIND     how the terminal shows the graph (default: detected)\n"
    "  -h, --help          show this text\n"
    "  -V, --version       show the version\n"
    "\n"
    "With no option the window opens when a graphical display is available,\n"
    "otherwise the program runs in the terminal.\n"
    "\n"
    "Exit status: 0 success; 1 bad data or a file problem, output that cannot\n"
    "be written included; 2 wrong usage, no graphical display for --window, or\n"
    "a terminal type (TERM) unset, dumb or unknown;\n"
    "128 + N when signal N ends the program (129 also when the terminal goes away).\n";

const char* const TermAdvice = "set it to this terminal's type (for example TERM=xterm-256color) or use --window";

void printUsage(std::FILE* to) { std::fprintf(to, Usage, cliUsage()); }

// The window display, loaded from its module when a window is wanted;
// nullptr when there is no window to open. The module is looked for where
// an installed tree keeps it, relative to the program's own folder (so any
// prefix and a moved tree work), then beside the program (the build folder).
// `why` tells why no module could be used, empty when one was.
std::unique_ptr<Display> openWindow(std::string& why) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        why = "cannot find the program's own folder";
        return nullptr;
    }
    std::string folder(self, static_cast<size_t>(n));
    folder.resize(folder.rfind('/') + 1);
    void* module = nullptr;
    std::string path;
    for (const std::string& where : {folder + TQ_MODULE_FROM_BIN + "/", folder}) {
        path = where + WindowModuleFile;
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module) break;
        why += (why.empty() ? "" : "; ") + std::string(dlerror());
    }
    if (!module) return nullptr;
    why.clear();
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
        } else if (arg == "--version" || arg == "-V") {
            std::printf("tarquenel %s\n", ProgramVersion);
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
    if (!display) {
        // Without a terminal type nothing says how to move the cursor or
        // colour a cell: the screens would arrive as stray escape codes.
        const char* term = std::getenv("TERM");
        if (!terminalTypeUsable(term)) {
            if (term && *term)
                std::fprintf(stderr, "tarquenel: TERM=%s cannot show the program's screens; %s\n",
                             visibleText(term).c_str(), TermAdvice);
            else
                std::fprintf(stderr, "tarquenel: TERM is %s, so the screens cannot be drawn; %s\n",
                             term ? "empty" : "not set", TermAdvice);
            return 2;
        }
        display = createTerminalDisplay(graphics);
    }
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
