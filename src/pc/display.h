#pragma once
// The one virtual interface: something that shows the text screen or the
// framebuffer to a person and brings keys back. The logic never sees it;
// only the console and the graphics device talk to it.
#include <cstdint>
#include "pc/framebuffer.h"
#include "pc/text_screen.h"

// A key as the PC delivered it: an ordinary key is its character code
// (code != 0); an extended key is code 0 with its scan code (72 up, 80 down,
// 75 left, 77 right, 59..67 F1..F9, 71 Home, 79 End). Letters arrive as the
// unshifted/shifted key gives them; the console applies the program's CapsLock.
struct PcKey {
    uint8_t code = 0;
    uint8_t scan = 0;
};

// A whole key as the screens see it: an ordinary key is its character code
// (1..255), an extended key is ExtendedKeyBase + its scan code, so one value
// names either and a scan code can never pass for a character.
constexpr int ExtendedKeyBase = 256;
enum class Key : int {
    CtrlA = 1, CtrlC = 3, CtrlD = 4, CtrlF = 6, Backspace = 8, Tab = 9, Enter = 13, CtrlS = 19,
    Esc = 27, Space = 32, Rubout = 127,
    ShiftTab = ExtendedKeyBase + 15,
    F1 = ExtendedKeyBase + 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    Home = ExtendedKeyBase + 71, Up, PageUp,
    Left = ExtendedKeyBase + 75, Right = ExtendedKeyBase + 77,
    End = ExtendedKeyBase + 79, Down, PageDown, Insert, Delete,
    ShiftF1 = ExtendedKeyBase + 84, CtrlF1 = ExtendedKeyBase + 94, AltF1 = ExtendedKeyBase + 104,
    CtrlLeft = ExtendedKeyBase + 115, CtrlRight, CtrlEnd, CtrlPageDown, CtrlHome,
    Alt1 = ExtendedKeyBase + 120, Alt0 = ExtendedKeyBase + 129,
    CtrlPageUp = ExtendedKeyBase + 132, F11, F12,
    CtrlUp = ExtendedKeyBase + 141, CtrlDown = ExtendedKeyBase + 145,
};
constexpr bool isExtended(Key key) { return static_cast<int>(key) >= ExtendedKeyBase; }
// The character of an ordinary key; 0 for an extended key.
constexpr int keyChar(Key key) { return isExtended(key) ? 0 : static_cast<int>(key); }
constexpr uint8_t scanCode(Key key) {
    return isExtended(key) ? static_cast<uint8_t>(static_cast<int>(key) - ExtendedKeyBase) : 0;
}
// The key as a display delivers it.
constexpr PcKey pcKey(Key key) {
    return isExtended(key) ? PcKey{0, scanCode(key)} : PcKey{static_cast<uint8_t>(key), 0};
}

// Scan codes of the letter keys A..Z of the PC keyboard: Alt with a letter
// is the extended key of that scan code.
constexpr uint8_t AltLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Quit: the user closed the program's screen. Lost: the screen went away
// (a terminal whose reads fail or end).
enum class DisplayEvent { None, Key, Quit, Lost };

class Display {
public:
    virtual ~Display() = default;
    // Takes the screen (raw mode, window...). False when it cannot.
    virtual bool start() = 0;
    // Gives the screen back. On a normal end the last text screen stays
    // visible where the display can leave it (terminal: printed below).
    virtual void stop(const TextScreen& last, bool normalEnd) = 0;
    virtual void presentText(const TextScreen& screen) = 0;
    virtual void presentGraphics(const Framebuffer& frame) = 0;
    // Waits up to timeoutMs (0: just look, -1: forever) for one event.
    virtual DisplayEvent waitEvent(int timeoutMs, PcKey& key) = 0;
    virtual void sound(int hz) = 0;          // 0 silences
    virtual void sleepMs(int ms) = 0;
    virtual uint64_t nowMs() = 0;
};
