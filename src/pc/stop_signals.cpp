#include "pc/stop_signals.h"
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

int fatalSignals(int (&out)[FatalSignalRoom]) {
    static constexpr int Named[] = {SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2,
                                    SIGPIPE, SIGALRM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR, SIGSYS};
    int count = 0;
    for (int s : Named) out[count++] = s;
    for (int s = SIGRTMIN; s <= SIGRTMAX && count < FatalSignalRoom; ++s) out[count++] = s;
    return count;
}

namespace {
constexpr int StopCount = sizeof StopSignals / sizeof StopSignals[0];
struct sigaction Previous[StopCount];
bool Installed = false;
volatile sig_atomic_t Pending = 0;
int WakePipe[2] = {-1, -1};
void (*volatile EmergencyRestore)() = nullptr;

void onStopSignal(int sig) {
    int saved = errno;
    if (Pending) {
        void (*restore)() = EmergencyRestore;
        if (restore) restore();
        _exit(128 + sig);
    }
    Pending = sig;
    char c = 's';
    ssize_t ignored = ::write(WakePipe[1], &c, 1);
    (void)ignored;
    errno = saved;
}
}  // namespace

void catchStopSignals() {
    if (Installed) return;
    if (pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    Pending = 0;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    for (int s : StopSignals) sigaddset(&sa.sa_mask, s);   // one at a time
    sa.sa_handler = onStopSignal;
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < StopCount; ++i) sigaction(StopSignals[i], &sa, &Previous[i]);
    Installed = true;
}

void releaseStopSignals() {
    if (!Installed) return;
    for (int i = 0; i < StopCount; ++i) sigaction(StopSignals[i], &Previous[i], nullptr);
    Installed = false;
    Pending = 0;
    ::close(WakePipe[0]);
    ::close(WakePipe[1]);
    WakePipe[0] = WakePipe[1] = -1;
}

int pendingStopSignal() { return Pending; }

int stopSignalWakeFd() { return WakePipe[0]; }

void setEmergencyRestore(void (*restore)()) { EmergencyRestore = restore; }
