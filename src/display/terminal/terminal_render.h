#pragma once
// The bytes that show text screens on an xterm-like terminal. Pure functions
// of the screens and the terminal's colour support.
#include <string>
#include "pc/text_screen.h"

struct CellPicture;

// Appends what turns a terminal showing `previous` into `next`: only the
// cells that differ, the cursor placed and shown or hidden. With previous
// null the terminal's contents are unknown and everything is painted.
// Nothing is appended when nothing changed. The screen's top left corner
// stands at terminal row `top`, column `left` (0-based). On a terminal lower
// than the screen only rows firstRow .. firstRow + rowCount - 1 (0-based) are
// shown, from row `top`; a cursor outside them stays hidden.
void renderTextScreenEscapes(const TextScreen* previous, const TextScreen& next, bool trueColor, std::string& out,
                             int top = 0, int left = 0, int firstRow = 0, int rowCount = ScreenRows);
// The same for the graph drawn as cells; the cursor stays hidden. A
// previous picture of another size counts as unknown.
void renderCellPicture(const CellPicture* previous, const CellPicture& next, int top, int left, bool trueColor,
                       std::string& out);
// The screen printed as lines on the terminal's main screen, rows 1 up to
// the cursor, so that the output ends at column 1 below them (as the
// program's last screen stays on the PC). Every row is printed whole, in its
// own colours, so that a light terminal shows no ragged edge.
void renderClosingScreen(const TextScreen& screen, bool trueColor, std::string& out);
// The lowest terminal the text screens show on, through a window of its
// height (80 x 24 is most terminals' default; tmux's status line takes one
// more row).
constexpr int FewestRows = 23;
// A one-line notice shown while the terminal is smaller than that.
void renderSizeNotice(int columns, int rows, std::string& out);
// The cursor to terminal row `row`, column `column` (0-based).
void moveCursor(int row, int column, std::string& out);
// Clears the terminal to the PC's black: erased cells take the current
// background, and a light terminal's own would show around the screens.
void appendClearInBlack(bool trueColor, std::string& out);
// The SGR parameters ("38;2;r;g;b" or "94") for a PC colour 0..15.
void appendForeground(int colour, bool trueColor, std::string& out);
void appendBackground(int colour, bool trueColor, std::string& out);
