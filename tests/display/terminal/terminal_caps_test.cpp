#include "display/terminal/terminal_caps.h"
#include <gtest/gtest.h>

namespace {
TEST(TerminalCaps, TrueColourFromEnvironment) {
    struct { const char* colorterm; const char* term; const char* program; bool expected; } table[] = {
        {"truecolor", "xterm-256color", nullptr, true},
        {"24bit", "xterm", nullptr, true},
        {nullptr, "xterm-direct", nullptr, true},
        {nullptr, "xterm-kitty", nullptr, true},
        {nullptr, "xterm-256color", "WezTerm", true},
        {nullptr, "xterm-256color", nullptr, false},
        {nullptr, "screen", "tmux", false},
        {"", nullptr, nullptr, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(trueColorFromEnv(row.colorterm, row.term, row.program), row.expected)
            << (row.colorterm ? row.colorterm : "-") << " " << (row.term ? row.term : "-");
}

TEST(TerminalCaps, GraphicsChoice) {
    GraphicsHints plain;
    plain.term = "xterm-256color";
    EXPECT_EQ(chooseGraphics(TerminalGraphics::Auto, plain), TerminalGraphics::Text);

    GraphicsHints sixel = plain;
    sixel.sixelAttribute = true;
    EXPECT_EQ(chooseGraphics(TerminalGraphics::Auto, sixel), TerminalGraphics::Sixel);

    GraphicsHints kitty = sixel;
    kitty.kittyAnswered = true;
    EXPECT_EQ(chooseGraphics(TerminalGraphics::Auto, kitty), TerminalGraphics::Kitty) << "kitty wins over sixel";

    GraphicsHints kittyName = plain;
    kittyName.term = "xterm-kitty";
    EXPECT_EQ(chooseGraphics(TerminalGraphics::Auto, kittyName), TerminalGraphics::Kitty);

    GraphicsHints tmux = kittyName;
    tmux.inTmux = true;
    tmux.kittyAnswered = true;
    EXPECT_EQ(chooseGraphics(TerminalGraphics::Auto, tmux), TerminalGraphics::Text) << "never kitty in tmux";
    tmux.sixelAttribute = true;
    EXPECT_EQ(chooseGraphics(TerminalGraphics::Auto, tmux), TerminalGraphics::Sixel);

    EXPECT_EQ(chooseGraphics(TerminalGraphics::Kitty, tmux), TerminalGraphics::Kitty) << "forced wins";
    EXPECT_EQ(chooseGraphics(TerminalGraphics::Text, kitty), TerminalGraphics::Text);
}

// Largest with the frame's aspect, the last row free; a whole multiple of
// the frame where one fits; centred like the text screens.
TEST(TerminalCaps, ImageFitsKeepingAspectAndTheLastRowFree) {
    struct { int cols, rows, pw, ph; int w, h, c, r, left, top; } table[] = {
        {80, 25, 800, 500, 640, 480, 64, 24, 8, 0},       // 10 x 20 cells: exactly once
        {80, 25, 0, 0, 512, 384, 64, 24, 8, 0},           // unknown pixels: 8 x 16 cells, below once
        {80, 25, 720, 475, 608, 456, 68, 24, 6, 0},       // xterm 9 x 19: below once, scaled
        {200, 60, 2000, 1200, 1280, 960, 128, 48, 36, 6}, // twice, not 2.46 times
        {100, 100, 800, 1600, 640, 480, 80, 30, 10, 35},  // tall terminal
    };
    for (const auto& row : table) {
        ImagePlacement p = fitImage(row.cols, row.rows, row.pw, row.ph);
        const auto at = ::testing::Message() << row.cols << "x" << row.rows << " " << row.pw << "x" << row.ph;
        EXPECT_EQ(p.pixelWidth, row.w) << at;
        EXPECT_EQ(p.pixelHeight, row.h) << at;
        EXPECT_EQ(p.columns, row.c) << at;
        EXPECT_EQ(p.rows, row.r) << at;
        EXPECT_EQ(p.left, row.left) << at;
        EXPECT_EQ(p.top, row.top) << at;
        EXPECT_LE(p.top + p.rows, row.rows - 1);
    }
}

// xterm shows nothing of a sixel image beyond its limit (1000 x 1000 unless
// set otherwise): the image keeps its shape within the limit.
TEST(TerminalCaps, ImageStaysWithinTheTerminalsLimit) {
    struct { int cols, rows, pw, ph, lw, lh; int w, h; } table[] = {
        {200, 60, 1800, 1140, 1000, 1000, 640, 480},    // xterm 9 x 19 cells at 200 x 60: once, not 1.56
        {200, 60, 1800, 1140, 600, 600, 600, 450},      // a limit below the frame: width first
        {120, 40, 1080, 760, 1000, 400, 533, 400},      // a lower height limit
        {80, 25, 800, 500, 1000, 1000, 640, 480},       // below the limit: as before
    };
    for (const auto& row : table) {
        ImagePlacement p = fitImage(row.cols, row.rows, row.pw, row.ph, row.lw, row.lh);
        EXPECT_EQ(p.pixelWidth, row.w) << row.cols << "x" << row.rows;
        EXPECT_EQ(p.pixelHeight, row.h) << row.cols << "x" << row.rows;
    }
}

// A terminal that reports an absurd text area (a reply of ESC [ 4 ; 999999 ;
// 999999 t, or the largest sizes an ioctl holds) must not make the graph an
// image of gigabytes.
TEST(TerminalCapsRegression, ReportedPixelSizeIsBounded) {
    struct Case { int cols, rows, pw, ph; };
    for (Case c : {Case{80, 25, 999999, 999999}, Case{65535, 65535, 65535, 65535}, Case{80, 25, 65535, 65535},
                   Case{1, 2, 2147483647, 2147483647}}) {
        ImagePlacement p = fitImage(c.cols, c.rows, c.pw, c.ph);
        EXPECT_LE(p.pixelWidth, MaxImageWidth) << c.cols << "x" << c.rows << " " << c.pw << "x" << c.ph;
        EXPECT_LE(p.pixelHeight, MaxImageWidth * 3 / 4);
        EXPECT_GT(p.pixelWidth, 0);
        EXPECT_EQ(p.pixelWidth * 3, p.pixelHeight * 4);
        EXPECT_LE(p.rows, c.rows - 1);
        EXPECT_LE(p.columns, c.cols);
    }
}
}  // namespace
