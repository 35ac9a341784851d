#pragma once
// What the terminal can do, decided from its environment and its answers.
#include "display/terminal/terminal_display.h"

// A terminal type that can show the screens: TERM set, and not "dumb" (no
// cursor movement) or "unknown" (what a login without one is given).
bool terminalTypeUsable(const char* term);

// 24-bit colour: COLORTERM=truecolor/24bit or a terminal known to have it.
bool trueColorFromEnv(const char* colorterm, const char* term, const char* termProgram);

struct GraphicsHints {
    const char* term = nullptr;
    const char* termProgram = nullptr;
    bool inTmux = false;          // TMUX set: kitty's query would become the pane title
    bool kittyAnswered = false;   // the kitty graphics query was answered OK
    bool sixelAttribute = false;  // the device attributes listed 4
};
// Kitty or sixel where the terminal has them, else text; a forced choice wins.
TerminalGraphics chooseGraphics(TerminalGraphics forced, const GraphicsHints& hints);

// Where the 640 x 480 graph goes on a terminal of columns x rows cells whose
// text area is pixelWidth x pixelHeight (0 when unknown): the largest size
// with the frame's aspect that leaves the last row free (so nothing scrolls),
// a whole multiple of the frame wherever it fits at one (every grid line
// then keeps one width), centred.
struct ImagePlacement {
    int pixelWidth = 0, pixelHeight = 0;   // the image in pixels
    int columns = 0, rows = 0;             // the cells it covers
    int left = 0, top = 0;                 // its first cell (0-based): centred as the text screens
};
// The image is never wider than this (nor higher than its 4:3 share).
constexpr int MaxImageWidth = 6 * 640;
// The largest sixel image xterm shows by default (a larger one shows
// nothing at all); terminals that answer the geometry query say their own.
constexpr int DefaultSixelLimit = 1000;
// limitWidth x limitHeight: the largest image the terminal shows (0: no limit).
ImagePlacement fitImage(int columns, int rows, int pixelWidth, int pixelHeight, int limitWidth = 0,
                        int limitHeight = 0);
