#include "platform/terminal_render.h"
#include <cstring>
#include "platform/cp437.h"

// Rows are compared whole, so a cell must have no padding.
static_assert(sizeof(Cell) == 4);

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

void moveTo(int row, int column, std::string& out) {   // 0-based
    out += "\x1b[";
    appendNumber(row + 1, out);
    if (column > 0) {
        out += ';';
        appendNumber(column + 1, out);
    }
    out += 'H';
}

// The terminal's current colours, as far as this output knows them.
struct Pen {
    bool known = false;
    int fg = 0, bg = 0;
    bool blink = false;
};

void setPen(Pen& pen, const Cell& cell, bool trueColor, std::string& out) {
    if (pen.known && pen.fg == cell.fg && pen.bg == cell.bg && pen.blink == cell.blink) return;
    out += "\x1b[";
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
    out += 'm';
    pen.known = true;
    pen.fg = cell.fg;
    pen.bg = cell.bg;
    pen.blink = cell.blink;
}

void putCell(Pen& pen, const Cell& cell, bool trueColor, std::string& out) {
    setPen(pen, cell, trueColor, out);
    char utf8[4];
    out.append(utf8, static_cast<size_t>(appendCp437Utf8(cell.ch, utf8)));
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

void renderTextScreen(const TextScreen* previous, const TextScreen& next, bool trueColor, std::string& out) {
    const bool full = previous == nullptr;
    bool cursorShown = full ? true : previous->cursorVisible;   // unknown counts as shown
    Pen pen;
    int atRow = -1, atColumn = -1;   // where the terminal's cursor is, -1 unknown
    bool drew = false;

    auto startDrawing = [&] {
        if (drew) return;
        drew = true;
        if (cursorShown) {
            out += "\x1b[?25l";   // no cursor flying over the screen while drawing
            cursorShown = false;
        }
        if (full) out += "\x1b[0m\x1b[2J";
    };

    for (int r = 0; r < ScreenRows; ++r) {
        if (!full && std::memcmp(next.cells[r], previous->cells[r], sizeof next.cells[r]) == 0) continue;
        for (int c = 0; c < ScreenColumns; ++c) {
            const Cell& cell = next.cells[r][c];
            if (!full && cell == previous->cells[r][c]) continue;
            startDrawing();
            if (atRow == r && atColumn >= 0 && atColumn < c && c - atColumn <= MaxGapRewrite) {
                for (int g = atColumn; g < c; ++g) putCell(pen, next.cells[r][g], trueColor, out);
            } else if (atRow != r || atColumn != c) {
                moveTo(r, c, out);
            }
            putCell(pen, cell, trueColor, out);
            atRow = r;
            atColumn = c + 1;
            if (atColumn >= ScreenColumns) atRow = -1;   // wrap pending: position unknown
        }
    }

    if (next.cursorVisible) {
        int r = next.cursorRow - 1, c = next.cursorColumn - 1;
        // A hidden cursor was left wherever the last drawing ended.
        bool moved = full || drew || !previous->cursorVisible || previous->cursorRow != next.cursorRow ||
                     previous->cursorColumn != next.cursorColumn;
        if (moved && (atRow != r || atColumn != c)) moveTo(r, c, out);
        if (!cursorShown) out += "\x1b[?25h";
    } else if (cursorShown) {
        out += "\x1b[?25l";
    }
}

void renderClosingScreen(const TextScreen& screen, bool trueColor, std::string& out) {
    int lastRow = screen.cursorColumn <= 1 ? screen.cursorRow - 1 : screen.cursorRow;
    for (int r = 0; r < lastRow && r < ScreenRows; ++r) {
        int end = ScreenColumns;
        while (end > 0) {
            const Cell& cell = screen.cells[r][end - 1];
            if ((cell.ch != ' ' && cell.ch != 0) || cell.bg != 0) break;
            --end;
        }
        Pen pen;
        for (int c = 0; c < end; ++c) putCell(pen, screen.cells[r][c], trueColor, out);
        if (pen.known) out += "\x1b[0m";
        out += "\r\n";
    }
}

void renderSizeNotice(int columns, int rows, std::string& out) {
    std::string text = "TARQUENEL needs an 80 x 25 terminal; this one is " + std::to_string(columns) +
                       " x " + std::to_string(rows) + ".";
    if (columns > 0 && static_cast<int>(text.size()) > columns) text.resize(static_cast<size_t>(columns));
    out += "\x1b[?25l\x1b[0m\x1b[2J\x1b[H";
    out += text;
}
