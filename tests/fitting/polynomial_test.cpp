#include "fitting/polynomial.h"

#include "fitting/fit_pairs.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

using Pairs = FitPairs;

struct Fit {
    long double coef[MaxPolyCoefficients + 1] = {};
    int16_t count = -1;
};

Fit fit(const Pairs& p) {
    Fit f;
    for (long double& c : f.coef) c = 99;   // every slot must be written
    newtonPolynomial(p.x, p.y, p.n, f.coef, f.count);
    return f;
}

void expectCoefficients(const Fit& f, std::initializer_list<long double> want) {
    ASSERT_EQ(f.count, static_cast<int>(want.size()));
    int k = 1;
    for (long double w : want) EXPECT_EQ(f.coef[k++], w) << "coefficient " << k - 1;
    for (; k <= MaxPolyCoefficients; ++k) EXPECT_EQ(f.coef[k], 0.0L) << "coefficient " << k;
}

TEST(NewtonPolynomial, StopsAtTheFirstConstantColumn) {
    Pairs up, down;
    for (int x = 1; x <= 5; ++x) {
        up.add(x, 2 * x * x + 1);      // 3, 9, 19, 33, 51
        down.add(x, -2 * x * x + 1);
    }
    expectCoefficients(fit(up), {1, 0, 2});
    // The negative constant column never stops the loop; the later columns are 0.
    expectCoefficients(fit(down), {1, 0, -2});
}

TEST(NewtonPolynomial, DegenerateInputs) {
    {
        SCOPED_TRACE("single pair");
        Pairs p;
        p.add(3, 7);
        expectCoefficients(fit(p), {7});
    }
    {
        SCOPED_TRACE("every ordinate 0: the zero polynomial");
        Pairs p;
        for (int x = 1; x <= 6; ++x) p.add(x, 0);
        expectCoefficients(fit(p), {0});
    }
    {
        SCOPED_TRACE("no pairs");
        Pairs p;
        expectCoefficients(fit(p), {0});
    }
}

// Evaluates c[0] + c[1] x + ... exactly enough for small integers.
long double horner(const long double* c, int degree, long double x) {
    long double y = 0;
    for (int k = degree; k >= 0; --k) y = y * x + c[k];
    return y;
}

TEST(NewtonPolynomial, ReproducesPolynomialsUpToDegreeSix) {
    const long double coefficients[7] = {1.5L, -2, 0.75L, 3, -0.5L, 0.25L, -0.125L};
    for (int degree = 0; degree <= 6; ++degree) {
        SCOPED_TRACE("degree " + std::to_string(degree));
        Pairs p;
        // Abscissas out of order and of both signs.
        const long double xs[] = {0.5L, -1.25L, 2, -2.5L, 1, 3.5L, -0.75L, 2.75L, -3, 1.5L};
        for (long double x : xs) p.add(x, horner(coefficients, degree, x));
        const Fit f = fit(p);
        EXPECT_EQ(f.count, degree + 1);
        for (int k = 1; k <= degree + 1; ++k)
            EXPECT_NEAR(static_cast<double>(f.coef[k]), static_cast<double>(coefficients[k - 1]), 1e-12) << "coefficient " << k;
        for (int i = 1; i <= p.n; ++i) {
            const long double v = polynomialValue(p.x[i], f.coef, f.count);
            EXPECT_LE(fabsl(v - p.y[i]), 1e-12L * (1 + fabsl(p.y[i]))) << "x=" << static_cast<double>(p.x[i]);
        }
    }
}

TEST(NewtonPolynomial, PassesThroughTheFirstPairsOnly) {
    // Not on any polynomial of low degree: the curve goes through the first
    // twenty pairs and reordering the pairs changes it.
    Pairs p, reversed;
    for (int i = 1; i <= 24; ++i) p.add(i * 0.25L, sinl(i * 0.9L) + 2);
    for (int i = p.n; i >= 1; --i) reversed.add(p.x[i], p.y[i]);
    const Fit f = fit(p), g = fit(reversed);
    EXPECT_EQ(f.count, MaxPolyCoefficients);
    for (int i = 1; i <= MaxPolyCoefficients; ++i)
        EXPECT_NEAR(static_cast<double>(polynomialValue(p.x[i], f.coef, f.count)), static_cast<double>(p.y[i]), 1e-6) << "pair " << i;
    EXPECT_GT(fabsl(polynomialValue(p.x[24], f.coef, f.count) - p.y[24]), 1e-3L);
    EXPECT_GT(fabsl(polynomialValue(p.x[22], f.coef, f.count) - polynomialValue(p.x[22], g.coef, g.count)), 1e-3L);
}

TEST(NewtonPolynomial, TakesAFullDataSet) {
    {
        SCOPED_TRACE("250 pairs on a cubic: stops after the fourth differences");
        Pairs p;
        const long double c[4] = {4, -1, 0.5L, 0.25L};
        for (int i = 1; i <= 250; ++i) p.add(i - 125, horner(c, 3, i - 125));
        const Fit f = fit(p);
        EXPECT_EQ(f.count, 4);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(f.coef[k], c[k - 1]);
    }
    {
        SCOPED_TRACE("250 pairs off any polynomial: all columns, through the first 20 pairs");
        Pairs p;
        for (int i = 1; i <= 250; ++i) p.add(i * 0.01L, cosl(i * 0.37L));
        const Fit f = fit(p);
        EXPECT_EQ(f.count, MaxPolyCoefficients);
        for (int i = 1; i <= MaxPolyCoefficients; ++i)
            EXPECT_NEAR(static_cast<double>(polynomialValue(p.x[i], f.coef, f.count)), static_cast<double>(p.y[i]), 1e-9) << "pair " << i;
    }
}

TEST(PolynomialHelpers, MultiplyClearAndEvaluate) {
    long double P[MaxPolyCoefficients + 1] = {};
    P[1] = 1;
    multiplyByFactor(P, 2);
    EXPECT_EQ(P[1], -2.0L);
    EXPECT_EQ(P[2], 1.0L);
    EXPECT_EQ(P[3], 0.0L);
    multiplyByFactor(P, -3);   // (z - 2)(z + 3) = z^2 + z - 6
    EXPECT_EQ(P[1], -6.0L);
    EXPECT_EQ(P[2], 1.0L);
    EXPECT_EQ(P[3], 1.0L);

    // The top coefficient is dropped: z^19 times z leaves nothing up there.
    long double top[MaxPolyCoefficients + 1] = {};
    top[MaxPolyCoefficients] = 1;
    multiplyByFactor(top, 0);
    for (int k = 1; k <= MaxPolyCoefficients; ++k) EXPECT_EQ(top[k], 0.0L) << k;

    clearCoefficients(P);
    for (int k = 1; k <= MaxPolyCoefficients; ++k) EXPECT_EQ(P[k], 0.0L);

    const long double c[MaxPolyCoefficients + 1] = {0, 5, 1, 1, 1};
    EXPECT_EQ(polynomialValue(0, c, 4), 5.0L);
    EXPECT_NEAR(static_cast<double>(polynomialValue(-2, c, 4)), 5 - 2 + 4 - 8, 1e-15);
    EXPECT_NEAR(static_cast<double>(polynomialValue(2, c, 4)), 5 + 2 + 4 + 8, 1e-15);
    EXPECT_EQ(polynomialValue(2, c, 1), 5.0L);
}

}  // namespace

// The bounds hold the computed value wherever they are given, stay tight
// where nothing cancels, and are refused where the value may not be finite.
TEST(PolynomialHelpers, ValueBoundsHoldTheComputedValue) {
    long double wide[MaxPolyCoefficients + 1] = {0, 3, -2, 0.5L, 1e-3L, -7, 0, 0, 0, 0, 0,
                                                 0, 0, 0, 0, 0, 0, 0, 0, 1e-20L, -2e-25L};
    const long double xs[] = {0, -0.0L, 1e-300L, -1e-3000L, 0.5L, -1.75L, 3, -40, 1e3L, -1e200L, 1e240L, 1e300L};
    for (long double x : xs) {
        long double lo = 0, hi = 0;
        const long double value = polynomialValue(x, wide, 20);
        const bool given = polynomialValueBounds(x, wide, 20, lo, hi);
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(given, std::isfinite(value));
        if (!given) continue;
        EXPECT_LE(lo, value);
        EXPECT_GE(hi, value);
        EXPECT_LE(hi - lo, fabsl(value) * 1e-9L + 1e-300L);
    }
    long double lo, hi;
    EXPECT_FALSE(polynomialValueBounds(NAN, wide, 20, lo, hi));
    wide[4] = HUGE_VALL;
    EXPECT_FALSE(polynomialValueBounds(2, wide, 20, lo, hi));
}

namespace {

// Ten pairs at x = 100.1 .. 101.0: the power form's terms reach 10^30 while
// the values stay near 5, so evaluated from its coefficients the curve
// misses its own pairs by up to 10^6. The Newton form about the nodes gives
// them back to rounding, and the power form still stands where it is sound.
TEST(PolynomialValue, NewtonFormKeepsTheCurveOnItsPairsFarFromZero) {
    Pairs p;
    const long double y[] = {4.51, 4.82, 4.97, 5.04, 5.07, 5.06, 4.99, 4.88, 4.71, 4.5};
    for (int i = 0; i < 10; ++i) p.add(roundl((100.1L + 0.1L * i) * 10) / 10, y[i]);
    Fit f;
    NewtonForm newton;
    newtonPolynomial(p.x, p.y, p.n, f.coef, f.count, &newton);
    ASSERT_GE(f.count, 9);
    long double powerMiss = 0;
    for (int i = 1; i <= p.n; ++i) {
        powerMiss = fmaxl(powerMiss, fabsl(polynomialValue(p.x[i], f.coef, f.count) - p.y[i]));
        EXPECT_NEAR(static_cast<double>(polynomialValue(p.x[i], f.coef, f.count, &newton)),
                    static_cast<double>(p.y[i]), 1e-12)
            << "pair " << i;
    }
    EXPECT_GT(powerMiss, 1e-3L) << "fixture no longer shows the power form's loss";

    // Near zero the power form loses nothing and its value stands bit for bit.
    Pairs q = pairsOf({{1, 3}, {2, 9}, {3, 19}, {4, 33}});
    Fit g;
    NewtonForm gn;
    newtonPolynomial(q.x, q.y, q.n, g.coef, g.count, &gn);
    for (long double x : {0.5L, 1.5L, 2.25L, 7.0L})
        EXPECT_EQ(polynomialValue(x, g.coef, g.count, &gn), polynomialValue(x, g.coef, g.count));
}

}  // namespace
