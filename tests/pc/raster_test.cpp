// Lines, circles, clipping and stroked text of the software rasteriser,
// checked on the pixels they leave in the framebuffer. Text: capital heights
// of both fonts at every size, descenders, anchoring and the vertical direction.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include "pc/graphics_test_support.h"
#include "pc/raster.h"

namespace {
struct GraphicsRaster : ::testing::Test {
    void SetUp() override { enterGraphMode(VgaHighMode); }
    void TearDown() override { leaveGraphMode(); }
};

struct Segment {
    int16_t x0, y0, x1, y1;
};

// One segment to every octant and along both axes, from a common centre.
const Segment Octants[] = {
    {200, 200, 260, 215}, {200, 200, 215, 260}, {200, 200, 185, 260}, {200, 200, 140, 215},
    {200, 200, 140, 185}, {200, 200, 185, 140}, {200, 200, 215, 140}, {200, 200, 260, 185},
    {200, 200, 260, 200}, {200, 200, 200, 140}, {200, 200, 200, 200},
};

TEST_F(GraphicsRaster, ThinLineInEveryOctantIsOnePixelPerStepAndHugsTheIdealLine) {
    for (const Segment& s : Octants) {
        clearDevice();
        line(s.x0, s.y0, s.x1, s.y1);
        const PixelSet p = litPixels();
        const int dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        const int n = std::max(std::abs(dx), std::abs(dy));
        SCOPED_TRACE(::testing::Message() << "to " << s.x1 << "," << s.y1);
        EXPECT_EQ(p.size(), static_cast<size_t>(n + 1));
        EXPECT_TRUE(p.count({s.x0, s.y0}));
        EXPECT_TRUE(p.count({s.x1, s.y1}));
        for (auto [x, y] : p) {
            // Distance along the minor axis from the ideal line at most half a pixel.
            if (std::abs(dx) >= std::abs(dy) && dx != 0) {
                double ideal = s.y0 + dy * static_cast<double>(x - s.x0) / dx;
                EXPECT_LE(std::fabs(y - ideal), 0.5) << x << "," << y;
            } else if (dy != 0) {
                double ideal = s.x0 + dx * static_cast<double>(y - s.y0) / dy;
                EXPECT_LE(std::fabs(x - ideal), 0.5) << x << "," << y;
            }
        }
    }
}

TEST_F(GraphicsRaster, ShortLineHasTheExpectedPixels) {
    line(0, 0, 4, 2);
    EXPECT_EQ(litPixels(), (PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
    EXPECT_EQ(deviceFramebuffer().pixels[1][1], 15);   // default colour
}

TEST_F(GraphicsRaster, ThickLinesWidenAcrossTheirMajorAxis) {
    setLineStyle(SolidLine, 0, 3);
    line(10, 20, 30, 25);   // mostly horizontal: three rows per column
    const PixelSet flat = litPixels();
    EXPECT_EQ(flat.size(), 21u * 3);
    for (int x = 10; x <= 30; ++x) {
        int rows = 0;
        for (int y = 15; y <= 30; ++y) rows += flat.count({x, y}) ? 1 : 0;
        EXPECT_EQ(rows, 3) << x;
    }
    clearDevice();
    line(100, 100, 104, 140);   // steep: three columns per row
    const PixelSet steep = litPixels();
    EXPECT_EQ(steep.size(), 41u * 3);
    EXPECT_EQ(boundsOf(steep).left, 99);
    EXPECT_EQ(boundsOf(steep).right, 105);
}

TEST_F(GraphicsRaster, DashedLineRepeatsItsPatternInThinAndThickLines) {
    setLineStyle(DashedLine, 0, 1);
    line(0, 10, 47, 10);
    for (int x = 0; x <= 47; ++x) EXPECT_EQ(deviceFramebuffer().pixels[10][x] != 0, x % 16 < 10) << x;
    setLineStyle(DashedLine, 0, 3);
    line(0, 50, 47, 50);
    for (int x = 0; x <= 47; ++x)
        for (int y = 49; y <= 51; ++y) EXPECT_EQ(deviceFramebuffer().pixels[y][x] != 0, x % 16 < 10);
}

TEST_F(GraphicsRaster, CurrentPositionFollowsLineToButNotLine) {
    setViewport(100, 50, 300, 200, true);
    moveTo(10, 10);
    lineTo(20, 10);   // from the current position, relative to the viewport
    line(0, 100, 5, 100);
    lineTo(20, 20);   // continues from (20, 10), not from the last line
    const PixelSet p = litPixels();
    EXPECT_TRUE(p.count({110, 60}));
    EXPECT_TRUE(p.count({120, 60}));
    EXPECT_TRUE(p.count({120, 70}));
    EXPECT_TRUE(p.count({100, 150}));
    EXPECT_EQ(p.size(), 11u + 6u + 10u);
}

// Clipping must cut, never move: inside the viewport a clipped drawing has
// exactly the pixels of the same drawing unclipped, and nothing lands outside.
TEST_F(GraphicsRaster, ClippingAtEachViewportEdgeKeepsThePixelsInside) {
    const int L = 100, T = 80, R = 299, B = 179;
    auto inside = [&](const PixelSet& p) {
        PixelSet in;
        for (auto [x, y] : p)
            if (x >= L && x <= R && y >= T && y <= B) in.insert({x, y});
        return in;
    };
    struct Case {
        const char* name;
        void (*draw)();
    };
    const Case cases[] = {
        {"left", [] { line(-50, 10, 60, 60); }},
        {"right", [] { line(150, 20, 260, 90); }},
        {"top", [] { line(30, -40, 90, 50); }},
        {"bottom", [] { line(120, 50, 160, 170); }},
        {"across all", [] { line(-300, -200, 500, 300); }},
        {"far ends", [] { line(-32768, -32768, 32767, 32767); }},
        {"thick", [] { setLineStyle(SolidLine, 0, 3); line(-5, 0, 250, 99); }},
        {"circle", [] { circle(0, 50, 40); circle(199, 99, 30); }},
        {"text", [] { setTextStyle(TriplexFont, HorizontalDirection, 4); drawText(-10, 80, "Clip me"); }},
        {"vertical text", [] { setTextStyle(SmallFont, VerticalDirection, 6); drawText(190, 40, "upwards"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterGraphMode(VgaHighMode);
        setViewport(L, T, R, B, false);
        c.draw();
        const PixelSet unclipped = litPixels();
        enterGraphMode(VgaHighMode);
        setViewport(L, T, R, B, true);
        c.draw();
        const PixelSet clipped = litPixels();
        EXPECT_FALSE(clipped.empty());
        EXPECT_EQ(clipped, inside(unclipped));
    }
}

TEST_F(GraphicsRaster, SegmentBetweenTheFarEndsOfTheRangeStaysOnItsLine) {
    line(-32768, -32768, 32767, 32767);
    const PixelSet p = litPixels();
    EXPECT_EQ(p.size(), 480u);
    for (auto [x, y] : p) EXPECT_EQ(x, y);
    clearDevice();
    line(-32768, 240, 32767, 240);
    EXPECT_EQ(litPixels().size(), 640u);
}

TEST_F(GraphicsRaster, InvalidViewportIsRefusedAndTheOldOneKept) {
    setViewport(10, 20, 110, 120, true);
    const int16_t bad[][4] = {
        {-1, 0, 10, 10}, {0, -1, 10, 10}, {20, 0, 10, 10}, {0, 20, 10, 10},
        {0, 0, 640, 10}, {0, 0, 10, 480}, {-32768, -32768, 32767, 32767},
    };
    for (const auto& r : bad) {
        setViewport(r[0], r[1], r[2], r[3], true);
        EXPECT_EQ(lastError(), ViewportError);
    }
    EXPECT_FALSE(errorText(ViewportError).empty());
    line(0, 0, 200, 0);   // still relative to (10, 20) and clipped at 110
    const Box b = boundsOf(litPixels());
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.right, 110);
    EXPECT_EQ(b.top, 20);
    // The whole screen and a single pixel are valid.
    setViewport(0, 0, 639, 479, true);
    setViewport(5, 5, 5, 5, true);
    line(-10, 0, 10, 0);
    EXPECT_TRUE(litPixels().count({5, 5}));
}

TEST_F(GraphicsRaster, CircleIsRoundAndSymmetric) {
    for (int r : {0, 1, 5, 40, 200}) {
        clearDevice();
        circle(320, 240, static_cast<int16_t>(r));
        const PixelSet p = litPixels();
        SCOPED_TRACE(r);
        const Box b = boundsOf(p);
        EXPECT_EQ(b.left, 320 - r);
        EXPECT_EQ(b.right, 320 + r);
        EXPECT_EQ(b.top, 240 - r);
        EXPECT_EQ(b.bottom, 240 + r);
        for (auto [x, y] : p) {
            const int dx = x - 320, dy = y - 240;
            EXPECT_LT(std::fabs(std::hypot(dx, dy) - r), 0.75) << x << "," << y;
            EXPECT_TRUE(p.count({320 - dx, 240 + dy}) && p.count({320 + dx, 240 - dy}) &&
                        p.count({320 + dy, 240 + dx}));
        }
    }
}

TEST_F(GraphicsRaster, ThickCircleIsABandAroundTheThinOne) {
    circle(300, 200, 30);
    const PixelSet thin = litPixels();
    setLineStyle(DashedLine, 0, 3);   // circles take the thickness, not the dashes
    circle(300, 200, 30);
    const PixelSet thick = litPixels();
    EXPECT_GT(thick.size(), 2 * thin.size());
    for (const Pixel& q : thin) EXPECT_TRUE(thick.count(q));
    for (auto [x, y] : thick) {
        EXPECT_LT(std::fabs(std::hypot(x - 300, y - 200) - 30), 1.8) << x << "," << y;
    }
    const Box b = boundsOf(thick);
    EXPECT_EQ(b.right - b.left, 62);
    EXPECT_EQ(b.bottom - b.top, 62);
}
}  // namespace

namespace {
// Busy scenes whose pixels were fingerprinted from the plain line walk and
// glyph strokes, so quicker ways of drawing the same shapes must match them.
struct Scene {
    const char* name;
    void (*draw)();
    uint64_t hash;
};

// Axis-aligned lines in every style, direction and length, reaching past
// each viewport and screen edge, with and without clipping.
void axisLines() {
    const bool clips[] = {true, false};
    for (int pass = 0; pass < 2; ++pass) {
        setViewport(37, 29, 601, 447, clips[pass]);
        for (int i = 0; i < 48; ++i) {
            const int style = i % 3 == 1 ? DashedLine : SolidLine;
            setLineStyle(style, 0, i % 2 ? 3 : 1);
            setColor(1 + (i + pass) % 15);
            const int16_t a = static_cast<int16_t>(-60 + 29 * i), b = static_cast<int16_t>(-45 + 11 * i);
            const int16_t len = static_cast<int16_t>((i * 37) % 700 - 80);
            line(a, b, static_cast<int16_t>(a + len), b);   // along a row, either way
            line(b, a, b, static_cast<int16_t>(a - len));   // along a column, either way
            line(a, a, a, a);                               // a single point
        }
        setLineStyle(DashedLine, 0, 1);
        moveTo(-5, 3);
        lineTo(700, 3);
        lineTo(700, 500);
        lineTo(-5, 500);
        lineTo(-5, 3);
    }
}

// Labels as the grid draws them, densely and over the screen's edges, in
// both directions, several sizes, fonts and justifications.
void labels() {
    setViewport(12, 8, 630, 470, true);
    for (int i = 0; i < 120; ++i) {
        setColor(1 + i % 15);
        setTextStyle(i % 7 == 3 ? TriplexFont : SmallFont, i % 2 ? VerticalDirection : HorizontalDirection,
                     1 + i % 10);
        setTextJustify(i % 3, (i / 3) % 3);
        const std::string text = std::to_string(37 * i * i - 900) + (i % 5 ? ".25E+07" : ".5gjpqy?~");
        drawText(static_cast<int16_t>(-20 + 5 * i), static_cast<int16_t>(470 - 4 * i), text);
    }
}

const Scene Scenes[] = {
    {"axisLines", axisLines, 4770244524528043251ull},
    {"labels", labels, 10635669847641939312ull},   // descenders at their scaled depth
};
}  // namespace

TEST_F(GraphicsRaster, BusyScenesKeepTheirFingerprints) {
    for (const Scene& s : Scenes) {
        enterGraphMode(VgaHighMode);
        s.draw();
        EXPECT_EQ(frameHash(), s.hash) << s.name;
    }
}

namespace {
struct GraphicsText : ::testing::Test {
    void SetUp() override { enterGraphMode(VgaHighMode); }
    void TearDown() override { leaveGraphMode(); }
    PixelSet drawn(int16_t x, int16_t y, const char* text) {
        clearDevice();
        drawText(x, y, text);
        return litPixels();
    }
};

TEST_F(GraphicsText, CapitalsHaveTheHeightOfTheirFontAndSize) {
    struct Case {
        int font, size, rows;
    };
    const Case cases[] = {
        {SmallFont, 4, 7},    {TriplexFont, 4, 24}, {SmallFont, 1, 4},    {TriplexFont, 1, 14},
        {SmallFont, 2, 5},    {TriplexFont, 3, 18}, {SmallFont, 6, 12},   {TriplexFont, 5, 32},
        {TriplexFont, 9, 72}, {SmallFont, 8, 18},   {TriplexFont, 10, 96}, {SmallFont, 10, 28},
    };
    for (const Case& c : cases) {
        setTextStyle(c.font, HorizontalDirection, c.size);
        const Box b = boundsOf(drawn(100, 100, "H"));
        EXPECT_EQ(b.top, 100) << "font " << c.font << " size " << c.size;
        EXPECT_EQ(b.bottom - b.top + 1, c.rows) << "font " << c.font << " size " << c.size;
    }
}

// Descenders reach 7 rows below the baseline in triplex and 2 in small at
// size 4, scaled with the sizes as the capitals are; drawn and reported alike.
TEST_F(GraphicsText, DescendersReachTheirScaledDepthBelowTheBaseline) {
    struct Case {
        int font, size, depth;
    };
    const Case cases[] = {{TriplexFont, 4, 7},  {TriplexFont, 5, 9}, {TriplexFont, 6, 12}, {TriplexFont, 10, 28},
                          {SmallFont, 4, 2},    {SmallFont, 6, 3},   {SmallFont, 10, 8}};
    for (const Case& c : cases) {
        setTextStyle(c.font, HorizontalDirection, c.size);
        const int baseline = boundsOf(drawn(50, 50, "H")).bottom;
        const Box b = boundsOf(drawn(50, 50, "gjpqy"));
        RasterState s;
        s.font = c.font;
        s.size = c.size;
        const TextMetrics m = textMetrics(s, "gjpqy");
        EXPECT_EQ(b.bottom - baseline, c.depth) << "font " << c.font << " size " << c.size;
        EXPECT_EQ(m.descent, c.depth) << "font " << c.font << " size " << c.size;
        EXPECT_LE(b.right - 50 + 1, m.width + 1);
    }
}

TEST_F(GraphicsText, DefaultAnchorIsTheTopLeftAndCentringCentres) {
    setTextStyle(TriplexFont, HorizontalDirection, 4);
    const Box topLeft = boundsOf(drawn(200, 100, "HUT"));
    EXPECT_EQ(topLeft.top, 100);
    EXPECT_GE(topLeft.left, 200);
    EXPECT_LE(topLeft.left, 204);   // only the first glyph's bearing before it
    setTextJustify(1, 1);
    const Box centred = boundsOf(drawn(319, 199, "HUT"));
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 319, 2.0);
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 199, 1.0);
    EXPECT_EQ(centred.right - centred.left, topLeft.right - topLeft.left);
}

// Vertical text is the horizontal text turned a quarter anticlockwise about
// its anchor: it reads upwards, the tops of the letters facing left.
TEST_F(GraphicsText, VerticalTextIsTheHorizontalTextTurnedAboutItsAnchor) {
    for (int justify : {0, 1}) {
        setTextJustify(justify, justify ? 1 : 2);
        for (int font : {SmallFont, TriplexFont}) {
            setTextStyle(font, HorizontalDirection, 5);
            const PixelSet flat = drawn(100, 100, "Ab1-y");
            setTextStyle(font, VerticalDirection, 5);
            const PixelSet upright = drawn(300, 300, "Ab1-y");
            PixelSet turned;
            for (auto [x, y] : flat) turned.insert({300 + (y - 100), 300 - (x - 100)});
            EXPECT_EQ(upright, turned) << "font " << font << " justify " << justify;
        }
    }
    // Reading upwards: the first letter lies below the second.
    setTextJustify(0, 2);
    setTextStyle(SmallFont, VerticalDirection, 4);
    const Box one = boundsOf(drawn(300, 300, "I"));
    const Box two = boundsOf(drawn(300, 300, "II"));
    EXPECT_EQ(two.bottom, one.bottom);
    EXPECT_LT(two.top, one.top);
    EXPECT_EQ(one.left, 300);
}

TEST_F(GraphicsText, TextUsesTheCurrentColourAndShowsUnknownCharactersAsQuestionMarks) {
    setColor(12);
    setTextStyle(SmallFont, HorizontalDirection, 4);
    const PixelSet p = drawn(10, 10, "A\x01\xff");
    for (auto [x, y] : p) EXPECT_EQ(deviceFramebuffer().pixels[y][x], 12);
    EXPECT_EQ(p, drawn(10, 10, "A??"));
    EXPECT_TRUE(drawn(10, 10, "").empty());
    EXPECT_TRUE(drawn(10, 10, "   ").empty());
}
// The power sign of the equations is a caret at the top of the line, not an
// arrow whose shaft runs down to the baseline.
TEST_F(GraphicsText, CircumflexIsACaretAtTheTopOfTheCapitals) {
    for (int font : {SmallFont, TriplexFont}) {
        setTextStyle(font, HorizontalDirection, 6);
        const Box capital = boundsOf(drawn(100, 100, "H"));
        const Box caret = boundsOf(drawn(100, 100, "^"));
        EXPECT_EQ(caret.top, capital.top) << font;
        EXPECT_LT(caret.bottom, (capital.top + capital.bottom) / 2) << font;
        EXPECT_GT(caret.right - caret.left, caret.bottom - caret.top) << font;
    }
}
}  // namespace
