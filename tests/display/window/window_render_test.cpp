#include <gtest/gtest.h>
#include <png.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "pc/console.h"
#include "pc/vga_font.h"
#include "display/window/window_render.h"
#include "data/data_file.h"
#include "shell/program.h"
#include "shell/program_state.h"

namespace {
using TextPixels = uint8_t[TextPixelHeight][TextPixelWidth];

struct Rendered {
    std::unique_ptr<TextPixels> on{new TextPixels[1]};
    std::unique_ptr<TextPixels> off{new TextPixels[1]};
};

Rendered render(const TextScreen& screen) {
    Rendered r;
    renderTextScreenPixels(screen, true, *r.on);
    renderTextScreenPixels(screen, false, *r.off);
    return r;
}

uint64_t fnv1a(const TextPixels& p) {
    uint64_t h = 1469598103934665603ull;
    for (const auto& row : p)
        for (uint8_t v : row) h = (h ^ v) * 1099511628211ull;
    return h;
}

// Colour counts inside one cell (column, row from 1).
std::vector<int> cellColours(const TextPixels& p, int column, int row) {
    std::vector<int> n(16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) ++n[p[(row - 1) * 16 + y][(column - 1) * 8 + x]];
    return n;
}

void writePng(const std::string& path, const TextPixels& p) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, TextPixelWidth, TextPixelHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(TextPixelWidth * 3);
    for (const auto& line : p) {
        for (int x = 0; x < TextPixelWidth; ++x) {
            uint32_t c = PcPalette[line[x]];
            row[x * 3] = c >> 16 & 0xFF;
            row[x * 3 + 1] = c >> 8 & 0xFF;
            row[x * 3 + 2] = c & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

TEST(WindowRender, MainMenuMatchesTheGoldenPicture) {
    resetConsole();
    Program.currentDataFile.clear();
    drawMainMenu();
    Rendered r = render(consoleScreen());
    writePng(::testing::TempDir() + "window_main_menu.png", *r.on);

    const TextPixels& on = *r.on;
    EXPECT_EQ(on[300][20], 4) << "red background";
    EXPECT_EQ(on[8][25 * 8 + 3], 1) << "blue title bar, blank before the title";
    // The title's "T" (column 28) is white on blue and has its bar across the top.
    auto title = cellColours(on, 28, 1);
    EXPECT_GT(title[15], 8);
    EXPECT_EQ(title[1] + title[15], 128);
    // Entry (3) is drawn red on red: not a pixel of it shows.
    for (int c = 27; c < 47; ++c) EXPECT_EQ(cellColours(on, c, 9)[4], 128) << "column " << c;
    // "(1)" is yellow on red.
    EXPECT_GT(cellColours(on, 29, 5)[14], 10);
    // "-NONE-" blinks: light blue in one phase, only background in the other.
    int noneColumn = 26 + 23;
    EXPECT_GT(cellColours(on, noneColumn + 1, 21)[9], 10);
    EXPECT_EQ(cellColours(*r.off, noneColumn + 1, 21)[4], 128);
    EXPECT_EQ(cellColours(*r.off, 30, 5), cellColours(on, 30, 5)) << "steady cells do not blink";

    // The whole picture, as looked at in window_main_menu.png (written to the test temp folder).
    EXPECT_EQ(fnv1a(on), 0xda714431cd55d9b7ull);
}

TEST(WindowRender, CursorIsTheCellsLowestTwoLinesAndBlinks) {
    TextScreen s;
    s.cells[4][9] = Cell{'A', 14, 1, false};
    s.cursorColumn = 10;
    s.cursorRow = 5;
    s.cursorVisible = true;
    Rendered r = render(s);
    const int top = 4 * 16, left = 9 * 8;
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ((*r.on)[top + 14][left + x], 14);
        EXPECT_EQ((*r.on)[top + 15][left + x], 14);
        EXPECT_EQ((*r.off)[top + 15][left + x], 1);
    }
    EXPECT_TRUE(textScreenBlinks(s));
    s.cursorVisible = false;
    EXPECT_FALSE(textScreenBlinks(s));
    Rendered hidden = render(s);
    EXPECT_EQ((*hidden.on)[top + 15][left], 1);
}

TEST(WindowRender, EveryByteHasItsGlyphAndBrightBackgroundsAreCut) {
    // Glyph bits reach the pixels as given, for the whole code page.
    TextScreen s;
    s.cursorVisible = false;
    for (int i = 0; i < 256; ++i) s.cells[i / 80][i % 80] = Cell{static_cast<unsigned char>(i), 15, 0, false};
    s.cells[24][0] = Cell{' ', 7, 12, false};   // background 12 is out of range: shown as 4
    Rendered r = render(s);
    for (int i = 0; i < 256; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ((*r.on)[(i / 80) * 16 + y][(i % 80) * 8 + x], (VgaFont[i][y] & (0x80 >> x)) ? 15 : 0)
                    << "byte " << i;
    EXPECT_EQ((*r.on)[24 * 16][0], 4);
    // The font is a real one: letters differ, the space is empty, a block is full.
    EXPECT_NE(std::vector<uint8_t>(VgaFont['A'], VgaFont['A'] + 16), std::vector<uint8_t>(VgaFont['B'], VgaFont['B'] + 16));
    for (int y = 0; y < 16; ++y) EXPECT_EQ(VgaFont[' '][y], 0);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(VgaFont[219][y], 0xFF);
}

TEST(WindowRender, ArgbUsesTheExactPalette) {
    uint8_t colours[16];
    uint32_t argb[16];
    for (int i = 0; i < 16; ++i) colours[i] = static_cast<uint8_t>(i);
    colourNumbersToArgb(colours, 16, argb);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(argb[i], 0xFF000000u | PcPalette[i]);
    EXPECT_EQ(argb[6], 0xFFAA5500u) << "brown, not dark yellow";
}

TEST(WindowRender, ClosingTextIsTheRowsAboveTheCursorTrimmed) {
    TextScreen s;
    auto put = [&](int row, int col, const char* t) {
        for (int i = 0; t[i]; ++i) s.cells[row - 1][col - 1 + i].ch = static_cast<unsigned char>(t[i]);
    };
    put(1, 3, "Hello");
    put(3, 1, "x");
    s.cells[3][0].ch = 130;   // e acute
    put(6, 1, "below the cursor");
    s.cursorRow = 5;
    s.cursorColumn = 1;
    EXPECT_EQ(closingScreenText(s), "  Hello\n\nx\n\xC3\xA9\n");
    put(5, 1, "ab");
    s.cursorColumn = 3;
    EXPECT_EQ(closingScreenText(s), "  Hello\n\nx\n\xC3\xA9\nab\n");
}

// Zero crossings upward over one second give the frequency.
int cyclesInOneSecond(double hz, int rate) {
    SquareWave w;
    std::vector<int16_t> buf(rate);
    // Filled in uneven pieces, as the audio callback asks.
    for (int at = 0, piece = 1; at < rate; at += piece, piece = piece * 3 % 1013 + 1)
        fillSquareWave(w, hz, rate, 1000, buf.data() + at, std::min(piece, rate - at));
    int rises = 0;
    for (int i = 1; i < rate; ++i) rises += buf[i - 1] < 0 && buf[i] > 0;
    return rises;
}

TEST(WindowRender, WindowScaleIsTheLargestModestWholeMultiple) {
    struct Case {
        int width, height, scale;
    };
    const Case cases[] = {
        {1024, 768, 1},  {1366, 728, 1},  {1920, 1048, 2}, {2560, 1408, 2}, {3840, 2128, 4},
        {5120, 2848, 5}, {1280, 1024, 1},  // 2 would cover the whole desktop
        {1600, 1200, 2}, {600, 400, 1},    // smaller than the screen: still 1
        {0, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(windowScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(WindowSound, SquareWaveHasTheAskedFrequency) {
    // 1000 Hz at 44100 Hz is 44.1 samples a cycle: a whole-sample period would miss.
    for (double hz : {19.0, 440.0, 1000.0, 3520.0, 12000.0})
        EXPECT_NEAR(cyclesInOneSecond(hz, 44100), hz, 1.0) << hz;
    SquareWave w;
    int16_t quiet[64];
    fillSquareWave(w, 0, 44100, 1000, quiet, 64);
    for (int16_t v : quiet) EXPECT_EQ(v, 0);
}
}  // namespace
