#include "pc/console.h"
#include <csignal>
#include <cstdlib>
#include <deque>
#include <string>
#include "pc/stop_signals.h"
#include "numbers/numbers.h"

namespace {
constexpr int MaxLineInput = 126;

struct ConsoleState {
    int fg = LightGray;
    int bg = Black;
    bool blink = false;
    bool capsLock = false;
    bool numLock = false;
    std::deque<int> queue;
    int pendingSecond = -1;       // scan code of an extended key whose 0 was read
    std::string previousLine;     // for Ctrl-D / Ctrl-F recall
};

ConsoleState C;
// The text screen the console writes, owned with the framebuffer by the screens.
TextScreen& Text = consoleScreen();

// The program ends from wherever it waits: every data change is already on
// disk, so the display gives the screen back and the process leaves.
void endProgram(int exitCode) {
    if (attachedDisplay()) attachedDisplay()->stop(Text, false);
    std::_Exit(exitCode);
}
void (*QuitHandler)(int exitCode) = endProgram;
void ignoreQuit(int) {}

void endIfStopSignalled() {
    if (int sig = pendingStopSignal()) QuitHandler(128 + sig);
}

Cell blankCell() {
    Cell c;
    c.ch = ' ';
    c.fg = static_cast<uint8_t>(C.fg);
    c.bg = static_cast<uint8_t>(C.bg);
    c.blink = false;
    return c;
}

void scrollUp() {
    for (int r = 0; r + 1 < ScreenRows; ++r)
        for (int c = 0; c < ScreenColumns; ++c) Text.cells[r][c] = Text.cells[r + 1][c];
    for (int c = 0; c < ScreenColumns; ++c) Text.cells[ScreenRows - 1][c] = blankCell();
}

void newLine() {
    Text.cursorColumn = 1;
    if (Text.cursorRow >= ScreenRows) {
        Text.cursorRow = ScreenRows;
        scrollUp();
    } else {
        ++Text.cursorRow;
    }
    Text.dirty = true;
}

void putChar(unsigned char ch) {
    Cell& cell = Text.cells[Text.cursorRow - 1][Text.cursorColumn - 1];
    cell.ch = ch;
    cell.fg = static_cast<uint8_t>(C.fg);
    cell.bg = static_cast<uint8_t>(C.bg);
    cell.blink = C.blink;
    Text.dirty = true;
    if (Text.cursorColumn >= ScreenColumns) newLine();
    else ++Text.cursorColumn;
}

int applyCapsLock(int code) {
    if (!C.capsLock) return code;
    if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
    if (code >= 'A' && code <= 'Z') return code - 'A' + 'a';
    return code;
}

// Takes one event from the display into the queue. False when none came.
bool pump(int timeoutMs) {
    if (!attachedDisplay()) return false;
    endIfStopSignalled();
    PcKey key;
    DisplayEvent e = attachedDisplay()->waitEvent(timeoutMs, key);
    endIfStopSignalled();
    if (e == DisplayEvent::Quit || e == DisplayEvent::Lost) {
        // A lost terminal ends the program as a hangup would.
        QuitHandler(e == DisplayEvent::Quit ? 0 : 128 + SIGHUP);
        return false;
    }
    if (e != DisplayEvent::Key) return false;
    if (key.code != 0) {
        C.queue.push_back(applyCapsLock(key.code));
    } else {
        C.queue.push_back(0);
        C.queue.push_back(key.scan);
    }
    return true;
}

bool queued() { return C.pendingSecond >= 0 || !C.queue.empty(); }
}  // namespace

void clearScreen() {
    for (auto& row : Text.cells)
        for (auto& cell : row) cell = blankCell();
    Text.cursorColumn = 1;
    Text.cursorRow = 1;
    ++Text.clears;
    Text.dirty = true;
}

void clearToLineEnd() {
    for (int c = Text.cursorColumn; c <= ScreenColumns; ++c)
        Text.cells[Text.cursorRow - 1][c - 1] = blankCell();
    Text.dirty = true;
}

void gotoXY(int column, int row) {
    if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
    Text.cursorColumn = column;
    Text.cursorRow = row;
    Text.dirty = true;
}

void setTextColor(int colour) {
    C.blink = (colour & 128) != 0;
    C.fg = colour & 15;
}

// As on the PC's text screen, only eight background colours exist.
void setTextBackground(int colour) { C.bg = colour & 7; }

void writeText(std::string_view text) {
    for (char ch : text) putChar(static_cast<unsigned char>(ch));
}

void writeChar(char c) { putChar(static_cast<unsigned char>(c)); }

void writeInteger(long value) { writeText(std::to_string(value)); }

void writeReal(long double x, int width, int decimals) { writeText(formatReal(x, width, decimals)); }

void writeLineEnd() { newLine(); }

std::string readLine(int maxLength) {
    // Typing stops at the capacity: what the line shows is what it returns.
    const int capacity = maxLength >= 0 && maxLength < MaxLineInput ? maxLength : MaxLineInput;
    std::string line;
    auto eraseLast = [&] {
        if (line.empty()) return;
        line.pop_back();
        if (Text.cursorColumn > 1) {
            --Text.cursorColumn;
        } else if (Text.cursorRow > 1) {
            --Text.cursorRow;
            Text.cursorColumn = ScreenColumns;
        }
        Text.cells[Text.cursorRow - 1][Text.cursorColumn - 1] = blankCell();
        Text.dirty = true;
    };
    auto append = [&](int ch) {
        if (static_cast<int>(line.size()) >= capacity) return;
        line += static_cast<char>(ch);
        putChar(static_cast<unsigned char>(ch));
    };
    for (;;) {
        Key k = readPcKey();
        int key = keyChar(k);   // extended keys are 0: ignored
        if (key == 13) {
            newLine();
            C.previousLine = line;
            return line;
        } else if (key == 8 || key == 19 || key == 127) {
            eraseLast();
        } else if (key == 27 || key == 1) {
            while (!line.empty()) eraseLast();
        } else if (key == 4) {
            if (line.size() < C.previousLine.size()) append(static_cast<unsigned char>(C.previousLine[line.size()]));
        } else if (key == 6) {
            while (line.size() < C.previousLine.size() && static_cast<int>(line.size()) < capacity)
                append(static_cast<unsigned char>(C.previousLine[line.size()]));
        } else if (key >= 32) {
            append(key);
        }
    }
}

bool keyPressed() {
    presentScreen();
    while (!queued() && pump(0)) {}
    return queued();
}

int readKey() {
    presentScreen();
    if (C.pendingSecond >= 0) {
        int k = C.pendingSecond;
        C.pendingSecond = -1;
        return k;
    }
    while (C.queue.empty()) {
        if (!attachedDisplay()) return 27;   // nothing can ever arrive
        pump(-1);
    }
    int k = C.queue.front();
    C.queue.pop_front();
    if (k == 0 && !C.queue.empty()) {
        C.pendingSecond = C.queue.front();
        C.queue.pop_front();
    }
    return k;
}

Key readPcKey() {
    int code = readKey();
    if (code != 0) return Key{code};
    return Key{ExtendedKeyBase + readKey()};
}

void flushKeyboard() {
    while (pump(0)) {}
    C.queue.clear();
}

void waitForKey() {
    flushKeyboard();
    presentScreen();
    while (!queued()) {
        if (!attachedDisplay()) return;
        pump(-1);
    }
}

void soundOn(int hz) {
    if (hz < 19 || !attachedDisplay()) return;
    attachedDisplay()->sound(hz);
}

void delayMs(int ms) {
    presentScreen();
    if (attachedDisplay() && ms > 0) attachedDisplay()->sleepMs(ms);
    endIfStopSignalled();
}

void soundOff() {
    if (attachedDisplay()) attachedDisplay()->sound(0);
}

void showCursor() {
    Text.cursorVisible = true;
    Text.dirty = true;
}

void hideCursor() {
    Text.cursorVisible = false;
    Text.dirty = true;
}

void setNumLock() { C.numLock = true; }
void setCapsLock() { C.capsLock = true; }

std::string getEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? v : "";
}

int whereX() { return Text.cursorColumn; }
int whereY() { return Text.cursorRow; }

void resetConsole() {
    C = ConsoleState{};
    resetScreens();
    QuitHandler = ignoreQuit;
    clearScreen();
}

void setQuitHandler(void (*handler)(int exitCode)) { QuitHandler = handler ? handler : endProgram; }
