#pragma once
// The PC's 80 x 25 colour text screen as plain data: the console writes it,
// the displays show it.
#include <cstdint>
#include "pc/colours.h"

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

struct Cell {
    unsigned char ch = ' ';
    uint8_t fg = LightGray;   // 0..15
    uint8_t bg = Black;       // 0..7
    bool blink = false;
    bool operator==(const Cell&) const = default;
};

struct TextScreen {
    Cell cells[ScreenRows][ScreenColumns];   // [row - 1][column - 1]
    int cursorColumn = 1;                    // 1..80
    int cursorRow = 1;                       // 1..25
    bool cursorVisible = true;
    bool dirty = true;                       // changed since last shown
    unsigned clears = 0;                     // times cleared: a new screen, not an update
};
