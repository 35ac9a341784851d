#include "display/terminal/terminal_render.h"
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "pc/cp437.h"
#include "display/terminal/drawing_cells.h"

namespace {
// A small terminal that understands what the renderer sends, to check that
// the bytes really turn one screen into the other.
struct MiniTerminal {
    Cell cells[ScreenRows][ScreenColumns];
    int row = 0, column = 0;
    bool cursorVisible = true;
    Cell pen;
    bool trueColor;

    explicit MiniTerminal(bool tc) : trueColor(tc) { pen.fg = 7; pen.bg = 0; }

    static int pcOfRgb(int r, int g, int b) {
        uint32_t rgb = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
        for (int i = 0; i < 16; ++i)
            if (PcPalette[i] == rgb) return i;
        ADD_FAILURE() << "not a PC colour: " << r << "," << g << "," << b;
        return 0;
    }
    static int pcOfAnsi(int a) {
        const int pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        return pc[a];
    }

    void sgr(const std::vector<int>& p) {
        if (p.empty()) { pen = Cell{}; return; }
        for (size_t i = 0; i < p.size(); ++i) {
            int v = p[i];
            if (v == 0) { pen.fg = 7; pen.bg = 0; pen.blink = false; }
            else if (v == 5) pen.blink = true;
            else if (v == 25) pen.blink = false;
            else if (v >= 30 && v <= 37) { EXPECT_FALSE(trueColor); pen.fg = static_cast<uint8_t>(pcOfAnsi(v - 30)); }
            else if (v >= 90 && v <= 97) { EXPECT_FALSE(trueColor); pen.fg = static_cast<uint8_t>(8 + pcOfAnsi(v - 90)); }
            else if (v >= 40 && v <= 47) { EXPECT_FALSE(trueColor); pen.bg = static_cast<uint8_t>(pcOfAnsi(v - 40)); }
            else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                EXPECT_TRUE(trueColor);
                int c = pcOfRgb(p[i + 2], p[i + 3], p[i + 4]);
                if (v == 38) pen.fg = static_cast<uint8_t>(c);
                else { EXPECT_LT(c, 8); pen.bg = static_cast<uint8_t>(c); }
                i += 4;
            } else ADD_FAILURE() << "unexpected SGR " << v;
        }
    }

    void apply(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[');
                i += 2;
                bool priv = i < bytes.size() && bytes[i] == '?';
                if (priv) ++i;
                std::vector<int> p;
                int v = -1;
                while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
                    if (bytes[i] == ';') { p.push_back(v < 0 ? 0 : v); v = -1; }
                    else v = (v < 0 ? 0 : v * 10) + (bytes[i] - '0');
                    ++i;
                }
                if (v >= 0) p.push_back(v);
                ASSERT_LT(i, bytes.size());
                char f = bytes[i++];
                if (priv) {
                    ASSERT_EQ(p, std::vector<int>{25});
                    cursorVisible = f == 'h';
                } else if (f == 'H') {
                    row = (p.size() > 0 ? p[0] : 1) - 1;
                    column = (p.size() > 1 ? p[1] : 1) - 1;
                } else if (f == 'J') {
                    ASSERT_EQ(p, std::vector<int>{2});
                    for (auto& r : cells) for (auto& c : r) { c = Cell{}; c.ch = '?'; }   // unknown colours
                } else if (f == 'm') {
                    sgr(p);
                } else {
                    FAIL() << "unexpected final " << f;
                }
                continue;
            }
            // One UTF-8 character.
            uint32_t u = b;
            int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            if (more) u = b & (0x3F >> more);
            for (int k = 0; k < more; ++k) u = (u << 6) | (static_cast<unsigned char>(bytes[i + 1 + k]) & 0x3F);
            i += 1 + more;
            int ch = unicodeToCp437(u);
            ASSERT_GE(ch, 0);
            ASSERT_LT(row, ScreenRows);
            ASSERT_LT(column, ScreenColumns) << "wrote past the screen's edge";
            Cell c = pen;
            c.ch = static_cast<unsigned char>(ch);
            cells[row][column] = c;
            if (column + 1 < ScreenColumns) ++column;   // no autowrap at the edge
        }
    }

    void expectShows(const TextScreen& s) {
        for (int r = 0; r < ScreenRows; ++r)
            for (int c = 0; c < ScreenColumns; ++c)
                ASSERT_EQ(cells[r][c], s.cells[r][c]) << "cell at column " << c + 1 << ", row " << r + 1;
        EXPECT_EQ(cursorVisible, s.cursorVisible);
        if (s.cursorVisible) {
            EXPECT_EQ(row, s.cursorRow - 1);
            EXPECT_EQ(column, s.cursorColumn - 1);
        }
    }
};

void put(TextScreen& s, int column, int row, const std::string& text, int fg, int bg, bool blink = false) {
    for (size_t i = 0; i < text.size(); ++i) {
        Cell& c = s.cells[row - 1][column - 1 + static_cast<int>(i)];
        c.ch = static_cast<unsigned char>(text[i]);
        c.fg = static_cast<uint8_t>(fg);
        c.bg = static_cast<uint8_t>(bg);
        c.blink = blink;
    }
}

TextScreen menuLike() {
    TextScreen s;
    for (auto& r : s.cells) for (auto& c : r) { c.fg = 15; c.bg = 4; }
    put(s, 26, 1, "  TARQUENEL VERSION 3.15  ", 15, 1);
    put(s, 27, 5, " (1) CREATE NEW DATA FILE", 14, 4);
    put(s, 26, 21, " CURRENT DATA FILE IS: ", 14, 4);
    put(s, 49, 21, "-NONE-", 9, 4, true);
    s.cursorVisible = false;
    return s;
}

TEST(TerminalRender, NothingChangedWritesNothing) {
    TextScreen s = menuLike();
    std::string out;
    renderTextScreenEscapes(&s, s, true, out);
    EXPECT_EQ(out, "");
}

TEST(TerminalRender, FullAndDiffPaintsReachTheNewScreen) {
    for (bool trueColor : {false, true}) {
        MiniTerminal t(trueColor);
        TextScreen a = menuLike();
        std::string out;
        renderTextScreenEscapes(nullptr, a, trueColor, out);
        t.apply(out);
        t.expectShows(a);

        // Random edits, some close together, some at the screen's edges.
        std::mt19937 rng(trueColor ? 7 : 8);
        TextScreen prev = a;
        for (int step = 0; step < 200; ++step) {
            TextScreen next = prev;
            int edits = static_cast<int>(rng() % 12);
            for (int e = 0; e < edits; ++e) {
                Cell& c = next.cells[rng() % ScreenRows][rng() % 4 == 0 ? ScreenColumns - 1 : rng() % ScreenColumns];
                c.ch = static_cast<unsigned char>(rng() % 3 == 0 ? 0xB0 + rng() % 48 : 'A' + rng() % 26);
                c.fg = static_cast<uint8_t>(rng() % 16);
                c.bg = static_cast<uint8_t>(rng() % 8);
                c.blink = rng() % 5 == 0;
            }
            next.cursorVisible = rng() % 2;
            next.cursorColumn = 1 + static_cast<int>(rng() % ScreenColumns);
            next.cursorRow = 1 + static_cast<int>(rng() % ScreenRows);
            out.clear();
            renderTextScreenEscapes(&prev, next, trueColor, out);
            t.apply(out);
            t.expectShows(next);
            if (::testing::Test::HasFatalFailure()) return;
            prev = next;
        }
    }
}

TEST(TerminalRender, OneChangedCellCostsFewBytes) {
    TextScreen a = menuLike(), b = a;
    b.cells[9][39].ch = 'X';
    std::string out;
    renderTextScreenEscapes(&a, b, true, out);
    EXPECT_EQ(out, "\x1b[10;40H\x1b[0;38;2;255;255;255;48;2;170;0;0mX");
}

TEST(TerminalRender, ScreensStandWhereTheirCornerIsPut) {
    TextScreen a = menuLike(), b = a;
    b.cells[9][39].ch = 'X';
    std::string out;
    renderTextScreenEscapes(&a, b, true, out, 2, 10);
    EXPECT_EQ(out.rfind("\x1b[12;50H", 0), 0u) << out;

    // The graph as cells: one braille cell changed, and a picture of a new size.
    CellPicture p;
    p.columns = 4;
    p.rows = 2;
    p.cells.assign(8, GraphCell{});
    CellPicture q = p;
    q.cells[6] = {0x28FF, 10, 0, false};
    out.clear();
    renderCellPicture(&p, p, 5, 10, true, out);
    EXPECT_EQ(out, "");
    renderCellPicture(&p, q, 5, 10, true, out);
    EXPECT_EQ(out, "\x1b[?25l\x1b[7;13H\x1b[0;38;2;85;255;85;48;2;0;0;0m\xe2\xa3\xbf\x1b[0m");
    CellPicture wider = q;
    wider.columns = 8;
    wider.rows = 1;
    out.clear();
    renderCellPicture(&p, wider, 5, 10, true, out);
    EXPECT_NE(out.find("\x1b[0;48;2;0;0;0m\x1b[2J"), std::string::npos) << "a new size paints everything, in black";
}

TEST(TerminalRender, ColoursByMeaningInSixteenColourMode) {
    // PC order: blue, green, cyan, red, magenta, brown, light grey; then bright.
    struct { int pc; const char* fg; const char* bg; } table[] = {
        {0, "30", "40"}, {1, "34", "44"}, {2, "32", "42"}, {3, "36", "46"}, {4, "31", "41"},
        {5, "35", "45"}, {6, "33", "43"}, {7, "37", "47"}, {8, "90", nullptr}, {9, "94", nullptr},
        {12, "91", nullptr}, {14, "93", nullptr}, {15, "97", nullptr},
    };
    for (const auto& row : table) {
        std::string fg, bg;
        appendForeground(row.pc, false, fg);
        EXPECT_EQ(fg, row.fg) << row.pc;
        if (row.bg) {
            appendBackground(row.pc, false, bg);
            EXPECT_EQ(bg, row.bg) << row.pc;
        }
    }
    std::string brown;
    appendForeground(6, true, brown);
    EXPECT_EQ(brown, "38;2;170;85;0") << "brown is not dark yellow";
}

TEST(TerminalRender, BlinkIsSgr5AndOffAgain) {
    TextScreen a;
    a.cursorVisible = false;
    TextScreen b = a;
    put(b, 1, 1, "AB", 9, 4, true);
    put(b, 3, 1, "C", 9, 4, false);
    std::string out;
    renderTextScreenEscapes(&a, b, false, out);
    EXPECT_EQ(out, "\x1b[1H\x1b[0;94;41;5mAB\x1b[25mC");
}

TEST(TerminalRender, CursorShownAtItsCellAndHidden) {
    TextScreen a;
    a.cursorVisible = false;
    TextScreen b = a;
    b.cursorVisible = true;
    b.cursorColumn = 12;
    b.cursorRow = 7;
    std::string out;
    renderTextScreenEscapes(&a, b, true, out);
    EXPECT_EQ(out, "\x1b[7;12H\x1b[?25h");
    out.clear();
    renderTextScreenEscapes(&b, a, true, out);
    EXPECT_EQ(out, "\x1b[?25l");
}

TEST(TerminalRender, ClosingScreenPrintsRowsAboveTheCursor) {
    TextScreen s;
    put(s, 30, 1, "TARQUENEL", 7, 0);
    put(s, 1, 3, "red", 15, 4);
    s.cursorColumn = 1;
    s.cursorRow = 4;
    std::string out;
    renderClosingScreen(s, false, out);
    // Rows are whole, in their own colours: no ragged edge on a light terminal.
    EXPECT_EQ(out, "\x1b[0;37;40m" + std::string(29, ' ') + "TARQUENEL" + std::string(42, ' ') + "\x1b[0m\r\n" +
                       "\x1b[0;37;40m" + std::string(80, ' ') + "\x1b[0m\r\n" +
                       "\x1b[0;97;41mred\x1b[37;40m" + std::string(77, ' ') + "\x1b[0m\r\n");
    // A cursor inside a row keeps that row too, so nothing it shows is lost.
    s.cursorColumn = 5;
    s.cursorRow = 3;
    out.clear();
    renderClosingScreen(s, false, out);
    EXPECT_NE(out.find("red"), std::string::npos);
}

TEST(TerminalRender, SizeNoticeFitsOneLine) {
    std::string out;
    renderSizeNotice(30, 10, out);
    std::string text = out.substr(out.rfind('H') + 1);
    EXPECT_EQ(text.size(), 30u);
    EXPECT_EQ(text.substr(0, 18), "TARQUENEL needs an");
}
}  // namespace
