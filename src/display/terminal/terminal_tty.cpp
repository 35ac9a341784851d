#include "display/terminal/terminal_tty.h"
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include "pc/stop_signals.h"

namespace {
// The terminal is process-wide state, and the signal handlers must reach it
// without locks or allocation: plain globals, written before they are armed.
int TtyFd = -1;
termios Original{};
termios Raw{};
volatile sig_atomic_t Active = 0;
int WakePipe[2] = {-1, -1};
volatile sig_atomic_t Resized = 0;
volatile sig_atomic_t Resumed = 0;
char RestoreBytes[96];
size_t RestoreLength = 0;

// Async-signal-safe: one fixed string and the saved settings.
void restoreFromSignal() {
    if (!Active) return;
    Active = 0;
    ssize_t ignored = ::write(TtyFd, RestoreBytes, RestoreLength);
    (void)ignored;
    tcsetattr(TtyFd, TCSAFLUSH, &Original);
}

// SIGINT, SIGTERM and SIGHUP end the program at its next wait instead (the
// stop signals); the fatal ones end it at once, the terminal given back.
int FatalSignals[FatalSignalRoom];
int FatalCount = 0;
struct sigaction OldFatal[FatalSignalRoom];

void onFatalSignal(int sig) {
    int saved = errno;
    restoreFromSignal();
    // The handler was reset to the default action on entry: die of it.
    signal(sig, SIG_DFL);
    raise(sig);
    errno = saved;
}

struct sigaction OldWinch, OldTstp, OldCont;

void wake(char c) {
    ssize_t ignored = ::write(WakePipe[1], &c, 1);
    (void)ignored;
}

void onWinch(int) {
    int saved = errno;
    Resized = 1;
    wake('w');
    errno = saved;
}

void onStop(int) {
    int saved = errno;
    bool wasActive = Active;
    restoreFromSignal();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Continued: take the terminal again at the next wait.
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sa.sa_flags = SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTSTP, &sa, nullptr);
    if (wasActive) {
        tcsetattr(TtyFd, TCSAFLUSH, &Raw);
        Active = 1;
        Resumed = 1;
        wake('c');
    }
    errno = saved;
}

void onCont(int) {
    int saved = errno;
    if (Active) {
        Resumed = 1;
        wake('c');
    }
    errno = saved;
}

void restoreAtExit() {
    if (!Active) return;
    restoreFromSignal();
}

// A stack overflow still reaches the restore: the handler has its own stack.
alignas(16) char SignalStack[64 * 1024];

void installHandlers() {
    stack_t ss{};
    ss.ss_sp = SignalStack;
    ss.ss_size = sizeof SignalStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onFatalSignal;
    sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    FatalCount = fatalSignals(FatalSignals);
    for (int i = 0; i < FatalCount; ++i) sigaction(FatalSignals[i], &sa, &OldFatal[i]);
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = onWinch;
    sigaction(SIGWINCH, &sa, &OldWinch);
    sa.sa_handler = onCont;
    sigaction(SIGCONT, &sa, &OldCont);
    sa.sa_handler = onStop;
    sa.sa_flags = SA_NODEFER;
    sigaction(SIGTSTP, &sa, &OldTstp);
}

void removeHandlers() {
    for (int i = 0; i < FatalCount; ++i) sigaction(FatalSignals[i], &OldFatal[i], nullptr);
    sigaction(SIGWINCH, &OldWinch, nullptr);
    sigaction(SIGCONT, &OldCont, nullptr);
    sigaction(SIGTSTP, &OldTstp, nullptr);
}
}  // namespace

bool openTty() {
    if (Active || TtyFd >= 0) return false;
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && isatty(STDIN_FILENO)) fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return false;
    if (!isatty(fd) || tcgetattr(fd, &Original) != 0) {
        ::close(fd);
        return false;
    }
    if (pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    TtyFd = fd;
    Raw = Original;
    // Every key reaches the program: no echo, no line editing, no signals
    // (Ctrl-C is key 3), no flow control (Ctrl-S is a key), no CR/NL change.
    Raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    Raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // No output processing: every byte (an image is most of them) goes to
    // the terminal as written, unscanned, and the screens write the CR LF
    // they mean.
    Raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    Raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    Raw.c_cflag |= CS8;
    Raw.c_cc[VMIN] = 1;
    Raw.c_cc[VTIME] = 0;
    return true;
}

void takeTty(const char* restore, size_t length) {
    if (length > sizeof RestoreBytes) length = sizeof RestoreBytes;
    std::memcpy(RestoreBytes, restore, length);
    RestoreLength = length;
    static bool atExitInstalled = false;
    if (!atExitInstalled) {
        atExitInstalled = true;
        std::atexit(restoreAtExit);
    }
    installHandlers();
    tcsetattr(TtyFd, TCSAFLUSH, &Raw);
    Active = 1;
}

// Signals are held while the restore string changes, so a handler never
// writes half of it.
void prependToRestore(const char* bytes, size_t length) {
    if (RestoreLength + length > sizeof RestoreBytes) return;
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    std::memmove(RestoreBytes + length, RestoreBytes, RestoreLength);
    std::memcpy(RestoreBytes, bytes, length);
    RestoreLength += length;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void releaseTty() {
    tcsetattr(TtyFd, TCSAFLUSH, &Original);
    Active = 0;
    removeHandlers();
    ::close(WakePipe[0]);
    ::close(WakePipe[1]);
    WakePipe[0] = WakePipe[1] = -1;
    ::close(TtyFd);
    TtyFd = -1;
}

int ttyFd() { return TtyFd; }
int ttyWakeFd() { return WakePipe[0]; }

void drainTtyWake() {
    char drain[64];
    while (::read(WakePipe[0], drain, sizeof drain) > 0) {}
}

void ttyWrite(const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(TtyFd, data, length);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

bool resizePending() { return Resized; }
bool resumePending() { return Resumed; }

bool takeResized() {
    if (!Resized) return false;
    Resized = 0;
    return true;
}

bool takeResumed() {
    if (!Resumed) return false;
    Resumed = 0;
    return true;
}

void restoreTtyFromSignal() { restoreFromSignal(); }
