#include <gtest/gtest.h>
#include <cmath>
#include "fitting/catalogue.h"
#include "graph/curve_plotting.h"
#include "graph/graph_recording.h"

namespace {
// Pieces as "M<lines>" per move, separated by blanks: "M6 M6 M6 M0".
std::string pieces(const Calls& calls) {
    std::string s;
    int lines = -1;
    for (const GraphicsCall& c : onlyPath(calls)) {
        if (c.op == GraphicsOp::MoveTo) {
            if (lines >= 0) s += "M" + std::to_string(lines) + " ";
            lines = 0;
        } else {
            ++lines;
        }
    }
    if (lines >= 0) s += "M" + std::to_string(lines);
    return s;
}

// Every piece opens with a zero-length segment at its move.
void expectZeroLengthOpenings(const Calls& calls) {
    Calls path = onlyPath(calls);
    for (size_t i = 0; i + 1 < path.size(); ++i)
        if (path[i].op == GraphicsOp::MoveTo && path[i + 1].op == GraphicsOp::LineTo) {
            EXPECT_EQ(path[i].args, path[i + 1].args) << i;
        }
}

struct Slots {
    long double k[16] = {};
};
// y = a + b * x as a family-1 member (the linear model's slots).
Slots line1(long double a, long double b) {
    Slots s;
    s.k[1] = a, s.k[2] = b, s.k[7] = 1, s.k[12] = 1, s.k[13] = 1, s.k[15] = 1;
    return s;
}
// y = c * ln x as a family-2 member.
Slots logCurve(long double c) {
    Slots s;
    s.k[4] = c, s.k[10] = 1, s.k[12] = 1, s.k[13] = 1;
    return s;
}
}  // namespace

TEST(CurveFamily1, PiecesAroundPoles) {
    // View 0..8, step 0.5, ten pixels per unit.
    struct Case { long double pole1, pole2; const char* pieces; };
    const Case cases[] = {
        {NoPole, NoPole, "M16"},
        {0, 8, "M16"},                    // poles on the edges count as outside
        {3, NoPole, "M6 M6 M6 M0"},       // piece 4 is a lone move past xMax
        {NoPole, 3, "M0 M4 M4 M10"},      // piece 1 is a lone move before xMin
        {2, 6, "M4 M5 M5 M4"},
        {6, 2, "M4 M5 M5 M4"},
        {4, 4, "M8 M1 M1 M8"},
    };
    Slots s = line1(0, 1);
    for (const Case& c : cases) {
        Calls calls = recorded([&] { plotCurveFamily1(s.k, c.pole1, c.pole2, 0, 8, 10, 10, -24, 0.5L); });
        EXPECT_EQ(pieces(calls), c.pieces) << static_cast<double>(c.pole1) << " " << static_cast<double>(c.pole2);
        expectZeroLengthOpenings(calls);
    }
}

TEST(CurveFamily1, PlainSweepPointsAndLastPointShortOfEdge) {
    Slots s = line1(0, 1);
    Calls path = onlyPath(recorded([&] { plotCurveFamily1(s.k, NoPole, NoPole, 0, 8, 10, 10, -24, 0.5L); }));
    ASSERT_EQ(path.size(), 17u);
    for (size_t i = 1; i < path.size(); ++i) {
        long double x = (i - 1) * 0.5L;
        EXPECT_EQ(path[i].args[0], std::lround(x * 10));
        EXPECT_EQ(path[i].args[1], 479 - std::lround((x + 24) * 10));
    }
    EXPECT_EQ(path.back().args[0], 75);   // 7.5, not 8
}

TEST(CurveFamily1, PiecesStartATenThousandthOfAStepFromThePole) {
    // y = x - 3 near the pole at 3, magnified so the offset shows in rows.
    Slots s = line1(-3, 1);
    Calls moves = only(recorded([&] { plotCurveFamily1(s.k, 3, NoPole, 0, 8, 10, 1e5L, 0, 0.5L); }), GraphicsOp::MoveTo);
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0].args[1], 479 + 5);   // 3 - 0.00005
    EXPECT_EQ(moves[1].args[1], 479 - 5);   // 3 + 0.00005
}

TEST(CurveFamily2, StartAndPolePieces) {
    Slots s = logCurve(3);
    // 0 < xMin < xStep: the sweep starts at xStep / 1000, left of the view.
    Calls calls = recorded([&] { plotCurveFamily2(s.k, NoPole, 0.25L, 4, 10, 10, -24, 0.5L); });
    EXPECT_EQ(pieces(calls), "M8");
    EXPECT_EQ(onlyPath(calls)[0].args[0], -2);   // (0.0005 - 0.25) * 10
    // xMin at or beyond the step: the sweep starts at xMin.
    calls = recorded([&] { plotCurveFamily2(s.k, NoPole, 1, 4, 10, 10, -24, 0.5L); });
    EXPECT_EQ(pieces(calls), "M6");
    EXPECT_EQ(onlyPath(calls)[0].args[0], 0);
    // A pole inside: leftward down to the start, rightward to the edge.
    calls = recorded([&] { plotCurveFamily2(s.k, 2, 0.25L, 4, 10, 10, -24, 0.5L); });
    EXPECT_EQ(pieces(calls), "M4 M4");
    expectZeroLengthOpenings(calls);
}

TEST(CurveFamily2, PiecesStartAThousandthOfAStepFromThePole) {
    Slots s = logCurve(3);
    long double y3 = 3 * logl(3.0L);
    Calls moves = only(recorded([&] { plotCurveFamily2(s.k, 3, 0.25L, 4, 10, 1e4L, y3, 0.5L); }), GraphicsOp::MoveTo);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].args[1], 479 + 5);   // 3 - 0.0005
    EXPECT_EQ(moves[1].args[1], 479 - 5);   // 3 + 0.0005
}

TEST(CurvePolynomialSweep, LinesFromTheFarLeftOrAMoveAlongTheDataRange) {
    long double coef[MaxPolyCoefficients + 1] = {0, 1, 1};   // 1 + x
    Calls calls = recorded([&] {
        polynomialFarLeftMove();
        plotPolynomialSweep(coef, 2, 0, 0, 8, 10, 10, -24, 0.5L, false);
    });
    Calls path = onlyPath(calls);
    ASSERT_EQ(path.size(), 17u);
    EXPECT_EQ(path[0].op, GraphicsOp::MoveTo);
    EXPECT_EQ(argsOf(path[0]), (std::vector<long>{-2 * 639, 479 / 2}));
    EXPECT_EQ(pathShape(calls), "M" + std::string(16, 'L'));
    EXPECT_EQ(argsOf(path[1]), (std::vector<long>{0, 479 - 250}));

    calls = recorded([&] { plotPolynomialSweep(coef, 2, 1, 0, 5, 10, 10, -24, 0.5L, true); });
    EXPECT_EQ(pieces(calls), "M8");
    EXPECT_EQ(onlyPath(calls)[0].args[0], 10);
}

TEST(CurvePlotting, UncomputableValueEndsThePiece) {
    // y = x + 0 / x: NaN at exactly 0, finite elsewhere.
    Slots s = line1(0, 1);
    s.k[13] = 0, s.k[9] = 1;
    Calls calls = recorded([&] { plotCurveFamily1(s.k, NoPole, NoPole, -1, 1, 100, 100, -2, 0.5L); });
    EXPECT_EQ(pieces(calls), "M2 M0");
    Slots nan = line1(NAN, 1);
    EXPECT_TRUE(onlyPath(recorded([&] { plotCurveFamily1(nan.k, NoPole, NoPole, -1, 1, 100, 100, -2, 0.5L); })).empty());
}

TEST(CurvePlotting, ColumnsFarOutsideAreCutAlongTheSegment) {
    Slots s = line1(0, 1);
    Calls path = onlyPath(recorded([&] { plotCurveFamily1(s.k, NoPole, NoPole, 0, 10000, 10, 0.01L, 0, 5000); }));
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[2].op, GraphicsOp::LineTo);
    EXPECT_EQ(argsOf(path[2]), (std::vector<long>{32000, 479 - 32}));   // x = 3200 on the way to 5000
}

TEST(CurvePlotting, DenseSweepIsBoundedAndStillCrossesTheView) {
    Slots s = line1(0, 1);
    Calls path = onlyPath(recorded([&] { plotCurveFamily1(s.k, NoPole, NoPole, 0, 64, 10, 1, 0, 1e-9L); }));
    EXPECT_LE(path.size(), 643 * SweepSamplesPerPixel + 8);
    EXPECT_EQ(path.front().args[0], 0);
    EXPECT_GE(path.back().args[0], 638);
    for (size_t i = 1; i < path.size(); ++i) EXPECT_LE(path[i - 1].args[0], path[i].args[0]);

    // A sweep beginning far left of the view skips what no pixel shows.
    long double coef[MaxPolyCoefficients + 1] = {0, 1};
    path = onlyPath(recorded([&] { plotPolynomialSweep(coef, 1, -1e6L, 0, 64, 10, 1, 0, 0.01L, false); }));
    EXPECT_LE(path.size(), 643 * SweepSamplesPerPixel + 8);
    ASSERT_FALSE(path.empty());
    EXPECT_GE(path.front().args[0], -2);
    EXPECT_GE(path.back().args[0], 638);
}

// Rows settled from bounds on the value must be exactly the rows of the
// computed values: the same device calls, whatever the polynomial and view.
TEST(CurvePolynomialSweep, SettledRowsAreTheComputedRows) {
    struct Poly {
        const char* name;
        long double coef[MaxPolyCoefficients + 1];
        int count;
    };
    std::vector<Poly> polys = {
        {"half-integer heights, ties in every row", {0, 0.5L, 1}, 2},
        {"odd and even powers across zero", {0, 1, -3, 0.25L, 2, -0.125L, 0, 0.01L}, 8},
        {"degree 19, growing past every bound", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e30L}, 20},
        {"vanishing and huge coefficients",
         {0, 1e-4000L, 1e-4940L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3e4000L, 1e-4900L}, 20},
    };
    // A Newton fit through wiggly data: large coefficients that cancel.
    Poly fit{"Newton fit with cancellation", {}, 0};
    long double X[251] = {}, Y[251] = {};
    for (int i = 1; i <= 20; ++i) X[i] = i * 0.37L - 3, Y[i] = sinl(3 * X[i]) * 40 + i;
    int16_t count = 0;
    newtonPolynomial(X, Y, 20, fit.coef, count);
    fit.count = count;
    polys.push_back(fit);

    struct View {
        long double start, xMin, xMax, scaleX, scaleY, yMin, step;
        bool along;
    };
    const View views[] = {
        {-4, -4, 4, 80, 60, -240, 0.01L, false},
        {-4, -4, 4, 80, 2, -0.5L, 0.125L, true},            // heights on exact halves
        {-1e7L, -3, 5, 80, 1, -240, 0.37L, false},          // from far left of the view
        {-50, -3, 1e6L, 1, 1e-3L, -500, 0.5L, true},        // columns past the device's range
        {-1e300L, -1e300L, 1e300L, 1e-297L, 1, 0, 1e297L, true},   // powers overflowing
        {-4, -4, 4, 80, 1e12L, -1e-9L, 0.001L, false},      // a very tall scale
        {1, 1, 1 + 0x1p-40L, 0x1p49L, 0, 0, 0x1p-52L, true},  // a pixel per last bit, set below
    };
    for (const Poly& p : polys)
        for (View v : views) {
            if (v.scaleY == 0) {
                // Rows a few units in the last place of the value apart.
                const long double at = polynomialValue(v.xMin, p.coef, p.count);
                v.scaleY = 0x1p61L / fmaxl(fabsl(at), 1e-300L);
                v.yMin = at - 240 / v.scaleY;
            }
            Calls with[2];
            uint64_t pixels[2];
            for (int settle = 0; settle < 2; ++settle) {
                with[settle] = recorded([&] {
                    setViewport(0, 0, 639, 479, true);
                    polynomialFarLeftMove();
                    plotPolynomialSweep(p.coef, p.count, v.start, v.xMin, v.xMax, v.scaleX, v.scaleY, v.yMin,
                                        v.step, v.along, settle == 1);
                });
                pixels[settle] = 0;
                for (auto& row : deviceFramebuffer().pixels)
                    for (uint8_t c : row) pixels[settle] = pixels[settle] * 31 + c;
            }
            SCOPED_TRACE(::testing::Message() << p.name << ", view from " << static_cast<double>(v.xMin));
            ASSERT_EQ(with[0].size(), with[1].size());
            for (size_t i = 0; i < with[0].size(); ++i) {
                EXPECT_EQ(with[0][i].op, with[1][i].op) << i;
                EXPECT_EQ(with[0][i].args, with[1][i].args) << i;
            }
            EXPECT_EQ(pixels[0], pixels[1]);
        }
}
