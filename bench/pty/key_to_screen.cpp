// The real program on a pseudo-terminal whose far end answers the program's
// probes as a sixel, a kitty, a plain or a silent terminal would. Prints, for
// each kind and terminal pixel size, the time from the program's start to the
// last byte of its title screen, and the time from a graph key written to the
// last byte of the program's answer (median, 95th percentile and slowest).
//
//   tq_pty_bench [KEY-ROUNDS [PATH-TO-TARQUENEL]]    (default: 4 rounds, the one built)
// TQ_PTY_KIND=sixel (kitty, plain, silent) runs one kind; TQ_PTY_PER_KEY=1
// prints every key's figure and byte count on standard error.
#include <pty.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "data/data_file.h"

namespace {
using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Kind {
    const char* name;
    const char* term;
    bool answers, kitty, sixel;
};
const Kind Kinds[] = {
    {"sixel", "xterm-256color", true, false, true},
    {"kitty", "xterm-kitty", true, true, false},
    {"plain", "xterm-256color", true, false, false},
    {"silent", "xterm-256color", false, false, false},
};

struct Size {
    int columns, rows, pixelWidth, pixelHeight;
};
// The smallest terminal (80 x 25 cells of 8 x 16, where the image is
// smaller than the frame), then cells of 10 x 20 up to an image 1920 wide.
const Size Sizes[] = {{80, 25, 640, 400},     {80, 25, 800, 500},     {128, 40, 1280, 800},
                      {160, 50, 1600, 1000}, {192, 73, 1920, 1460}};

class Session {
public:
    Session(const char* binary, const char* folder, const Kind& kind, const Size& size) : kind_(kind) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(size.columns);
        ws.ws_row = static_cast<unsigned short>(size.rows);
        ws.ws_xpixel = static_cast<unsigned short>(size.pixelWidth);
        ws.ws_ypixel = static_cast<unsigned short>(size.pixelHeight);
        started = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            if (chdir(folder) != 0) _exit(126);
            setenv("TERM", kind.term, 1);
            for (const char* name : {"TMUX", "STY", "TERM_PROGRAM", "COLORTERM", "DISPLAY", "WAYLAND_DISPLAY"})
                unsetenv(name);
            execl(binary, binary, "--terminal", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Session() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool ok() const { return pid_ > 0 && master_ >= 0; }

    // Reads until the program has been silent for quietMs; answers its
    // probes on the way. The time of the last byte read.
    Clock::time_point settle(int quietMs) {
        Clock::time_point last = Clock::now();
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, quietMs) <= 0) return last;
            char buffer[65536];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return last;
            last = Clock::now();
            bytes += static_cast<size_t>(n);
            seen_.append(buffer, static_cast<size_t>(n));
            answerProbes();
            // Only the tail can hold the start of a probe still arriving.
            if (seen_.size() > 64) seen_.erase(0, seen_.size() - 64);
        }
    }
    void type(const std::string& keys) {
        if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::perror("write");
    }

    Clock::time_point started;
    size_t bytes = 0;

private:
    void answerProbes() {
        if (!kind_.answers) return;
        for (;;) {
            const size_t kitty = seen_.find("\x1b_Gi=31,"), attributes = seen_.find("\x1b[c");
            if (kitty == std::string::npos && attributes == std::string::npos) return;
            if (kitty < attributes) {
                if (kind_.kitty) type("\x1b_Gi=31;OK\x1b\\");
                seen_.erase(0, kitty + 8);
            } else {
                type(kind_.sixel ? "\x1b[?62;4;22c" : "\x1b[?62;22c");
                seen_.erase(0, attributes + 3);
            }
        }
    }

    const Kind& kind_;
    pid_t pid_ = -1;
    int master_ = -1;
    std::string seen_;
};

// 250 pairs on y = 5 x^1.5 with a little scatter, as the graph benchmarks use.
bool writeDataFile(const std::string& path) {
    DataFile file;
    if (!createDataFile(file, path)) return false;
    for (int i = 1; i <= 250; ++i) {
        DataRecord r;
        r.x = i * 0.1L;
        r.y = 5 * powl(r.x, 1.5L) * (1 + 0.01L * sinl(i));
        if (!writeRecord(file, r)) return false;
    }
    closeDataFile(file);
    return true;
}

struct Figures {
    double median = 0, p95 = 0, slowest = 0;
};
Figures summarise(std::vector<double> ms) {
    Figures f;
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.p95 = ms[std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1)];
    f.slowest = ms.back();
    return f;
}

// Graph keys that each redraw the graph, in pairs that undo each other, and
// two text screens opened and left (letters typed as their other case arrive
// as the program's capitals: CapsLock is on) with Enter (Esc would add the terminal's
// wait that tells a lone Esc from a key sequence); the comparison report is
// left out (it paces itself line by line).
const char* const GraphKeys[] = {"Z", "z", "X", "x", "Y", "y", "/", "/", "?", "?", "f", "f", "8", "2", "6", "4",
                                 "+", "-", ",", ".", "<", ">", "c", "\r", "h", "\r"};
constexpr int QuietMs = 40;
}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const char* program = argc > 2 ? argv[2] : TQ_PROGRAM;
    char binary[PATH_MAX];
    if (!realpath(program, binary)) {
        std::perror(program);
        return 2;
    }
    char folder[] = "/tmp/tq-pty-bench-XXXXXX";
    if (!mkdtemp(folder) || !writeDataFile(std::string(folder) + "/POWER.DAT")) {
        std::fprintf(stderr, "cannot write the data file\n");
        return 1;
    }

    std::printf("%-7s %-10s %12s %12s %12s %12s %10s\n", "kind", "pixels", "start ms", "key median", "key 95 %",
                "key slowest", "keys");
    const char* only = std::getenv("TQ_PTY_KIND");        // one kind only, by name
    const bool perKey = std::getenv("TQ_PTY_PER_KEY") != nullptr;   // each key's figure on stderr
    for (const Kind& kind : Kinds) {
        if (only && std::strcmp(only, kind.name) != 0) continue;
        for (const Size& size : Sizes) {
            // The silent terminal only differs at start.
            if (!kind.answers && &size != &Sizes[0]) continue;
            std::vector<double> starts, keys;
            for (int run = 0; run < 5; ++run) {
                Session s(binary, folder, kind, size);
                if (!s.ok()) return 1;
                // Longer than any probe wait, so the title screen is complete.
                starts.push_back(msBetween(s.started, s.settle(kind.answers ? 200 : 600)));
                if (run > 0 || !kind.answers) continue;
                // Title, main menu, load POWER.DAT (typed in small letters: CapsLock is on), curve-fit menu, power fit.
                for (const char* step : {"x", "2", "power\r", "5", "2"}) {
                    s.type(step);
                    s.settle(150);
                }
                for (int r = 0; r < rounds; ++r)
                    for (const char* key : GraphKeys) {
                        const size_t before = s.bytes;
                        const Clock::time_point sent = Clock::now();
                        s.type(key);
                        keys.push_back(msBetween(sent, s.settle(QuietMs)));
                        if (perKey)
                            std::fprintf(stderr, "%s %dx%d key %d: %.2f ms, %zu bytes\n", kind.name, size.pixelWidth,
                                         size.pixelHeight, key[0], keys.back(), s.bytes - before);
                    }
            }
            const Figures start = summarise(starts), key = summarise(keys);
            char pixels[16];
            std::snprintf(pixels, sizeof pixels, "%dx%d", size.pixelWidth, size.pixelHeight);
            if (keys.empty())
                std::printf("%-7s %-10s %12.1f %12s %12s %12s %10s\n", kind.name, pixels, start.median, "-", "-", "-",
                            "-");
            else
                std::printf("%-7s %-10s %12.1f %12.2f %12.2f %12.2f %10zu\n", kind.name, pixels, start.median,
                            key.median, key.p95, key.slowest, keys.size());
            std::fflush(stdout);
        }
    }
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    return 0;
}
