/*
 * Checks graph frames by recording the graphics calls they make and comparing the order, arguments
 * and texts of those calls, along with the values written back into the view. Frame holds the data
 * arrays and a view that lives on between draws, so a test can change a view field, draw again and
 * see what carried over. Its constructor measures the data and sets up the view, which has to
 * happen before the first draw. The helpers reduce a recording to its sequence of ops, its curve
 * part or its number of curve moves.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include "fitting/catalogue.h"
#include "graph/curve_plotting.h"
#include "graph/graph_frame.h"
#include "graph/graph_recording.h"
#include "graph/graph_view.h"

namespace {
// Pairs are stored from index 1 and slot 0 stays zero, so n is both the count and the last index
// in use. The 251 slots therefore take at most 250 pairs.
struct Frame {
    long double X[251] = {}, Y[251] = {};
    int16_t n = 0;
    GraphView v;
    explicit Frame(const std::vector<std::pair<long double, long double>>& pairs) {
        for (auto [x, y] : pairs) ++n, X[n] = x, Y[n] = y;
        long double minX, maxAbsX, maxAbsY;
        measureData(X, Y, n, minX, maxAbsX, maxAbsY);
        initGraphView(2, minX, maxAbsX, maxAbsY, v);
    }
    bool settle = true;   // the full-scale scan's bounds
    // The view is handed over by reference, so the coefficients, scales and ranges one draw leaves
    // in v are what the next draw starts from.
    Calls draw(char key, int16_t colour = 10) {
        return recorded([&] { drawGraphFrame({X, Y, n, key, colour, settle}, v); });
    }
};

// The op names with runs folded: "line*46"; curve segments as "lineTo*".
std::string outline(const Calls& calls) {
    // Three Line calls in a row become "line*3" and a single one stays "line". A LineTo run gets a
    // bare star, so the comparison does not depend on how many segments the curve was sampled
    // into.
    std::string s;
    for (size_t i = 0; i < calls.size();) {
        size_t j = i;
        while (j < calls.size() && calls[j].op == calls[i].op) ++j;
        s += std::string(s.empty() ? "" : " ") + opName(calls[i].op);
        if (calls[i].op == GraphicsOp::LineTo) s += "*";
        else if (j - i > 1) s += "*" + std::to_string(j - i);
        i = j;
    }
    return s;
}

// The curve's calls: after the frame's start move, up to the axes' colour.
Calls curveOf(const Calls& calls) {
    Calls out;
    // Calls 0 to 4 are clearDevice, setViewport, the curve's setColor, setLineStyle and the
    // parking moveTo. Starting at 5 also keeps the curve's own colour call from being taken for
    // the axes' one, even if that colour is 15.
    size_t i = 5;
    for (; i < calls.size() && !(calls[i].op == GraphicsOp::SetColor && calls[i].args[0] == 15); ++i)
        out.push_back(calls[i]);
    return out;
}

// Each piece of a family curve opens with a MoveTo, so the count tells how often a pole broke the
// curve. A polynomial's recording also has its far-left move, which would be counted too.
int moves(const Calls& calls) { return static_cast<int>(only(calls, GraphicsOp::MoveTo).size()); }

}  // namespace

TEST(GraphFrame, LinearFitWholeFrameInOrder) {
    Frame f({{1, 5}, {2, 8}, {3, 11}, {4, 14}});
    Calls calls = f.draw('1');
    // The "moveTo*2" joins two different moves: the parking move at (-400, 0) and the start of the
    // curve itself. The "line*2" is the pair of axes and "circle*4" has one marker per data pair.
    EXPECT_EQ(outline(calls),
              "clearDevice setViewport setColor setLineStyle moveTo*2 lineTo* "          // curve
              "setColor setLineStyle line*2 circle*4 "                                   // axes, markers
              "setColor setTextStyle drawText setColor line*46 "                         // grid
              "setColor setTextStyle drawText setColor setTextStyle drawText*10 setTextStyle drawText*36 "
              "setColor setTextStyle drawText setTextStyle drawText setTextStyle drawText*2 "
              "setTextStyle drawText setColor setTextStyle drawText setColor setTextStyle drawText");
    EXPECT_EQ(argsOf(calls[1]), (std::vector<long>{0, 0, 639, 479, 1}));
    EXPECT_EQ(argsOf(calls[2]), (std::vector<long>{10}));
    EXPECT_EQ(argsOf(calls[3]), (std::vector<long>{0, 0, 3}));
    EXPECT_EQ(argsOf(calls[4]), (std::vector<long>{-400, 0}));
    EXPECT_EQ(moves(curveOf(calls)), 1);   // both poles absent: one piece from xMin
    EXPECT_EQ(curveOf(calls)[0].args[0], 0);
    // The pairs lie exactly on y = 2 + 3x (5 = 2 + 3 * 1, 14 = 2 + 3 * 4), hence A = 2, B = 3 and
    // a correlation of 1.
    EXPECT_NEAR(static_cast<double>(f.v.coefA), 2, 1e-15);
    EXPECT_NEAR(static_cast<double>(f.v.coefB), 3, 1e-15);
    EXPECT_NEAR(static_cast<double>(f.v.correlation), 1, 1e-15);
    EXPECT_EQ(f.v.fitTitle, "Linear Fit");
    EXPECT_EQ(f.v.equationText, "Y=A+B*X");
    EXPECT_EQ(f.v.lineThickness, 3);
    EXPECT_EQ(f.v.pointCount, 4);
    EXPECT_EQ(f.v.modelKey, '1');

    // A redraw refits to the same values and the same picture.
    long double a = f.v.coefA, b = f.v.coefB;
    EXPECT_EQ(outline(f.draw('1')), outline(calls));
    EXPECT_EQ(f.v.coefA, a);
    EXPECT_EQ(f.v.coefB, b);
}

// Full scale widens the view to the largest |value| of its samples: the
// same to the last bit whether or not bounds spared most of the values.
TEST(GraphFrame, PolynomialFullScaleWidensAlikeWithOrWithoutBounds) {
    std::vector<std::vector<std::pair<long double, long double>>> sets = {
        {{1, 3}, {2, 9}, {3, 19}, {4, 33}, {5, 51}},
        {{-3, 1e30L}, {-1, -2}, {0.5L, 7}, {2, -1e20L}, {4, 3}},
    };
    std::vector<std::pair<long double, long double>> wiggly;
    for (int i = 1; i <= 20; ++i) wiggly.push_back({i * 0.37L - 3, sinl(3 * (i * 0.37L - 3)) * 40 + i});
    sets.push_back(wiggly);
    for (const auto& pairs : sets)
        for (long double refine : {1.0L, 64.0L}) {
            long double widened[2];
            for (int settle = 0; settle < 2; ++settle) {
                // A new Frame for each setting makes both runs start from the same view; reusing
                // one would let the first run's widened range hide what the second does.
                Frame f(pairs);
                f.settle = settle == 1;
                f.draw('6');   // the scan uses the last frame's coefficients
                f.v.fullScale = true;
                f.v.stepRefinement = refine;
                f.v.halfRangeY = 1e-3L;   // as after many "y" keys: every sample may widen
                f.draw('6');
                widened[settle] = f.v.halfRangeY;
            }
            // Only 10 bytes are compared because an x87 extended value fills 10 bytes of its long
            // double; the rest is padding with no defined content.
            EXPECT_EQ(std::memcmp(&widened[0], &widened[1], 10), 0)
                << static_cast<double>(widened[0]) << " " << static_cast<double>(widened[1]);
        }
}

TEST(GraphFrame, PolesGiveFourPiecesFamilyTwoStartsRightOfZero) {
    Frame onePole({{1, 0.5L}, {2, 1 / 3.0L}, {3, 0.25L}, {4, 0.2L}});   // 1 / (1 + x): pole at -1
    EXPECT_EQ(moves(curveOf(onePole.draw('G'))), 4);
    Frame twoPoles({{0, 1}, {0.5L, 4 / 3.0L}, {2, -1 / 3.0L}, {3, -0.125L}});   // 1 / (1 - x^2)
    EXPECT_EQ(moves(curveOf(twoPoles.draw('E'))), 4);
    // The same view has just drawn a curve with two poles, so a single piece here also shows that
    // the poles of the earlier fit do not linger in it.
    EXPECT_EQ(moves(curveOf(twoPoles.draw('1'))), 1);

    Frame power({{1, 5}, {2, 20}, {3, 45}, {4, 80}});
    Calls curve = curveOf(power.draw('2'));
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve[0].op, GraphicsOp::MoveTo);
    // The view is centred on 0, so x = 0 falls at 639 / 2 = 319.5 and a start slightly right of it
    // rounds to pixel 320.
    EXPECT_EQ(curve[0].args[0], 320);   // xStep / 1000, just right of 0
}

TEST(GraphFrame, PolynomialFullScaleAndAlongTheXRange) {
    Frame f({{1, 3}, {2, 9}, {3, 19}, {4, 33}, {5, 51}});   // 2x^2 + 1
    Calls calls = f.draw('6');
    Calls curve = curveOf(calls);
    std::vector<std::string> t = texts(calls);
    for (const char* line : {"A: 1.000000000000000000", "B: 0.000000000000000000", "C: 2.000000000000000000"})
        EXPECT_NE(std::find(t.begin(), t.end(), line), t.end()) << line;
    ASSERT_GE(curve.size(), 2u);
    // The pen first goes two window widths to the left, -2 * 639 = -1278, and the first segment
    // then runs in to the left edge at x = 0.
    EXPECT_EQ(argsOf(curve[0]), (std::vector<long>{-1278, 239}));   // far left, half height
    EXPECT_EQ(curve[1].op, GraphicsOp::LineTo);
    EXPECT_EQ(curve[1].args[0], 0);
    EXPECT_EQ(f.v.polyCoefficientCount, 3);

    f.v.halfRangeY = 10;   // as after several "y" keys
    f.v.fullScale = true;
    f.v.equalScales = true;   // held off while full scale is on
    f.draw('6');
    // The half-range in X is 1.25 * 5 = 6.25. The largest sample counted lies at 4.9375, giving 2
    // * 24.37890625 + 1 = 49.7578125, a little under the largest data value of 51.
    EXPECT_NEAR(static_cast<double>(f.v.halfRangeY), 2 * 4.9375 * 4.9375 + 1, 1e-9);   // the last sample below 5
    EXPECT_NEAR(static_cast<double>(f.v.cursorStepY), static_cast<double>(f.v.halfRangeY) / 3, 1e-12);
    // With equal scales in force this would be the X scale, 639 / 12.5 = 51.12 pixels per unit;
    // the widened range gives about 4.81 instead.
    EXPECT_NEAR(static_cast<double>(f.v.scaleY), 479 / (2 * static_cast<double>(f.v.halfRangeY)), 1e-12);
    f.draw('1');
    EXPECT_NEAR(static_cast<double>(f.v.halfRangeY), 2 * 4.9375 * 4.9375 + 1, 1e-9);   // other models: not widened

    f.v.fullScale = false;
    f.v.equalScales = false;
    f.v.alongXRange = true;
    curve = curveOf(f.draw('6'));
    ASSERT_GE(curve.size(), 3u);
    EXPECT_EQ(curve[1].op, GraphicsOp::MoveTo);   // after the far-left move
    // The polynomial starts at the smallest X, 1, which is pixel 7.25 * 51.12 = 370.6, rounded to
    // 371. It ends at the largest, 5, near pixel 575.
    EXPECT_EQ(curve[1].args[0], std::lround((1 + 6.25) * 639 / 12.5));
    EXPECT_NEAR(static_cast<double>(only(curve, GraphicsOp::LineTo).back().args[0]), (5 + 6.25) * 639 / 12.5, 2);

    // A family model along the X range: from the view's edge to the largest |X|.
    curve = curveOf(f.draw('1'));
    EXPECT_EQ(curve[0].args[0], 0);
    EXPECT_NEAR(static_cast<double>(curve.back().args[0]), (5 + 6.25) * 639 / 12.5, 1);
}

TEST(GraphFrame, EqualScalesAndMargin) {
    Frame f({{1, 5}, {2, 8}, {3, 11}, {4, 14}});
    f.v.equalScales = true;
    f.v.screenMargin = 20;
    Calls calls = f.draw('1');
    // Exact equality is asked for because the Y values have to be the X values themselves, not
    // results computed separately from the Y data.
    EXPECT_EQ(f.v.scaleY, f.v.scaleX);
    EXPECT_EQ(f.v.halfRangeY, f.v.halfRangeX);
    EXPECT_EQ(f.v.cursorStepY, f.v.cursorStepX);
    EXPECT_EQ(argsOf(calls[1]), (std::vector<long>{20, 20, 619, 459, 1}));
}

TEST(GraphFrame, AxesAndMarkersOutsideTheWindowAreSkipped) {
    Frame f({{1, 5}, {2, 8}, {3, 11}, {4, 14}});
    // The half-range in X is 5, so the window covers 95 to 105 and leaves out x = 0 as well as the
    // points at 1 to 4. centerY is still 0, which keeps the X axis in sight.
    f.v.centerX = 100;   // the Y axis and every point far to the left
    Calls calls = f.draw('1');
    Calls lines = only(calls, GraphicsOp::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].args[1], lines[0].args[3]);   // the X axis only
    EXPECT_NE(lines[1].args[0], 0);                   // then the grid
    EXPECT_TRUE(only(calls, GraphicsOp::Circle).empty());
}

TEST(GraphFrame, OverlayTexts) {
    Frame f({{0, 2}, {1, 5}, {2, 8}, {3, 11}});
    Calls calls = f.draw('1');
    std::vector<std::pair<std::vector<long>, std::string>> got;
    // Grid labels are drawn as text before the overlay, so collecting starts at the title, which
    // is itself included.
    bool overlay = false;
    for (const GraphicsCall& c : calls) {
        if (c.op == GraphicsOp::DrawText && c.text == "Linear Fit") overlay = true;
        if (overlay && c.op == GraphicsOp::DrawText) got.push_back({argsOf(c), c.text});
    }
    std::vector<std::pair<std::vector<long>, std::string>> want = {
        {{35, 5}, "Linear Fit"},
        {{35, 38}, "Y=A+B*X"},
        {{35, 55}, "A: 2.0000000000000000"},
        {{35, 65}, "B: 3.0000000000000000"},
        {{35, 459}, "correlation coefficient: 1.000000"},
        {{35, 469}, "PRESS H FOR HOTKEYS"},
        {{489, 40}, "Zoom:  1X"},
    };
    EXPECT_EQ(got, want);

    // Colours and fonts: title white triplex, hint green, zoom white again.
    std::string styles;
    // Index 3 of the op name is "C" for setColor and "T" for setTextStyle. A colour entry adds the
    // colour, a style entry the font and then the character size, so "T14" is font 1 at size 4.
    for (const GraphicsCall& c : calls)
        if (c.op == GraphicsOp::SetColor || c.op == GraphicsOp::SetTextStyle) styles = styles + opName(c.op)[3] + std::to_string(c.args[0]) + (c.op == GraphicsOp::SetTextStyle ? std::to_string(c.args[2]) : "") + " ";
    EXPECT_NE(styles.find("C15 T14 T26 T24 T24 C2 T24 C15 T24 "), std::string::npos) << styles;
}

TEST(GraphFrame, CoefficientAndZoomTextForms) {
    Frame f({{1, 5}, {2, 8}, {3, 11}, {4, 14}});
    struct Case { long double zoom; const char* text; };
    // Below 1 the text shows the reciprocal, so 0.5 reads as 2X. One-digit numbers carry an extra
    // leading space, as the two blanks in "Zoom:  2X" show.
    const Case cases[] = {{1, "Zoom:  1X"}, {2, "Zoom:  2X"}, {131072, "Zoom: 131072X"},
                          {0.5L, "Zoomed Out:  2X"}, {1 / 16384.0L, "Zoomed Out: 16384X"}};
    for (const Case& c : cases) {
        f.v.zoom = c.zoom;
        // Taking the last text works because the zoom line is the final thing the overlay draws.
        EXPECT_EQ(texts(f.draw('1')).back(), c.text);
    }
    f.v.zoom = 1;

    Frame q({{0, 1.5L}, {1, 2.5L}, {2, 5.5L}, {3, 10.5L}});   // 1.5 + 0 x + x^2
    std::vector<std::string> t = texts(q.draw('5'));
    EXPECT_NE(std::find(t.begin(), t.end(), "A: 1.5000000"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "C: 1.0000000"), t.end());

    f.v.showTitles = false;
    for (const std::string& s : texts(f.draw('1'))) {
        EXPECT_EQ(s.find("Zoom"), std::string::npos);
        EXPECT_NE(s, "PRESS H FOR HOTKEYS");
    }
}

TEST(GraphFrame, PolynomialLettersAtoT) {
    Frame f({});
    for (int i = 1; i <= 20; ++i) ++f.n, f.X[i] = i, f.Y[i] = (i * 7) % 5;
    long double minX, maxAbsX, maxAbsY;
    // The constructor saw no pairs, so its view was set up from empty data. Once the arrays are
    // filled by hand, measuring and setting up must be repeated.
    measureData(f.X, f.Y, f.n, minX, maxAbsX, maxAbsY);
    initGraphView(2, minX, maxAbsX, maxAbsY, f.v);
    Calls calls = f.draw('6');
    ASSERT_EQ(f.v.polyCoefficientCount, 20);
    int k = 0;
    for (const GraphicsCall& c : calls) {
        // The size test comes before the index into the text. A colon in second place and x = 35
        // then single out the coefficient lines from the labels and the other overlay texts.
        if (c.op != GraphicsOp::DrawText || c.text.size() < 3 || c.text[1] != ':' || c.args[0] != 35) continue;
        EXPECT_EQ(c.text[0], 'A' + k);
        // Lines are 8 pixels apart here, so the twentieth, T, sits at 55 + 8 * 19 = 207; the
        // two-coefficient overlay spaces them by 10.
        EXPECT_EQ(c.args[1], 55 + 8 * k);
        EXPECT_GE(c.text.size(), 3u + 20u);   // at least the width of 20
        ++k;
    }
    EXPECT_EQ(k, 20);
    for (const std::string& s : texts(calls)) EXPECT_EQ(s.find("correlation"), std::string::npos);
}

TEST(GraphFrame, StateChangesOfOneFrame) {
    Frame f({{1, 5}, {2, 8}, {3, 11}, {4, 14}});
    f.v.thickLines = false;
    f.v.showGrid = f.v.showLabels = false;
    Calls calls = f.draw('1', 4);
    // With grid and labels both off, the frame has to leave both exponent shifts at 0.
    EXPECT_EQ(f.v.gridExponentShiftX, 0);
    EXPECT_EQ(f.v.gridExponentShiftY, 0);
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, GraphicsOp::ClearDevice);
    EXPECT_EQ(argsOf(calls[2]), (std::vector<long>{4}));
    EXPECT_EQ(argsOf(calls[3]), (std::vector<long>{0, 0, 1}));
    EXPECT_NEAR(static_cast<double>(f.v.aspectRatio), 639.0 / 479.0, 1e-15);
}

TEST(GraphFrame, DegenerateDataStayFinite) {
    // The largest |Y| is 0 here, so a half-range taken straight from it would be 0 and the Y scale
    // a division by zero.
    Frame zeros({{1, 0}, {2, 0}, {3, 0}});
    Calls calls = zeros.draw('1');
    EXPECT_TRUE(std::isfinite(zeros.v.scaleY));
    EXPECT_GT(zeros.v.scaleY, 0);
    for (const GraphicsCall& c : only(calls, GraphicsOp::Circle)) EXPECT_EQ(c.args[1], 479 - 240);   // y = 0 mid-screen

    // Non-finite pairs: measured and marked without them, fitted without a crash.
    Frame odd({{1, 2}, {NAN, 4}, {3, INFINITY}, {2, 3}});
    calls = odd.draw('1');
    EXPECT_EQ(only(calls, GraphicsOp::Circle).size(), 2u);
    // The 3 comes from the pair whose Y is infinite and the 4 below from the pair whose X is NaN:
    // a finite coordinate counts in the measuring even if its partner does not. A marker needs
    // both, which leaves two circles.
    EXPECT_EQ(odd.v.baseHalfRangeX, 1.25L * 3);
    EXPECT_EQ(odd.v.baseHalfRangeY, 1.25L * 4);
}

TEST(GraphFrame, HostileKeyHistoryKeepsTheFrameBounded) {
    Frame f({{1, 5}, {2, 8}, {3, 11}, {4, 14}});
    // Since "+" doubles the refinement, this is what 60 presses from 1 would give. A sample count
    // or grid line count that followed these values without a bound would never finish, hence the
    // limit on calls per frame.
    f.v.stepRefinement = ldexpl(1, 60);
    f.v.gridExponentShiftX = f.v.gridExponentShiftY = -40;
    f.v.zoom = 1 / 16384.0L;
    for (char key : {'1', '6', 'G', '2'}) {
        f.v.fullScale = key == '6';
        EXPECT_LT(f.draw(key).size(), 40000u) << key;
    }
}
