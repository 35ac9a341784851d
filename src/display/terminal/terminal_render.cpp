#include "display/terminal/terminal_render.h"
#include <cstring>
#include "pc/cp437.h"
#include "display/terminal/drawing_cells.h"
#include "display/terminal/escape_sequences.h"

// Rows are compared whole, so a cell must have no padding.
static_assert(sizeof(Cell) == 4);
static_assert(sizeof(GraphCell) == 8);

namespace {
// ANSI numbers colours red, green, yellow, blue...; the PC blue, green, cyan, red...
const int AnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendNumber(int n, std::string& out) {
    char digits[12];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) out += digits[--len];
}

void appendRgb(int colour, std::string& out) {
    uint32_t rgb = PcPalette[colour & 15];
    appendNumber(static_cast<int>(rgb >> 16), out);
    out += ';';
    appendNumber(static_cast<int>((rgb >> 8) & 0xFF), out);
    out += ';';
    appendNumber(static_cast<int>(rgb & 0xFF), out);
}

void moveTo(int row, int column, std::string& out) {   // 0-based, of the terminal
    out += esc::Csi;
    appendNumber(row + 1, out);
    if (column > 0) {
        out += ';';
        appendNumber(column + 1, out);
    }
    out += esc::MoveEnd;
}

// The terminal's current colours, as far as this output knows them.
struct Pen {
    bool known = false;
    int fg = 0, bg = 0;
    bool blink = false;
};

// A blank of the graph shows no foreground: any pen colour draws it. (Text
// screens keep theirs: a blank's colour there is the console's to know.)
bool inkless(const Cell&) { return false; }
bool inkless(const GraphCell& cell) { return cell.ch == ' '; }

template <class C>
void setPen(Pen& pen, const C& cell, bool trueColor, std::string& out) {
    if (pen.known && (pen.fg == cell.fg || inkless(cell)) && pen.bg == cell.bg && pen.blink == cell.blink) return;
    out += esc::Csi;
    bool first = true;
    auto separate = [&] {
        if (!first) out += ';';
        first = false;
    };
    if (!pen.known) {
        out += '0';
        first = false;
    }
    if (!pen.known || pen.fg != cell.fg) {
        separate();
        appendForeground(cell.fg, trueColor, out);
    }
    if (!pen.known || pen.bg != cell.bg) {
        separate();
        appendBackground(cell.bg, trueColor, out);
    }
    if (pen.known ? pen.blink != cell.blink : cell.blink) {
        separate();
        out += cell.blink ? "5" : "25";
    }
    out += esc::ColourEnd;
    pen.known = true;
    pen.fg = cell.fg;
    pen.bg = cell.bg;
    pen.blink = cell.blink;
}

void appendGlyph(const Cell& cell, std::string& out) {
    char utf8[4];
    out.append(utf8, static_cast<size_t>(appendCp437Utf8(cell.ch, utf8)));
}

void appendGlyph(const GraphCell& cell, std::string& out) {
    const char32_t c = cell.ch;
    if (c < 0x20 || c == 0x7F) {
        out += ' ';
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

template <class C>
void putCell(Pen& pen, const C& cell, bool trueColor, std::string& out) {
    setPen(pen, cell, trueColor, out);
    appendGlyph(cell, out);
}

// Rewriting a few unchanged cells is shorter than a cursor move.
constexpr int MaxGapRewrite = 4;
}  // namespace

void appendForeground(int colour, bool trueColor, std::string& out) {
    colour &= 15;
    if (trueColor) {
        out += "38;2;";
        appendRgb(colour, out);
    } else {
        appendNumber((colour < 8 ? 30 : 90) + AnsiOfPc[colour & 7], out);
    }
}

void appendBackground(int colour, bool trueColor, std::string& out) {
    colour &= 7;
    if (trueColor) {
        out += "48;2;";
        appendRgb(colour, out);
    } else {
        appendNumber(40 + AnsiOfPc[colour], out);
    }
}

void moveCursor(int row, int column, std::string& out) { moveTo(row, column, out); }

void appendClearInBlack(bool trueColor, std::string& out) {
    out += esc::Csi;
    out += "0;";
    appendBackground(Black, trueColor, out);
    out += esc::ColourEnd;
    out += esc::ClearScreen;
}

namespace {
// A grid of width x height cells shown with its top left corner at (top,
// left) of the terminal. Only cells that differ from `previous` are sent;
// with previous null the terminal is cleared and every cell painted.
// startDrawing runs once before the first byte of cells.
template <class C, class Start>
void renderGrid(const C* previous, const C* next, int width, int height, int top, int left, bool trueColor,
                std::string& out, int& atRow, int& atColumn, Start&& startDrawing) {
    const bool full = previous == nullptr;
    Pen pen;
    for (int r = 0; r < height; ++r) {
        const C* row = next + static_cast<size_t>(r) * static_cast<size_t>(width);
        const C* before = full ? nullptr : previous + static_cast<size_t>(r) * static_cast<size_t>(width);
        if (!full && std::memcmp(row, before, sizeof(C) * static_cast<size_t>(width)) == 0) continue;
        for (int c = 0; c < width; ++c) {
            if (!full && row[c] == before[c]) continue;
            startDrawing();
            if (atRow == r && atColumn >= 0 && atColumn < c && c - atColumn <= MaxGapRewrite) {
                for (int g = atColumn; g < c; ++g) putCell(pen, row[g], trueColor, out);
            } else if (atRow != r || atColumn != c) {
                moveTo(top + r, left + c, out);
            }
            putCell(pen, row[c], trueColor, out);
            atRow = r;
            atColumn = c + 1;
            if (atColumn >= width) atRow = -1;   // at the edge: position unknown
        }
    }
}
}  // namespace

void renderTextScreenEscapes(const TextScreen* previous, const TextScreen& next, bool trueColor, std::string& out,
                             int top, int left, int firstRow, int rowCount) {
    const bool full = previous == nullptr;
    auto cursorIn = [&](const TextScreen& s) {
        return s.cursorVisible && s.cursorRow - 1 >= firstRow && s.cursorRow - 1 < firstRow + rowCount;
    };
    bool cursorShown = full ? true : cursorIn(*previous);   // unknown counts as shown
    int atRow = -1, atColumn = -1;   // where the terminal's cursor is, -1 unknown
    bool drew = false;

    renderGrid(full ? nullptr : &previous->cells[firstRow][0], &next.cells[firstRow][0], ScreenColumns, rowCount, top,
               left,
               trueColor, out, atRow, atColumn, [&] {
                   if (drew) return;
                   drew = true;
                   if (cursorShown) {
                       out += esc::HideCursor;   // no cursor flying over the screen while drawing
                       cursorShown = false;
                   }
                   if (full) appendClearInBlack(trueColor, out);
               });

    if (cursorIn(next)) {
        int r = next.cursorRow - 1 - firstRow, c = next.cursorColumn - 1;
        // A hidden cursor was left wherever the last drawing ended.
        bool moved = full || drew || !cursorIn(*previous) || previous->cursorRow != next.cursorRow ||
                     previous->cursorColumn != next.cursorColumn;
        if (moved && (atRow != r || atColumn != c)) moveTo(top + r, left + c, out);
        if (!cursorShown) out += esc::ShowCursor;
    } else if (cursorShown) {
        out += esc::HideCursor;
    }
}

void renderCellPicture(const CellPicture* previous, const CellPicture& next, int top, int left, bool trueColor,
                       std::string& out) {
    const bool full = previous == nullptr || previous->columns != next.columns || previous->rows != next.rows;
    if (next.cells.empty()) return;
    int atRow = -1, atColumn = -1;
    bool drew = false;
    renderGrid(full ? nullptr : previous->cells.data(), next.cells.data(), next.columns, next.rows, top, left, trueColor,
               out, atRow, atColumn, [&] {
                   if (drew) return;
                   drew = true;
                   out += esc::HideCursor;
                   if (full) appendClearInBlack(trueColor, out);
               });
    if (drew) out += esc::ResetColours;
}

void renderClosingScreen(const TextScreen& screen, bool trueColor, std::string& out) {
    int lastRow = screen.cursorColumn <= 1 ? screen.cursorRow - 1 : screen.cursorRow;
    for (int r = 0; r < lastRow && r < ScreenRows; ++r) {
        Pen pen;
        for (int c = 0; c < ScreenColumns; ++c) putCell(pen, screen.cells[r][c], trueColor, out);
        if (pen.known) out += esc::ResetColours;
        out += "\r\n";
    }
}

void renderSizeNotice(int columns, int rows, std::string& out) {
    std::string text = "TARQUENEL needs an 80 x " + std::to_string(FewestRows) + " terminal; this one is " + std::to_string(columns) +
                       " x " + std::to_string(rows) + ".";
    if (columns > 0 && static_cast<int>(text.size()) > columns) text.resize(static_cast<size_t>(columns));
    out += esc::HideCursor;
    appendClearInBlack(false, out);
    out += esc::Home;
    out += text;
}
