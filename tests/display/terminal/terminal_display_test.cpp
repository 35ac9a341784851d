// The terminal display on a pseudo-terminal: a child process owns the
// display (its controlling terminal is the pty), the test plays the terminal.
#include "display/terminal/terminal_display.h"
#include "pc/console.h"
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {
int threadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

// The child of a fork only has the forking thread; in a process where other
// tests left threads (SDL's, say) it can deadlock on a lock one of them held.
// ctest runs every test in its own process, where this never happens.
class TerminalDisplayPty : public ::testing::Test {
protected:
    void SetUp() override {
        if (threadCount() > 1) GTEST_SKIP() << "other threads are running; run this test on its own";
    }
};

// Bounds for waits that end as soon as what they wait for happens: generous,
// so a loaded machine is never mistaken for a fault.
constexpr int PatientMs = 30000;

struct Result {
    int event = -1, code = -1, scan = -1;
    long waitedMs = -1;
};

class PtyTerminal {
public:
    // body runs in the child with a started display and writes Results.
    template <typename Body>
    void run(Body body, TerminalGraphics graphics = TerminalGraphics::Auto, unsigned short rows = 25) {
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        winsize size{};
        size.ws_col = 80;
        size.ws_row = rows;   // no pixel size: the display must ask for it
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::close(out[0]);
            setenv("TERM", "xterm-256color", 1);
            unsetenv("TMUX");
            unsetenv("STY");
            unsetenv("COLORTERM");
            unsetenv("TERM_PROGRAM");
            auto display = createTerminalDisplay(graphics);
            if (!display->start()) _exit(10);
            body(*display, out[1]);
            TextScreen last;
            for (int c = 0; c < 5; ++c) last.cells[0][c].ch = static_cast<unsigned char>("BYE!!"[c]);
            last.cursorColumn = 1;
            last.cursorRow = 2;
            display->stop(last, true);
            _exit(0);
        }
        ::close(out[1]);
        results_ = out[0];
    }
    ~PtyTerminal() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
        if (results_ >= 0) ::close(results_);
    }

    // Reads what the program wrote until `text` appears.
    bool readUntil(const std::string& text) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(PatientMs);
        while (output.find(text) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    void drain(int waitMs) {
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, waitMs) > 0) {
            char buffer[4096];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return;
            output.append(buffer, static_cast<size_t>(n));
        }
    }
    void type(const std::string& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    bool result(Result& r) {
        return ::read(results_, &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    }
    int exitStatus() {
        int status = 0;
        // Drain the output so the child never blocks writing, and after it
        // ended take what is still buffered.
        while (waitpid(pid_, &status, WNOHANG) == 0) drain(50);
        pid_ = -1;
        drain(0);
        return status;
    }

    // The terminal goes away: its reads fail in the child from now on.
    void hangUp() {
        ::close(master_);
        master_ = -1;
    }
    pid_t pid() const { return pid_; }
    int master() const { return master_; }
    std::string output;

private:
    pid_t pid_ = -1;
    int master_ = -1;
    int results_ = -1;
};

long msSince(std::chrono::steady_clock::time_point t) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

void waitAndReport(Display& d, int timeoutMs, int fd) {
    Result r;
    PcKey key;
    auto t = std::chrono::steady_clock::now();
    DisplayEvent e = d.waitEvent(timeoutMs, key);
    r.event = static_cast<int>(e);
    r.code = key.code;
    r.scan = key.scan;
    r.waitedMs = msSince(t);
    (void)!::write(fd, &r, sizeof r);
}

TEST_F(TerminalDisplayPty, AnswersToQueriesNeverBecomeKeys) {
    PtyTerminal t;
    t.run([](Display& d, int fd) {
        waitAndReport(d, PatientMs, fd);
        waitAndReport(d, 200, fd);   // nothing else may be queued
    });
    ASSERT_TRUE(t.readUntil("\x1b[c")) << "no device attributes query";
    EXPECT_NE(t.output.find("\x1b[?1049h"), std::string::npos) << "not on the alternate screen";
    t.type("\x1b[4;480;640t\x1b[?62;4;22cq");
    Result r;
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(r.event, static_cast<int>(DisplayEvent::Key));
    EXPECT_EQ(r.code, 'q');
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(r.event, static_cast<int>(DisplayEvent::None));
    EXPECT_EQ(t.exitStatus(), 0);
}

// Raw mode: the keys a terminal would turn into signals, flow control or
// line editing reach the program as their codes.
TEST_F(TerminalDisplayPty, ControlKeysArriveAsTheirCodes) {
    const std::string keys = "\x03\x13\x11\x1a\x1c\x16\x0f\x04\x15\r";
    PtyTerminal t;
    t.run([&](Display& d, int fd) {
        for (size_t i = 0; i < keys.size(); ++i) waitAndReport(d, PatientMs, fd);
    });
    ASSERT_TRUE(t.readUntil("\x1b[c"));
    t.type("\x1b[?1;2c");
    t.type(keys);
    for (char k : keys) {
        Result r;
        ASSERT_TRUE(t.result(r));
        EXPECT_EQ(r.event, static_cast<int>(DisplayEvent::Key));
        EXPECT_EQ(r.code, k == '\r' ? 13 : k) << "key " << static_cast<int>(k);
    }
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST_F(TerminalDisplayPty, LoneEscWaitsForSilenceSplitArrowDoesNot) {
    PtyTerminal t;
    t.run([](Display& d, int fd) {
        waitAndReport(d, -1, fd);
        waitAndReport(d, -1, fd);
    });
    ASSERT_TRUE(t.readUntil("\x1b[c"));
    t.type("\x1b[?1;2c");
    t.type("\x1b");
    Result r;
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(r.code, 27);
    EXPECT_GE(r.waitedMs, 45) << "Esc reported before the silence";
    t.type("\x1b");
    usleep(10000);
    t.type("[A");
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.scan, 72);
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST_F(TerminalDisplayPty, PresentsTextAndLeavesTheClosingScreen) {
    PtyTerminal t;
    t.run([](Display& d, int fd) {
        TextScreen s;
        for (int c = 0; c < 5; ++c) s.cells[2][c].ch = static_cast<unsigned char>("HELLO"[c]);
        s.cursorVisible = false;
        d.presentText(s);
        d.presentText(s);   // unchanged: nothing more is written
        waitAndReport(d, -1, fd);
    });
    ASSERT_TRUE(t.readUntil("\x1b[c"));
    t.type("\x1b[?1;2c");
    ASSERT_TRUE(t.readUntil("HELLO"));
    std::string before = t.output;
    t.type("x");
    Result r;
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_EQ(t.output.find("HELLO", before.find("HELLO") + 1), std::string::npos) << "the screen was sent twice";
    size_t leave = t.output.find("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    EXPECT_NE(t.output.find("BYE!!", leave), std::string::npos) << "closing screen not printed after leaving";
    // Output processing is off: the line ends arrive as the screen wrote them.
    EXPECT_NE(t.output.find("\r\n", leave), std::string::npos);
    EXPECT_EQ(t.output.find("\r\r\n"), std::string::npos) << "line ends translated by the terminal";
}

// A terminal that answers kitty's keyboard question gets every key as a code,
// letters by the key and Shift whatever its CapsLock, until the program ends.
TEST_F(TerminalDisplayPty, KittyKeyboardTakesLettersFromTheKeyAndShift) {
    PtyTerminal t;
    t.run([](Display& d, int fd) {
        waitAndReport(d, -1, fd);
        waitAndReport(d, -1, fd);
    });
    ASSERT_TRUE(t.readUntil("\x1b[c"));
    EXPECT_NE(t.output.find("\x1b[?u"), std::string::npos) << "no keyboard question";
    t.type("\x1b[?0u\x1b[?1;2c");
    ASSERT_TRUE(t.readUntil("\x1b[>13u"));
    t.type("\x1b[104;65u\x1b[104:72;2u");   // h with the host's CapsLock on, then Shift-h
    Result r;
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(r.code, 'h');
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(r.code, 'H');
    EXPECT_EQ(t.exitStatus(), 0);
    const size_t off = t.output.find("\x1b[<u"), leave = t.output.find("\x1b[?1049l");
    ASSERT_NE(off, std::string::npos) << "the keyboard mode was left on";
    EXPECT_LT(off, leave) << "popped on the screen it was pushed on";
}

// The graph goes out in what the terminal's answers offer, at its pixel size.
// A graph of one line across the middle, then the next key.
void showLineAndReport(Display& d, int fd) {
    static Framebuffer frame;
    for (int x = 0; x < FrameWidth; ++x) frame.pixels[FrameHeight / 2][x] = 14;
    frame.drawing.calls = {{GraphicsOp::Line, {0, FrameHeight / 2, FrameWidth - 1, FrameHeight / 2}, ""}};
    d.presentGraphics(frame);
    waitAndReport(d, -1, fd);
}

TEST_F(TerminalDisplayPty, GraphChosenFromTheAnswers) {
    struct {
        const char* answers;
        TerminalGraphics forced;
        const char* expected;
    } table[] = {
        {"\x1b[4;500;800t\x1b[?62;4;22c", TerminalGraphics::Auto, "\x1bP0;1;0q\"1;1;640;480#"},
        {"\x1b_Gi=31;OK\x1b\\\x1b[4;500;800t\x1b[?62;4c", TerminalGraphics::Auto, "\x1b_Ga=T"},
        {"\x1b[4;500;800t\x1b[?62;22c", TerminalGraphics::Auto, "\xe2\xa0"},   // text: a row of braille dots
        {"\x1b[4;500;800t\x1b[?62;22c", TerminalGraphics::Sixel, "\x1bP0;1;0q\"1;1;640;480#"},
    };
    for (const auto& row : table) {
        PtyTerminal t;
        t.run(showLineAndReport, row.forced);
        ASSERT_TRUE(t.readUntil("\x1b[c"));
        t.type(row.answers);
        EXPECT_TRUE(t.readUntil(row.expected)) << row.answers;
        t.type("x");
        Result r;
        ASSERT_TRUE(t.result(r));
        EXPECT_EQ(r.code, 'x') << "answers leaked into the keys: " << row.answers;
        EXPECT_EQ(t.exitStatus(), 0);
    }
}

// A frame that changes a few rows is sent as those cell rows alone, placed
// at their row; an unchanged frame sends nothing; a frame changed all over
// is sent whole. Cells of 10 x 20: the 640 x 480 image covers terminal rows
// 1..24 from column 9.
TEST_F(TerminalDisplayPty, SixelSendsOnlyTheCellRowsAFrameChanged) {
    PtyTerminal t;
    t.run([](Display& d, int fd) {
        static Framebuffer frame;
        for (int x = 0; x < FrameWidth; ++x) frame.pixels[FrameHeight / 2][x] = 14;
        d.presentGraphics(frame);
        waitAndReport(d, -1, fd);
        for (int x = 10; x < 50; ++x) frame.pixels[105][x] = frame.pixels[139][x] = 12;   // terminal rows 6 and 7
        d.presentGraphics(frame);
        d.presentGraphics(frame);
        waitAndReport(d, -1, fd);
        for (auto& row : frame.pixels) row[300] = 9;
        d.presentGraphics(frame);
        waitAndReport(d, -1, fd);
    });
    ASSERT_TRUE(t.readUntil("\x1b[c"));
    t.type("\x1b[4;500;800t\x1b[?62;4;22c");
    ASSERT_TRUE(t.readUntil("\"1;1;640;480#"));
    ASSERT_TRUE(t.readUntil("\x1b\\"));
    size_t from = t.output.size();
    t.type("x");
    Result r;
    ASSERT_TRUE(t.result(r));
    ASSERT_TRUE(t.readUntil("\x1b[6;9H\x1b[?80l\x1bP0;1;0q\"1;1;640;40#")) << "no band of cell rows 6 and 7";
    ASSERT_TRUE(t.readUntil("\x1b[0m"));
    const std::string partial = t.output.substr(from);
    EXPECT_EQ(partial.find("\"1;1;640;480"), std::string::npos) << "the whole image sent again";
    EXPECT_EQ(partial.find("\x1bP", partial.find("\x1bP") + 1), std::string::npos) << "more than one band";
    t.type("x");
    ASSERT_TRUE(t.result(r));
    EXPECT_TRUE(t.readUntil("\x1b[1;9H\x1b[?80l\x1bP0;1;0q\"1;1;640;480#")) << "a change all over not sent whole";
    t.type("x");
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(t.exitStatus(), 0);
}

// A terminal on a slow link answers after the probe has stopped waiting: the
// graph is sent again in what the answers offer once they come.
TEST_F(TerminalDisplayPty, LateAnswersStillChooseTheGraph) {
    struct {
        const char* answers;
        const char* expected;
    } table[] = {
        {"\x1b[?62;4;22c", "\x1bP0;1;0q"},
        {"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", "\x1b_Ga=T"},
    };
    for (const auto& row : table) {
        PtyTerminal t;
        t.run(showLineAndReport);
        ASSERT_TRUE(t.readUntil("\x1b[c"));
        // Past the probe's wait: the graph has gone out as text.
        ASSERT_TRUE(t.readUntil("\xe2\xa0"));
        t.type(row.answers);
        EXPECT_TRUE(t.readUntil(row.expected)) << row.answers;
        t.type("x");
        Result r;
        ASSERT_TRUE(t.result(r));
        EXPECT_EQ(r.code, 'x') << "answers leaked into the keys: " << row.answers;
        EXPECT_EQ(t.exitStatus(), 0);
    }
}

int recurse(volatile char* previous, int depth) {
    volatile char frame[1024];
    frame[0] = previous ? previous[0] : 1;
    if (depth < 0) return 0;   // never: keeps the compiler from seeing an endless call
    return recurse(frame, depth + 1) + frame[1];
}

// A real crash, a stack overflow even, still gives the terminal back.
TEST_F(TerminalDisplayPty, StackOverflowRestoresTheTerminal) {
    PtyTerminal t;
    t.run([](Display&, int) { recurse(nullptr, 0); });
    ASSERT_TRUE(t.readUntil("\x1b[c"));
    t.type("\x1b[?1;2c");
    ASSERT_TRUE(t.readUntil("\x1b[?1049l"));
    int status = t.exitStatus();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    termios after{};
    ASSERT_EQ(tcgetattr(t.master(), &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));
}

// Every way out by signal gives the terminal back, then dies of the signal.
// Too low even for the window (80 x 22): the display asks the terminal to grow; while the notice
// shows, keys are dropped and Ctrl-C ends the program (a quit request).
TEST_F(TerminalDisplayPty, ATooSmallTerminalIsAskedToGrowAndItsKeysAreDropped) {
    PtyTerminal t;
    t.run([](Display& d, int fd) {
        TextScreen screen;
        d.presentText(screen);
        waitAndReport(d, 1000, fd);
        waitAndReport(d, PatientMs, fd);
    }, TerminalGraphics::Auto, 22);
    ASSERT_TRUE(t.readUntil("\x1b[8;25;80t")) << "no request to grow";
    ASSERT_TRUE(t.readUntil("\x1b[c"));
    t.type("\x1b[?1;2c");
    ASSERT_TRUE(t.readUntil("this one is 80 x 22."));
    t.type("x4victim\r\x1b[A");
    Result r;
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(r.event, static_cast<int>(DisplayEvent::None)) << "key " << r.code << " passed the notice";
    t.type("\x03");
    ASSERT_TRUE(t.result(r));
    EXPECT_EQ(r.event, static_cast<int>(DisplayEvent::Quit));
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST_F(TerminalDisplayPty, SignalsRestoreTheTerminal) {
    // Crash signals end at once and die of the signal; the stop signals end
    // the program at the console's wait, with 128 + the signal as status.
    // Every catchable signal whose default action ends the process.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGQUIT, SIGXCPU, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
                    SIGPROF, SIGPOLL, SIGSYS, SIGTRAP, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
        bool stop = sig == SIGTERM || sig == SIGHUP || sig == SIGINT;
        PtyTerminal t;
        t.run([](Display& d, int) {
            setQuitHandler(nullptr);   // the program's own, whatever an earlier test set
            attachDisplay(&d);
            readKey();
        });
        ASSERT_TRUE(t.readUntil("\x1b[c"));
        termios raw{};
        ASSERT_EQ(tcgetattr(t.master(), &raw), 0);
        EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG)) << sig;
        EXPECT_FALSE(raw.c_iflag & IXON) << sig;
        EXPECT_FALSE(raw.c_oflag & OPOST) << sig;
        t.type("\x1b[?1;2c");
        kill(t.pid(), sig);
        ASSERT_TRUE(t.readUntil("\x1b[?1049l")) << sig;
        int status = t.exitStatus();
        if (stop) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << sig;
        else EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
        EXPECT_EQ(t.output.find("BYE!!"), std::string::npos) << "the closing screen after signal " << sig;
        termios after{};
        ASSERT_EQ(tcgetattr(t.master(), &after), 0);
        EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG)) << sig;
        EXPECT_TRUE(after.c_iflag & IXON) << sig;
        EXPECT_TRUE(after.c_oflag & OPOST) << sig;
    }
}
// A terminal that goes away without a hangup signal (its reads fail) ends
// the program as a hangup would: not as a success, and without the closing
// screen.
TEST_F(TerminalDisplayPty, ALostTerminalEndsTheProgramAsAFailure) {
    PtyTerminal t;
    t.run([](Display& d, int) {
        setQuitHandler(nullptr);
        attachDisplay(&d);
        signal(SIGHUP, SIG_IGN);   // only the failing read tells
        readKey();
    });
    ASSERT_TRUE(t.readUntil("\x1b[c"));
    t.type("\x1b[?1;2c");
    t.hangUp();
    int status = t.exitStatus();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP) << status;
}
}  // namespace
