#include "display/terminal/terminal_display.h"
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <vector>
#include "display/terminal/drawing_cells.h"
#include "display/terminal/image_encoding.h"
#include "display/terminal/key_decoder.h"
#include "pc/stop_signals.h"
#include "display/terminal/terminal_caps.h"
#include "display/terminal/terminal_render.h"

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

// Alternate screen, keypad application mode (keypad keys arrive as digits),
// no autowrap (the last cell never scrolls), underline cursor as on the PC.
const char EnterSequence[] = "\x1b[?1049h\x1b=\x1b[?7l\x1b[3 q\x1b[?25l";
const char KittyDelete[] = "\x1b_Ga=d,d=A,q=2\x1b\\";
// Reset colours, autowrap, cursor shape, keypad; leave the alternate screen.
const char LeaveSequence[] = "\x1b[0m\x1b[?7h\x1b[0 q\x1b>\x1b[?1049l";

// SIGINT, SIGTERM and SIGHUP end the program at its next wait instead (the
// stop signals); the fatal ones end it at once, the terminal given back.
int FatalSignals[FatalSignalRoom];
int FatalCount = 0;
struct sigaction OldFatal[FatalSignalRoom];
struct sigaction OldWinch, OldTstp, OldCont;

void writeAll(const char* data, size_t length) {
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

void writeAll(const std::string& s) { writeAll(s.data(), s.size()); }

// Async-signal-safe: one fixed string and the saved settings.
void restoreFromSignal() {
    if (!Active) return;
    Active = 0;
    ssize_t ignored = ::write(TtyFd, RestoreBytes, RestoreLength);
    (void)ignored;
    tcsetattr(TtyFd, TCSAFLUSH, &Original);
}

void onFatalSignal(int sig) {
    int saved = errno;
    restoreFromSignal();
    // The handler was reset to the default action on entry: die of it.
    signal(sig, SIG_DFL);
    raise(sig);
    errno = saved;
}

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

uint64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

bool startsWith(const char* s, const char* prefix) { return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

constexpr int KittyImageId = 1;
// Every terminal answers the device attributes, and a local one within a few
// milliseconds: only a terminal that answers nothing waits this long. An
// answer that comes later (a slow remote link) is still taken when it comes.
constexpr int ProbeTimeoutMs = 100;

// Images outlive the alternate screen in kitty: the restore deletes them too.
// Signals are held while the restore string changes, so a handler never
// writes half of it.
void addKittyDeleteToRestore() {
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    std::memmove(RestoreBytes + sizeof KittyDelete - 1, RestoreBytes, RestoreLength);
    std::memcpy(RestoreBytes, KittyDelete, sizeof KittyDelete - 1);
    RestoreLength += sizeof KittyDelete - 1;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

class TerminalDisplay : public Display {
public:
    explicit TerminalDisplay(TerminalGraphics forced) : forced_(forced) {}
    ~TerminalDisplay() override {
        if (started_) {
            TextScreen none;
            stop(none, false);
        }
    }

    bool start() override;
    void stop(const TextScreen& last, bool normalEnd) override;
    void presentText(const TextScreen& screen) override;
    void presentGraphics(const Framebuffer& frame) override;
    DisplayEvent waitEvent(int timeoutMs, PcKey& key) override;
    void sound(int hz) override;
    void sleepMs(int ms) override;
    uint64_t nowMs() override { return monotonicMs(); }

private:
    enum class Shown { Nothing, Text, Graphics, Notice };

    void readSize();
    void askToGrow();
    void probe();
    void chooseFromAnswers();
    // Reads what is there (waiting up to waitMs) and decodes it.
    void pollInput(int waitMs);
    void takeDecoded();
    void serviceSignals();
    void repaint();
    void paintText(bool full);
    void paintGraphics(bool force);
    bool paintedNotice(bool force);
    bool tooSmall() const { return columns_ < ScreenColumns || rows_ < ScreenRows; }

    TerminalGraphics forced_;
    TerminalGraphics graphics_ = TerminalGraphics::Text;
    bool started_ = false;
    bool trueColor_ = false;
    DotShape dotShape_ = DotShape::Braille;
    bool eof_ = false;
    bool quitAsked_ = false;
    bool sounding_ = false;
    int columns_ = 80, rows_ = 25;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool pixelsFromIoctl_ = false;
    bool sixelAttribute_ = false, kittyAnswered_ = false, attributesSeen_ = false;
    bool probed_ = false;   // the probe's wait is over: later answers change the choice

    KeyDecoder decoder_;
    uint64_t lastByteMs_ = 0;
    std::vector<DecodedInput> decoded_;
    std::deque<PcKey> keys_;

    // What the program last asked for, and what the terminal shows.
    bool graphicsWanted_ = false;
    bool haveText_ = false, haveFrame_ = false;
    TextScreen text_;
    Framebuffer frame_;          // pixels, for images
    Drawing drawing_;            // the calls, for text
    CellPicture picture_, shownPicture_;
    CellArea shownArea_;
    Shown shown_ = Shown::Nothing;
    TextScreen shownText_;
    ImagePlacement shownPlacement_;
    bool kittyImageShown_ = false;
    std::string out_;
};

bool TerminalDisplay::start() {
    if (started_ || Active) return false;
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
    Raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    Raw.c_cflag |= CS8;
    Raw.c_cc[VMIN] = 1;
    Raw.c_cc[VTIME] = 0;

    const char* term = std::getenv("TERM");
    const char* termProgram = std::getenv("TERM_PROGRAM");
    trueColor_ = trueColorFromEnv(std::getenv("COLORTERM"), term, termProgram);
    // The Linux console's fonts have code page 437's blocks, not braille.
    dotShape_ = startsWith(term, "linux") ? DotShape::HalfBlocks : DotShape::Braille;

    std::memcpy(RestoreBytes, LeaveSequence, sizeof LeaveSequence - 1);
    RestoreLength = sizeof LeaveSequence - 1;
    std::memcpy(RestoreBytes + RestoreLength, "\x1b[?25h", 6);
    RestoreLength += 6;

    static bool atExitInstalled = false;
    if (!atExitInstalled) {
        atExitInstalled = true;
        std::atexit(restoreAtExit);
    }
    installHandlers();
    catchStopSignals();
    setEmergencyRestore(restoreFromSignal);
    tcsetattr(TtyFd, TCSAFLUSH, &Raw);
    Active = 1;
    started_ = true;
    writeAll(EnterSequence, sizeof EnterSequence - 1);
    readSize();
    if (tooSmall()) askToGrow();
    probe();
    if (graphics_ == TerminalGraphics::Kitty) addKittyDeleteToRestore();
    return true;
}

void TerminalDisplay::readSize() {
    winsize ws{};
    if (ioctl(TtyFd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return;
    columns_ = ws.ws_col;
    rows_ = ws.ws_row;
    pixelsFromIoctl_ = ws.ws_xpixel > 0 && ws.ws_ypixel > 0;
    if (pixelsFromIoctl_) {
        pixelWidth_ = ws.ws_xpixel;
        pixelHeight_ = ws.ws_ypixel;
    }
}

// xterm-like terminals resize their window on request; the others ignore it
// and the size notice stays until the user resizes.
void TerminalDisplay::askToGrow() {
    constexpr int GrowWaitMs = 300;
    std::string ask = "\x1b[8;" + std::to_string(std::max(rows_, ScreenRows)) + ";" +
                      std::to_string(std::max(columns_, ScreenColumns)) + "t";
    writeAll(ask);
    uint64_t deadline = monotonicMs() + GrowWaitMs;
    for (uint64_t now = monotonicMs(); !Resized && now < deadline; now = monotonicMs()) {
        pollfd wake{WakePipe[0], POLLIN, 0};
        ::poll(&wake, 1, static_cast<int>(deadline - now));
        char drain[64];
        while (::read(WakePipe[0], drain, sizeof drain) > 0) {}
    }
    if (!Resized) return;
    Resized = 0;
    readSize();
}

// Asks the terminal what it can do. Its answers are decoded like keys and
// never reach the program; keys typed meanwhile stay queued.
void TerminalDisplay::probe() {
    const char* term = std::getenv("TERM");
    bool inTmux = std::getenv("TMUX") != nullptr;
    // Multiplexers and the Linux console would show or mangle the kitty query.
    bool kittyQuery = forced_ == TerminalGraphics::Auto && !inTmux && !std::getenv("STY") &&
                      !startsWith(term, "screen") && !startsWith(term, "tmux") && !startsWith(term, "linux");
    bool needPixels = !pixelsFromIoctl_;
    bool needAttributes = forced_ == TerminalGraphics::Auto;
    std::string q;
    if (kittyQuery) q += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    if (needPixels) q += "\x1b[14t";
    if (needAttributes || needPixels) q += "\x1b[c";   // everyone answers this one, last
    if (!q.empty()) {
        writeAll(q);
        uint64_t deadline = monotonicMs() + ProbeTimeoutMs;
        while (!attributesSeen_ && !eof_ && !pendingStopSignal()) {
            uint64_t now = monotonicMs();
            if (now >= deadline) break;
            pollInput(static_cast<int>(deadline - now));
        }
    }
    chooseFromAnswers();
    probed_ = true;
}

void TerminalDisplay::chooseFromAnswers() {
    GraphicsHints hints;
    hints.term = std::getenv("TERM");
    hints.termProgram = std::getenv("TERM_PROGRAM");
    hints.inTmux = std::getenv("TMUX") != nullptr;
    hints.kittyAnswered = kittyAnswered_;
    hints.sixelAttribute = sixelAttribute_;
    const TerminalGraphics chosen = chooseGraphics(forced_, hints);
    if (!probed_ || chosen == graphics_) {
        graphics_ = chosen;
        return;
    }
    // A late answer: the graph changes to what the terminal can show.
    const bool wasKitty = graphics_ == TerminalGraphics::Kitty;
    graphics_ = chosen;
    if (chosen == TerminalGraphics::Kitty && !wasKitty) addKittyDeleteToRestore();
    if (shown_ == Shown::Graphics) paintGraphics(true);
}

void TerminalDisplay::pollInput(int waitMs) {
    pollfd fds[3] = {{TtyFd, POLLIN, 0}, {WakePipe[0], POLLIN, 0}, {stopSignalWakeFd(), POLLIN, 0}};
    if (decoderPending(decoder_)) {
        int left = EscTimeoutMs - static_cast<int>(monotonicMs() - lastByteMs_);
        if (left < 0) left = 0;
        if (waitMs < 0 || left < waitMs) waitMs = left;
    }
    // A stop signal leaves its wake byte unread: every later poll returns at
    // once, until the console ends the program.
    int rc = ::poll(fds, fds[2].fd >= 0 ? 3 : 2, waitMs);
    bool gotBytes = false;
    if (rc > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        char buffer[4096];
        ssize_t n = ::read(TtyFd, buffer, sizeof buffer);
        if (n > 0) {
            gotBytes = true;
            lastByteMs_ = monotonicMs();
            decodeBytes(decoder_, std::string_view(buffer, static_cast<size_t>(n)), decoded_);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            eof_ = true;   // the terminal is gone
        }
    }
    if (rc > 0 && (fds[1].revents & POLLIN)) {
        char drain[64];
        while (::read(WakePipe[0], drain, sizeof drain) > 0) {}
    }
    if (!gotBytes && decoderPending(decoder_))
        decodeSilence(decoder_, static_cast<int>(monotonicMs() - lastByteMs_), decoded_);
    // Keys typed after a resize are judged by the new size.
    if (Resized && !decoded_.empty()) serviceSignals();
    takeDecoded();
}

void TerminalDisplay::takeDecoded() {
    for (const DecodedInput& in : decoded_) {
        switch (in.kind) {
        case InputKind::Key:
            // Nobody sees the screen behind the size notice: its keys are
            // dropped, and Ctrl-C ends the program from any screen.
            if (!tooSmall()) keys_.push_back(in.key);
            else if (in.key.code == 3) quitAsked_ = true;
            break;
        case InputKind::DeviceAttributes:
            attributesSeen_ = true;
            sixelAttribute_ = in.sixel;
            if (probed_) chooseFromAnswers();
            break;
        case InputKind::TextAreaPixels:
            if (in.width > 0 && in.height > 0 && !pixelsFromIoctl_) {
                bool changed = in.width != pixelWidth_ || in.height != pixelHeight_;
                pixelWidth_ = in.width;
                pixelHeight_ = in.height;
                if (changed && shown_ == Shown::Graphics) paintGraphics(false);
            }
            break;
        case InputKind::KittyGraphicsOk:
            kittyAnswered_ = true;
            if (probed_) chooseFromAnswers();
            break;
        case InputKind::KittyGraphicsError: break;
        }
    }
    decoded_.clear();
}

void TerminalDisplay::serviceSignals() {
    bool all = false;
    if (Resumed) {
        Resumed = 0;
        writeAll(EnterSequence, sizeof EnterSequence - 1);
        all = true;
    }
    if (Resized) {
        Resized = 0;
        readSize();
        if (!pixelsFromIoctl_) writeAll("\x1b[14t", 5);   // the answer arrives as input
        all = true;
    }
    if (all) {
        shown_ = Shown::Nothing;
        repaint();
    }
}

void TerminalDisplay::repaint() {
    if (graphicsWanted_ ? haveFrame_ : haveText_) {
        if (graphicsWanted_) paintGraphics(true);
        else paintText(true);
    }
}

// A terminal too small for the screen is asked to grow in place of it; the
// notice is sent once unless forced. False when the screen fits.
bool TerminalDisplay::paintedNotice(bool force) {
    if (!tooSmall()) return false;
    if (shown_ == Shown::Notice && !force) return true;
    out_.clear();
    renderSizeNotice(columns_, rows_, out_);
    shown_ = Shown::Notice;
    writeAll(out_);
    return true;
}

void TerminalDisplay::paintText(bool full) {
    if (paintedNotice(full)) return;
    out_.clear();
    if (kittyImageShown_) {
        out_ += KittyDelete;
        kittyImageShown_ = false;
    }
    bool fresh = full || shown_ != Shown::Text;
    // A larger terminal shows the screen in its middle.
    renderTextScreenEscapes(fresh ? nullptr : &shownText_, text_, trueColor_, out_, (rows_ - ScreenRows) / 2,
                            (columns_ - ScreenColumns) / 2);
    shownText_ = text_;
    shown_ = Shown::Text;
    writeAll(out_);
}

void TerminalDisplay::paintGraphics(bool force) {
    if (paintedNotice(force)) return;
    out_.clear();
    if (graphics_ == TerminalGraphics::Text) {
        const CellArea a = graphArea(columns_, rows_);
        drawingToCells(drawing_, a.columns, a.rows, picture_, dotShape_);
        const bool fresh = force || shown_ != Shown::Graphics || a.columns != shownArea_.columns ||
                           a.rows != shownArea_.rows || a.left != shownArea_.left || a.top != shownArea_.top;
        renderCellPicture(fresh ? nullptr : &shownPicture_, picture_, a.top, a.left, trueColor_, out_);
        std::swap(picture_, shownPicture_);
        shownArea_ = a;
        shown_ = Shown::Graphics;
        writeAll(out_);
        return;
    }
    ImagePlacement p = fitImage(columns_, rows_, pixelWidth_, pixelHeight_);
    bool moved = p.pixelWidth != shownPlacement_.pixelWidth || p.pixelHeight != shownPlacement_.pixelHeight ||
                 p.columns != shownPlacement_.columns || p.rows != shownPlacement_.rows;
    // A new image of the same size covers the old one: clearing would flicker.
    if (shown_ != Shown::Graphics || moved || force) {
        if (kittyImageShown_) out_ += KittyDelete;
        out_ += "\x1b[?25l\x1b[0m\x1b[2J";
    }
    out_ += "\x1b[H";
    switch (graphics_) {
    case TerminalGraphics::Sixel: out_ += encodeSixel(frame_, p.pixelWidth, p.pixelHeight); break;
    case TerminalGraphics::Kitty:
        out_ += encodeKitty(frame_, KittyImageId, p.columns, p.rows);
        kittyImageShown_ = true;
        break;
    default: break;
    }
    out_ += "\x1b[0m";
    shownPlacement_ = p;
    shown_ = Shown::Graphics;
    writeAll(out_);
}

void TerminalDisplay::presentText(const TextScreen& screen) {
    if (!started_) return;
    serviceSignals();
    text_ = screen;
    haveText_ = true;
    graphicsWanted_ = false;
    paintText(false);
}

void TerminalDisplay::presentGraphics(const Framebuffer& frame) {
    if (!started_) return;
    serviceSignals();
    if (graphics_ == TerminalGraphics::Text) {
        // Cells are compared when painted: only the changed ones are sent.
        drawing_ = frame.drawing;
        haveFrame_ = true;
        graphicsWanted_ = true;
        paintGraphics(false);
        return;
    }
    bool same = haveFrame_ && std::memcmp(frame_.pixels, frame.pixels, sizeof frame.pixels) == 0;
    if (!same) std::memcpy(frame_.pixels, frame.pixels, sizeof frame.pixels);
    haveFrame_ = true;
    graphicsWanted_ = true;
    if (same && shown_ == Shown::Graphics) return;   // nothing new to send
    paintGraphics(false);
}

DisplayEvent TerminalDisplay::waitEvent(int timeoutMs, PcKey& key) {
    if (!started_) return DisplayEvent::None;
    uint64_t start = monotonicMs();
    for (;;) {
        serviceSignals();
        if (!keys_.empty()) {
            key = keys_.front();
            keys_.pop_front();
            return DisplayEvent::Key;
        }
        if (eof_) return DisplayEvent::Lost;
        if (quitAsked_) return DisplayEvent::Quit;
        if (pendingStopSignal()) return DisplayEvent::None;
        int wait = -1;
        if (timeoutMs >= 0) {
            uint64_t spent = monotonicMs() - start;
            wait = spent >= static_cast<uint64_t>(timeoutMs) ? 0 : timeoutMs - static_cast<int>(spent);
        }
        pollInput(wait);
        if (!keys_.empty() || Resized || Resumed) continue;
        if (timeoutMs >= 0 && monotonicMs() - start >= static_cast<uint64_t>(timeoutMs)) return DisplayEvent::None;
    }
}

void TerminalDisplay::sound(int hz) {
    if (!started_) return;
    if (hz > 0 && !sounding_) writeAll("\a", 1);   // a terminal has no tones: one bell per sound
    sounding_ = hz > 0;
}

void TerminalDisplay::sleepMs(int ms) {
    if (ms <= 0) return;
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR && !pendingStopSignal()) {}
}

void TerminalDisplay::stop(const TextScreen& last, bool normalEnd) {
    if (!started_) return;
    started_ = false;
    std::string out;
    if (kittyImageShown_ || graphics_ == TerminalGraphics::Kitty) out += KittyDelete;
    out += LeaveSequence;
    // The closing screen stays on the main screen, under the shell's prompt.
    if (normalEnd) renderClosingScreen(last, trueColor_, out);
    out += "\x1b[0m\x1b[?25h";
    writeAll(out);
    tcsetattr(TtyFd, TCSAFLUSH, &Original);
    Active = 0;
    setEmergencyRestore(nullptr);
    releaseStopSignals();
    removeHandlers();
    ::close(WakePipe[0]);
    ::close(WakePipe[1]);
    WakePipe[0] = WakePipe[1] = -1;
    ::close(TtyFd);
    TtyFd = -1;
}
}  // namespace

std::unique_ptr<Display> createTerminalDisplay(TerminalGraphics graphics) {
    return std::make_unique<TerminalDisplay>(graphics);
}
