// The graph as character cells: texts at their places, dots in the colour
// of what matters most, and reference captures of whole frames. Set
// TQ_UPDATE_GOLDEN=1 to rewrite the captures after a deliberate change.
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "data/data_file.h"
#include "graph/graph_screen.h"
#include "display/terminal/drawing_cells.h"
#include "golden.h"
#include "pc/graphics_device.h"
#include "test_support.h"
#include "display/terminal/cells_test_support.h"

namespace {
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The characters row by row, then each cell's colour as a hex digit.
std::string dump(const CellPicture& p) {
    std::string out;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.columns; ++c) appendUtf8(p.at(c, r).ch, out);
        out += '\n';
    }
    out += '\n';
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.columns; ++c) {
            const GraphCell& cell = p.at(c, r);
            out += cell.ch == ' ' ? '.' : "0123456789abcdef"[cell.fg & 15];
        }
        out += '\n';
    }
    return out;
}

// Shows every graphics frame as cells too, as the terminal does.
struct CellDisplay : HeadlessDisplay {
    using HeadlessDisplay::HeadlessDisplay;
    int columns = 80, rows = 25;
    std::vector<CellPicture> pictures;
    void presentGraphics(const Framebuffer& frame) override {
        HeadlessDisplay::presentGraphics(frame);
        pictures.emplace_back();
        drawingToCells(frame.drawing, columns, rows, pictures.back());
    }
};

// Twenty pairs close to 2.5 e^(0.2 x), for the exponential fit.
void exponentialData(PairSet& pairs) {
    pairs = PairSet{};
    const long double wobble[] = {1.02L, 0.97L, 1.01L, 0.99L, 1.03L};
    for (int i = 1; i <= 20; ++i) {
        pairs.x[i] = i;
        pairs.y[i] = 2.5L * std::exp(0.2L * i) * wobble[i % 5];
    }
    pairs.count = 20;
}

std::vector<CellPicture> exponentialFrames(const std::string& keys, int columns, int rows) {
    SessionOn<CellDisplay> s(keys);
    s.display.columns = columns;
    s.display.rows = rows;
    PairSet pairs;
    exponentialData(pairs);
    GraphView view;
    int16_t curveColor = 10;
    runGraphScreen(pairs, '3', view, curveColor);
    return s.display.pictures;
}

std::string goldenPath(const std::string& name) {
    return std::string(TQ_SOURCE_DIR) + "/tests/display/terminal/golden/" + name + ".txt";
}

void expectGolden(const std::string& name, const CellPicture& p) {
    const std::string got = dump(p);
    if (rewriteGoldens()) {
        std::ofstream(goldenPath(name), std::ios::binary) << got;
    }
    std::ifstream in(goldenPath(name), std::ios::binary);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str()) << name;
}
}  // namespace

TEST(DrawingCells, ExponentialFitFramesMatchTheirCaptures) {
    const std::vector<CellPicture> small = exponentialFrames("\"{F2}\" \"Z\" \"{Esc}\"", 80, 25);
    ASSERT_EQ(small.size(), 3u);
    expectGolden("exponential_entry_80x25", small[0]);
    expectGolden("exponential_no_labels_80x25", small[1]);
    expectGolden("exponential_zoomed_80x25", small[2]);
    const std::vector<CellPicture> large = exponentialFrames("\"{Esc}\"", 160, 50);
    ASSERT_EQ(large.size(), 1u);
    expectGolden("exponential_entry_160x50", large[0]);
}

TEST(DrawingCells, EachCellTakesTheColourOfWhatMattersMost) {
    const CellPicture p = cellsOf([] {
        setColor(6);
        line(0, 100, 639, 100);    // grid rows and columns
        line(0, 380, 639, 380);
        line(200, 0, 200, 479);
        line(400, 0, 400, 479);
        setColor(15);
        line(320, 0, 320, 479);    // axis
        circle(400, 380, 5);       // a marker on a grid crossing
        setColor(10);
        setLineStyle(SolidLine, 0, 3);
        moveTo(0, 0);
        lineTo(639, 479);          // the curve, crossing everything
    });
    auto colourAt = [&](int x, int y) { return p.at(x * 80 / 640, y * 25 / 480).fg; };
    auto drawn = [&](int x, int y) { return p.at(x * 80 / 640, y * 25 / 480).ch != ' '; };
    EXPECT_EQ(colourAt(320, 240), 10);   // curve over axis
    EXPECT_EQ(colourAt(320, 20), 15);    // axis alone
    EXPECT_EQ(colourAt(400, 380), 15);   // marker over grid
    EXPECT_TRUE(drawn(200, 380));        // a grid crossing, alone: visible
    EXPECT_EQ(colourAt(200, 380), 6);
    EXPECT_FALSE(drawn(100, 380));       // between crossings the grid is not drawn
}

// A data point lower than two cells becomes a marker character in its own
// colour, over the curve through it; a larger one stays a circle of dots.
TEST(DrawingCells, ADataPointStaysAMarkOfItsOwnOverTheCurve) {
    const auto draw = [] {
        setColor(15);
        circle(100, 100, 5);
        circle(300, 200, 2);
        setColor(10);
        setLineStyle(SolidLine, 0, 3);
        moveTo(0, 100);
        lineTo(639, 100);
        lineTo(639, 200);
        lineTo(0, 200);
    };
    const CellPicture p = cellsOf(draw);
    for (auto [x, y] : {std::pair{100, 100}, std::pair{300, 200}}) {
        const GraphCell& c = p.at(x * 80 / 640, y * 25 / 480);
        EXPECT_EQ(c.ch, U'\u25CF') << x;
        EXPECT_EQ(c.fg, 15) << x;
    }
    const CellPicture large = cellsOf(draw, 640, 480);
    EXPECT_NE(large.at(100, 100).ch, U'\u25CF') << "a circle many cells high keeps its dots";
}

TEST(DrawingCells, TheTitleScreensNameStaysStrokedItsOtherLinesAreText) {
    const CellPicture p = cellsOf([] {
        setTextJustify(1, 1);
        setColor(12);
        setTextStyle(TriplexFont, HorizontalDirection, 9);
        text(319, 199, "Tarquenel");
        setColor(1);
        setTextStyle(TriplexFont, HorizontalDirection, 4);
        text(319, 279, "Fits curves to your data");
    });
    int stroked = 0;
    for (const GraphCell& c : p.cells) stroked += c.ch > 0x2800 && c.fg == 12;
    EXPECT_GT(stroked, 40);
    EXPECT_EQ(rowText(p, 14).find("Fits curves to your data"), 28u);   // centred on column 40
}

TEST(DrawingCells, AreaOfTheScreensShapeCentred) {
    struct Case {
        int columns, rows;
        CellArea want;
    };
    const Case cases[] = {
        {80, 25, {80, 25, 0, 0}},   {160, 50, {160, 50, 0, 0}}, {100, 40, {100, 31, 0, 4}},
        {200, 50, {160, 50, 20, 0}}, {240, 70, {224, 70, 8, 0}},
    };
    for (const Case& c : cases) {
        const CellArea a = graphArea(c.columns, c.rows);
        EXPECT_EQ((std::array<int, 4>{a.columns, a.rows, a.left, a.top}),
                  (std::array<int, 4>{c.want.columns, c.want.rows, c.want.left, c.want.top}))
            << c.columns << " x " << c.rows;
    }
}

TEST(DrawingCells, HalfBlocksWhereTheFontHasNoBraille) {
    const CellPicture p = cellsOf(
        [] {
            setColor(6);
            line(0, 380, 639, 380);
            line(200, 0, 200, 479);
            setColor(15);
            line(0, 100, 639, 100);
            text(35, 200, "A: 1.5");
        },
        80, 25, DotShape::HalfBlocks);
    EXPECT_EQ(p.at(40, 5).ch, 0x2580u);   // row 100 lies in the upper half of row 5
    EXPECT_EQ(p.at(25, 19).ch, 0x00B7u);  // the grid's crossing, light
    EXPECT_EQ(rowText(p, 10).substr(5, 6), "A: 1.5");
}

// Coordinates at the ends of the device's range, huge and empty circles,
// texts far off the screen: the cells stay whole (the sanitizer build
// watches every conversion).
TEST(DrawingCells, ExtremeCallsDrawInsideThePicture) {
    const CellPicture p = cellsOf(
        [] {
            setViewport(600, 400, 639, 479, true);
            line(-32768, -32768, 32767, 32767);
            setViewport(0, 0, 639, 479, false);
            setLineStyle(DashedLine, 0, 3);
            moveTo(-32768, 32767);
            lineTo(32767, -32768);
            circle(320, 240, 32767);
            circle(-32768, 0, 0);
            circle(5, 5, -3);
            setColor(6);
            for (int i = -32768; i < 32768; i += 97) line(static_cast<int16_t>(i), -32768, static_cast<int16_t>(i), 32767);
            text(-32768, 240, "far left");
            text(32767, 32767, "far away");
            setTextStyle(TriplexFont, VerticalDirection, 10);
            text(320, -32768, "TALL");
            setTextStyle(SmallFont, HorizontalDirection, 4);
            text(0, 0, ("x" + std::string(300, '7')).c_str());
            setTextStyle(SmallFont, VerticalDirection, 4);
            text(600, 470, std::string(71, '8').c_str());   // a number taller than the picture
        },
        240, 70);
    ASSERT_EQ(p.cells.size(), 240u * 70u);
    EXPECT_EQ(rowText(p, 0).substr(0, 240), "x" + std::string(239, '7'));   // a word is cut at the edge
    for (int c = 0; c < p.columns; ++c) EXPECT_EQ(columnText(p, c).find("88"), std::string::npos) << c;
}
