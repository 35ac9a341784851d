#include "display/terminal/terminal_display.h"
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <vector>
#include "display/terminal/drawing_cells.h"
#include "display/terminal/escape_sequences.h"
#include "display/terminal/image_encoding.h"
#include "display/terminal/image_protocols.h"
#include "display/terminal/key_decoder.h"
#include "pc/stop_signals.h"
#include "display/terminal/terminal_caps.h"
#include "display/terminal/terminal_render.h"
#include "display/terminal/terminal_tty.h"

namespace {
void writeAll(const std::string& s) { ttyWrite(s); }
template <unsigned N>
void writeAll(const char (&s)[N]) { ttyWrite(s, N - 1); }

uint64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

bool startsWith(const char* s, const char* prefix) { return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

// Every terminal answers the device attributes, and a local one within a few
// milliseconds: only a terminal that answers nothing waits this long. An
// answer that comes later (a slow remote link) is still taken when it comes.
constexpr int ProbeTimeoutMs = 100;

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
    bool sentChangedRows(const ImageProtocol& protocol, const ImagePlacement& p);
    bool paintedNotice(bool force);
    // A protocol whose images outlive the alternate screen is undone on the way out.
    void addEraseToRestore(TerminalGraphics g);
    bool tooSmall() const { return columns_ < ScreenColumns || rows_ < FewestRows; }
    int windowFirstRow(const TextScreen& next) const;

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
    int sixelLimitWidth_ = DefaultSixelLimit, sixelLimitHeight_ = DefaultSixelLimit;
    bool pixelsFromIoctl_ = false;
    bool sixelAttribute_ = false, kittyAnswered_ = false, attributesSeen_ = false;
    bool erasedOnRestore_ = false;
    bool kittyKeys_ = false;     // letters come as keys and modifiers, not as text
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
    bool changedRows_[FrameHeight] = {};   // frame rows changed since the image last sent
    std::vector<bool> imageRows_;          // the same for the image's rows
    Drawing drawing_;            // the calls, for text
    CellPicture picture_, shownPicture_;
    CellArea shownArea_;
    Shown shown_ = Shown::Nothing;
    TextScreen shownText_;
    int shownFirstRow_ = 0;      // the screen's row at the terminal's top, when lower than 25
    ImagePlacement shownPlacement_;
    const char* shownErase_ = nullptr;   // what takes the image shown off, if text does not
    std::string out_;
};

void TerminalDisplay::addEraseToRestore(TerminalGraphics g) {
    const ImageProtocol* p = imageProtocol(g);
    if (!p || !p->erase || erasedOnRestore_) return;
    prependToRestore(p->erase, std::strlen(p->erase));
    erasedOnRestore_ = true;
}

bool TerminalDisplay::start() {
    if (started_ || !openTty()) return false;
    const char* term = std::getenv("TERM");
    const char* termProgram = std::getenv("TERM_PROGRAM");
    trueColor_ = trueColorFromEnv(std::getenv("COLORTERM"), term, termProgram);
    // The Linux console's fonts have code page 437's blocks, not braille.
    dotShape_ = startsWith(term, "linux") ? DotShape::HalfBlocks : DotShape::Braille;

    // The restore leaves the alternate screen and shows the cursor.
    char restore[esc::length(esc::Leave) + esc::length(esc::ShowCursor)];
    std::memcpy(restore, esc::Leave, esc::length(esc::Leave));
    std::memcpy(restore + esc::length(esc::Leave), esc::ShowCursor, esc::length(esc::ShowCursor));
    takeTty(restore, sizeof restore);
    catchStopSignals();
    setEmergencyRestore(restoreTtyFromSignal);
    started_ = true;
    writeAll(esc::Enter);
    readSize();
    if (tooSmall()) askToGrow();
    probe();
    addEraseToRestore(graphics_);
    return true;
}

void TerminalDisplay::readSize() {
    winsize ws{};
    if (ioctl(ttyFd(), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return;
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
    std::string ask = esc::GrowPrefix + std::to_string(std::max(rows_, ScreenRows)) + ";" +
                      std::to_string(std::max(columns_, ScreenColumns)) + esc::GrowEnd;
    writeAll(ask);
    uint64_t deadline = monotonicMs() + GrowWaitMs;
    for (uint64_t now = monotonicMs(); !resizePending() && now < deadline; now = monotonicMs()) {
        pollfd wake{ttyWakeFd(), POLLIN, 0};
        ::poll(&wake, 1, static_cast<int>(deadline - now));
        drainTtyWake();
    }
    if (takeResized()) readSize();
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
    if (kittyQuery) q += esc::AskKittyGraphics;
    // Multiplexers pass it on to the terminal outside, which would then
    // send codes the multiplexer does not expect.
    if (!inTmux && !std::getenv("STY")) q += esc::AskKittyKeyboard;
    if (needPixels) q += esc::AskTextAreaPixels;
    // The Linux console has no sixel and might take the question for a scroll.
    if ((needAttributes && !startsWith(term, "linux")) || forced_ == TerminalGraphics::Sixel)
        q += esc::AskSixelLimit;
    if (needAttributes || needPixels) q += esc::AskDeviceAttributes;   // last: its answer ends the wait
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
    graphics_ = chosen;
    addEraseToRestore(chosen);
    if (shown_ == Shown::Graphics) paintGraphics(true);
}

void TerminalDisplay::pollInput(int waitMs) {
    pollfd fds[3] = {{ttyFd(), POLLIN, 0}, {ttyWakeFd(), POLLIN, 0}, {stopSignalWakeFd(), POLLIN, 0}};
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
        ssize_t n = ::read(ttyFd(), buffer, sizeof buffer);
        if (n > 0) {
            gotBytes = true;
            lastByteMs_ = monotonicMs();
            decodeBytes(decoder_, std::string_view(buffer, static_cast<size_t>(n)), decoded_);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            eof_ = true;   // the terminal is gone
        }
    }
    if (rc > 0 && (fds[1].revents & POLLIN)) drainTtyWake();
    if (!gotBytes && decoderPending(decoder_))
        decodeSilence(decoder_, static_cast<int>(monotonicMs() - lastByteMs_), decoded_);
    // Keys typed after a resize are judged by the new size.
    if (resizePending() && !decoded_.empty()) serviceSignals();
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
        case InputKind::SixelLimit:
            if (in.width > 0 && in.height > 0) {
                bool changed = in.width != sixelLimitWidth_ || in.height != sixelLimitHeight_;
                sixelLimitWidth_ = in.width;
                sixelLimitHeight_ = in.height;
                if (changed && shown_ == Shown::Graphics) paintGraphics(false);
            }
            break;
        case InputKind::KittyKeyboard:
            if (!kittyKeys_) {
                kittyKeys_ = true;
                prependToRestore(esc::KittyKeysOff, esc::length(esc::KittyKeysOff));
                writeAll(esc::KittyKeysOn);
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
    if (takeResumed()) {
        writeAll(esc::Enter);
        if (kittyKeys_) writeAll(esc::KittyKeysOn);
        all = true;
    }
    if (takeResized()) {
        readSize();
        if (!pixelsFromIoctl_) writeAll(esc::AskTextAreaPixels);   // the answer arrives as input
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

// On a terminal lower than the screen the window shows rows 1..N, moves down
// just far enough to show the cursor and any text being written below it,
// and goes back to the top when the screen is cleared.
int TerminalDisplay::windowFirstRow(const TextScreen& next) const {
    const int n = std::min(rows_, ScreenRows);
    if (n >= ScreenRows) return 0;
    const bool update = shown_ == Shown::Text && next.clears == shownText_.clears;
    int first = update ? shownFirstRow_ : 0;
    for (int r = ScreenRows - 1; r >= first + n; --r) {
        bool written = false;
        for (int c = 0; c < ScreenColumns && !written; ++c) {
            const Cell& cell = next.cells[r][c];
            written = update ? !(cell == shownText_.cells[r][c]) : cell.ch != ' ' && cell.ch != 0;
        }
        if (written) {
            first = r - n + 1;
            break;
        }
    }
    if (next.cursorVisible) {
        const int r = next.cursorRow - 1;
        if (r >= first + n) first = r - n + 1;
        if (r < first) first = r;
    }
    return first;
}

void TerminalDisplay::paintText(bool full) {
    if (paintedNotice(full)) return;
    out_.clear();
    if (shownErase_) {
        out_ += shownErase_;
        shownErase_ = nullptr;
    }
    const int first = windowFirstRow(text_);
    bool fresh = full || shown_ != Shown::Text || first != shownFirstRow_;
    // A larger terminal shows the screen in its middle.
    renderTextScreenEscapes(fresh ? nullptr : &shownText_, text_, trueColor_, out_, std::max(rows_ - ScreenRows, 0) / 2,
                            (columns_ - ScreenColumns) / 2, first, std::min(rows_, ScreenRows));
    shownText_ = text_;
    shownFirstRow_ = first;
    shown_ = Shown::Text;
    writeAll(out_);
}

void TerminalDisplay::paintGraphics(bool force) {
    if (paintedNotice(force)) return;
    out_.clear();
    if (graphics_ == TerminalGraphics::Text) {
        const CellArea a = graphArea(columns_, rows_);
        // Cells twice as high as wide where the terminal does not say.
        const double cellAspect = pixelWidth_ > 0 && pixelHeight_ > 0
                                      ? (static_cast<double>(pixelHeight_) / rows_) / (static_cast<double>(pixelWidth_) / columns_)
                                      : 2.0;
        drawingToCells(drawing_, a.columns, a.rows, picture_, dotShape_, cellAspect);
        const bool fresh = force || shown_ != Shown::Graphics || a.columns != shownArea_.columns ||
                           a.rows != shownArea_.rows || a.left != shownArea_.left || a.top != shownArea_.top;
        renderCellPicture(fresh ? nullptr : &shownPicture_, picture_, a.top, a.left, trueColor_, out_);
        std::swap(picture_, shownPicture_);
        shownArea_ = a;
        shown_ = Shown::Graphics;
        writeAll(out_);
        return;
    }
    const ImageProtocol* protocol = imageProtocol(graphics_);
    const bool limited = protocol && protocol->limited;
    ImagePlacement p = fitImage(columns_, rows_, pixelWidth_, pixelHeight_, limited ? sixelLimitWidth_ : 0,
                                limited ? sixelLimitHeight_ : 0);
    bool moved = p.pixelWidth != shownPlacement_.pixelWidth || p.pixelHeight != shownPlacement_.pixelHeight ||
                 p.columns != shownPlacement_.columns || p.rows != shownPlacement_.rows ||
                 p.left != shownPlacement_.left || p.top != shownPlacement_.top;
    // A new image of the same size covers the old one: clearing would flicker.
    if (shown_ != Shown::Graphics || moved || force) {
        if (shownErase_) out_ += shownErase_;
        out_ += esc::HideCursor;
        appendClearInBlack(trueColor_, out_);
    }
    const bool whole = shown_ != Shown::Graphics || moved || force;
    if (protocol && (whole || !protocol->encodeRows || !sentChangedRows(*protocol, p))) {
        moveCursor(p.top, p.left, out_);
        protocol->encode(frame_, p, out_);
    }
    if (protocol && protocol->erase) shownErase_ = protocol->erase;
    std::fill(std::begin(changedRows_), std::end(changedRows_), false);
    out_ += esc::ResetColours;
    shownPlacement_ = p;
    shown_ = Shown::Graphics;
    writeAll(out_);
}

// Where a key changed only part of the picture, only the cell rows it
// changed are sent, each as an image of its own placed at its row: far fewer
// bytes than the whole. Needs whole cells of known height; false when the
// whole image is to be sent instead.
bool TerminalDisplay::sentChangedRows(const ImageProtocol& protocol, const ImagePlacement& p) {
    if (pixelHeight_ <= 0 || rows_ <= 0 || pixelHeight_ % rows_ != 0) return false;
    const int cell = pixelHeight_ / rows_;
    changedImageRows(changedRows_, p.pixelHeight, imageRows_);
    const int cellRows = (p.pixelHeight + cell - 1) / cell;
    auto cellChanged = [&](int k) {
        const int last = std::min((k + 1) * cell, p.pixelHeight);
        for (int y = k * cell; y < last; ++y)
            if (imageRows_[static_cast<size_t>(y)]) return true;
        return false;
    };
    struct Run { int first, end; };
    Run runs[128];   // more pieces than this: the whole image is shorter
    int count = 0, changedCells = 0;
    for (int k = 0; k < cellRows; ++k) {
        if (!cellChanged(k)) continue;
        ++changedCells;
        if (count > 0 && runs[count - 1].end == k) runs[count - 1].end = k + 1;
        else if (count < static_cast<int>(std::size(runs))) runs[count++] = {k, k + 1};
        else return false;
    }
    if (changedCells == cellRows) return false;
    for (int i = 0; i < count; ++i) {
        const int first = runs[i].first * cell, end = std::min(runs[i].end * cell, p.pixelHeight);
        moveCursor(p.top + runs[i].first, p.left, out_);
        protocol.encodeRows(frame_, p, first, end - first, out_);
    }
    return true;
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
    // Row by row, so that a partial change can be sent as the rows it touched.
    bool same = haveFrame_;
    for (int y = 0; y < FrameHeight; ++y) {
        const bool changed = !haveFrame_ || std::memcmp(frame_.pixels[y], frame.pixels[y], FrameWidth) != 0;
        changedRows_[y] = changedRows_[y] || changed;
        same = same && !changed;
    }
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
        if (!keys_.empty() || resizePending() || resumePending()) continue;
        if (timeoutMs >= 0 && monotonicMs() - start >= static_cast<uint64_t>(timeoutMs)) return DisplayEvent::None;
    }
}

void TerminalDisplay::sound(int hz) {
    if (!started_) return;
    if (hz > 0 && !sounding_) writeAll(esc::Bell);   // a terminal has no tones: one bell per sound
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
    const ImageProtocol* protocol = imageProtocol(graphics_);
    if (shownErase_) out += shownErase_;
    else if (protocol && protocol->erase) out += protocol->erase;
    if (kittyKeys_) out += esc::KittyKeysOff;
    out += esc::Leave;
    // The closing screen stays on the main screen, under the shell's prompt.
    if (normalEnd) renderClosingScreen(last, trueColor_, out);
    out += esc::ResetColours;
    out += esc::ShowCursor;
    writeAll(out);
    setEmergencyRestore(nullptr);
    releaseStopSignals();
    releaseTty();
}
}  // namespace

std::unique_ptr<Display> createTerminalDisplay(TerminalGraphics graphics) {
    return std::make_unique<TerminalDisplay>(graphics);
}
