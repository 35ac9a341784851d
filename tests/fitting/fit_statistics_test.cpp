// Uncertainties and data-unit figures against certified and closed-form values.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "fit_pairs.h"
#include "fitting/fit_statistics.h"
#include "fitting/student_t.h"
#include "precision.h"

namespace {
using Real = long double;
const Real Undefined = NAN;


// A figure against its expected value, NaN meaning "undefined".
void expectFigure(const Figure& f, Real expected, Real relTol, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_FALSE(f.defined) << what << " = " << static_cast<double>(f.value);
        return;
    }
    ASSERT_TRUE(f.defined) << what;
    // Relative, and absolute below 1 (the exact zeros).
    EXPECT_TRUE(closeTo(f.value, expected, Precision{relTol, relTol})) << what;
}

// NIST StRD "Norris": 36 pairs of straight-line calibration data, with certified
// regression results.
FitPairs certifiedLine() {
    const Real xy[36][2] = {
        {0.2L, 0.1L},       {337.4L, 338.8L}, {118.2L, 118.1L}, {884.6L, 888.0L}, {10.1L, 9.2L},
        {226.5L, 228.1L},   {666.3L, 668.5L}, {996.3L, 998.5L}, {448.6L, 449.1L}, {777.0L, 778.9L},
        {558.2L, 559.2L},   {0.4L, 0.3L},     {0.6L, 0.1L},     {775.5L, 778.1L}, {666.9L, 668.8L},
        {338.0L, 339.3L},   {447.5L, 448.9L}, {11.6L, 10.8L},   {556.0L, 557.7L}, {228.1L, 228.3L},
        {995.8L, 998.0L},   {887.6L, 888.8L}, {120.2L, 119.6L}, {0.3L, 0.3L},     {0.3L, 0.6L},
        {556.8L, 557.6L},   {339.1L, 339.3L}, {887.2L, 888.0L}, {999.0L, 998.5L}, {779.0L, 778.9L},
        {11.1L, 10.2L},     {118.3L, 117.6L}, {229.2L, 228.9L}, {669.1L, 668.4L}, {448.9L, 449.2L},
        {0.5L, 0.2L},
    };
    FitPairs p;
    for (const auto& pair : xy) p.add(pair[0], pair[1]);
    return p;
}

TEST(FitStatistics, CertifiedStraightLine) {
    const FitPairs p = certifiedLine();
    const FitStatistics s = fitStatistics('1', p.x, p.y, p.n);
    ASSERT_TRUE(s.fitted);
    // The certified values carry 15 digits; they are met to 14.
    const Real tol = 1e-14L;
    EXPECT_LE(fabsl(s.model.a - -0.262323073774029L), tol);
    EXPECT_LE(fabsl(s.model.b - 1.00211681802045L), tol);
    expectFigure(s.coefficients[0].standardError, 0.232818234301152L, tol, "sd of the intercept");
    expectFigure(s.coefficients[1].standardError, 0.429796848199937e-3L, tol * 0.429796848199937e-3L,
                 "sd of the slope");
    expectFigure(s.data.rootMeanSquareError, 0.884796396144373L, tol, "residual sd");
    expectFigure(s.data.sumOfSquares, 26.6173985294224L, tol, "residual sum of squares");
    expectFigure(s.data.rSquared, 0.999993745883712L, tol, "R-squared");
    EXPECT_EQ(s.data.degreesOfFreedom, 34);
    // AICc with K = p + 1 = 3 and the Gaussian log-likelihood, as statistics
    // environments report a least-squares line: n ln(2π SSres/n) + n + 2K
    // + 2K(K + 1)/(n - K - 1), evaluated to 40 digits from the certified
    // SSres (AIC 97.2932355591804592520).
    expectFigure(s.data.aicc, 98.0432355591804592520L, 1e-12L, "AICc");
    EXPECT_FALSE(s.data.exactFit);
    // The interval is the estimate plus or minus t(0.975, 34) standard errors.
    const Real t = studentTQuantile(0.975L, 34);
    expectFigure(s.coefficients[1].upper, 1.00211681802045L + t * 0.429796848199937e-3L, tol, "upper bound");
}

struct Expected {
    Real se, lower, upper;
};
struct Case {
    const char* name;
    char key;
    FitPairs pairs;
    Expected coef[3];
    Real ssres, r2, rmse, aicc;
    int dof;
};

TEST(FitStatistics, ClosedFormCases) {
    const Real ln2 = 0.693147180559945309417232121458176568L;
    const Real t1 = strtold("12.70620473617470464602168", nullptr);   // t(0.975, 1)
    const Real t2 = strtold("4.302652729749463852320944", nullptr);   // t(0.975, 2)
    // Exponential on (-1, 1), (0, 2), (1, 8): ln y = (0, L, 3L) with L = ln 2,
    // so a = 4L/3, b = 3L/2, the transformed residuals (1, -2, 1)·L/6,
    // se(a) = L/sqrt(18) and se(b) = L/sqrt(12).
    const Real a = 4 * ln2 / 3, b = 1.5L * ln2, sa = ln2 / sqrtl(18), sb = ln2 / sqrtl(12);
    const Real A = expl(a);
    const Real r1 = 1 - A * expl(-b), r2 = 2 - A, r3 = 8 - A * expl(b);
    const Real expSS = r1 * r1 + r2 * r2 + r3 * r3;
    const Real r2OfExp = 1 - expSS / (86.0L / 3);   // SStot of 1, 2, 8: 69 - 121/3
    const Case cases[] = {
        // Exact residuals of zero: no spread in the coefficients, no AICc.
        {"perfect line", '1', pairsOf({{1, 5}, {2, 8}, {3, 11}, {4, 14}, {5, 17}}),
         {{0, 2, 2}, {0, 3, 3}}, 0, 1, 0, Undefined, 3},
        // As many pairs as coefficients: nothing left to estimate spread from.
        {"two points", '1', pairsOf({{1, 2}, {2, 3}}),
         {{Undefined, Undefined, Undefined}, {Undefined, Undefined, Undefined}}, 0, 1, Undefined, Undefined, 0},
        {"exponential", '3', pairsOf({{-1, 1}, {0, 2}, {1, 8}}),
         {{A * sa, expl(a - t1 * sa), expl(a + t1 * sa)}, {sb, b - t1 * sb, b + t1 * sb}},
         expSS, r2OfExp, sqrtl(expSS), Undefined, 1},
        // The same line through ln y, with both coefficients exponentiated.
        {"modified power", 'B', pairsOf({{-1, 1}, {0, 2}, {1, 8}}),
         {{A * sa, expl(a - t1 * sa), expl(a + t1 * sa)}, {expl(b) * sb, expl(b - t1 * sb), expl(b + t1 * sb)}},
         expSS, r2OfExp, sqrtl(expSS), Undefined, 1},
        // B is set to 1, not fitted: it has no uncertainty.
        {"root", 'F', pairsOf({{1, 2}, {2, 1.5L}, {4, 1.2L}}),
         {{-1, -1, -1}, {Undefined, Undefined, Undefined}}, -1, -1, -1, -1, 1},
        // A parabola about x = 10 plus d·(-1, 2, 0, -2, 1), d = 1/2, a residual
        // no parabola can take up: SSres = 10 d², and (X'X)^-1 in closed form.
        {"parabola", '5', pairsOf({{8, 8.5L}, {9, 3}, {10, 1}, {11, 5}, {12, 17.5L}}),
         {{29.5L, 281 - t2 * 29.5L, 281 + t2 * 29.5L},
          {sqrtl(2007.0L / 56), -58 - t2 * sqrtl(2007.0L / 56), -58 + t2 * sqrtl(2007.0L / 56)},
          {sqrtl(5.0L / 56), 3 - t2 * sqrtl(5.0L / 56), 3 + t2 * sqrtl(5.0L / 56)}},
         2.5L, 332.0L / 337, sqrtl(1.25L), Undefined, 2},   // n - K - 1 = 0: no AICc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FitStatistics s = fitStatistics(c.key, c.pairs.x, c.pairs.y, c.pairs.n);
        ASSERT_TRUE(s.fitted);
        const Real tol = 1e-16L;
        for (int i = 0; i < s.coefficientCount; ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            // -1 marks a figure this case does not pin down.
            if (c.coef[i].se != -1) expectFigure(s.coefficients[i].standardError, c.coef[i].se, tol, name + " se");
            if (c.coef[i].lower != -1) expectFigure(s.coefficients[i].lower, c.coef[i].lower, 4 * tol, name + " lower");
            if (c.coef[i].upper != -1) expectFigure(s.coefficients[i].upper, c.coef[i].upper, 4 * tol, name + " upper");
        }
        if (c.ssres != -1) expectFigure(s.data.sumOfSquares, c.ssres, tol, "SSres");
        if (c.r2 != -1) expectFigure(s.data.rSquared, c.r2, tol, "R-squared");
        if (c.rmse != -1) expectFigure(s.data.rootMeanSquareError, c.rmse, tol, "RMSE");
        if (c.aicc != -1) expectFigure(s.data.aicc, c.aicc, tol, "AICc");
        EXPECT_EQ(s.data.degreesOfFreedom, c.dof);
        EXPECT_EQ(s.tQuantile.defined, c.dof > 0);
    }
}

TEST(FitStatistics, PolynomialDegreeAndDegreesOfFreedom) {
    // Three pairs on no line: the polynomial through all three, degree 2, none left.
    FitPairs p = pairsOf({{1, 1}, {2, 4}, {3, 10}});
    FitStatistics s = fitStatistics('6', p.x, p.y, p.n);
    ASSERT_TRUE(s.fitted);
    EXPECT_EQ(s.polynomialDegree, 2);
    EXPECT_EQ(s.coefficientCount, 0);
    EXPECT_EQ(s.data.parameters, 3);
    EXPECT_EQ(s.data.degreesOfFreedom, 0);
    EXPECT_FALSE(s.data.rootMeanSquareError.defined);
    EXPECT_FALSE(s.data.aicc.defined);
    expectFigure(s.data.rSquared, 1, 1e-15L, "R-squared");
    // On y = 2x² + 1 the polynomial stops at degree 2 and leaves two pairs over.
    p = pairsOf({{1, 3}, {2, 9}, {3, 19}, {4, 33}, {5, 51}});
    s = fitStatistics('6', p.x, p.y, p.n);
    EXPECT_EQ(s.polynomialDegree, 2);
    EXPECT_EQ(s.data.degreesOfFreedom, 2);
    expectFigure(s.data.rootMeanSquareError, 0, 1e-15L, "RMSE");
}

// The power form at the pairs keeps about 9 digits; every figure built on
// the curve must keep 2 digits short of the 13 the data allow.
TEST(FitStatistics, QuadraticModelsKeepTheDataDigitsFarFromZero) {
    const FitPairs p = narrowWindowPairs();
    const struct {
        char key;
        Real sumOfSquares, maximumError;
    } cases[] = {
        {'5', NarrowWindowSSres5, NarrowWindowMaxError5},
        {'E', NarrowWindowSSresE, NarrowWindowMaxErrorE},
    };
    const Real allowed = 1e-11L;   // 2 digits short of the 13 the data allow
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const FitStatistics s = fitStatistics(c.key, p.x, p.y, p.n);
        ASSERT_TRUE(s.fitted);
        ASSERT_TRUE(s.model.centred.formed) << "fixture no longer reaches the fit about the centre";
        expectFigure(s.data.sumOfSquares, c.sumOfSquares, allowed, "SSres");
        expectFigure(s.data.rootMeanSquareError, sqrtl(c.sumOfSquares / 7), allowed, "RMSE");
        const FitErrors e = fitErrors(p.x, p.y, p.n, s.model);
        EXPECT_TRUE(closeTo(maximumError(e), c.maximumError, {allowed, 0}));
        Real se = 0;
        ASSERT_TRUE(standardError(e, se));
        EXPECT_TRUE(closeTo(se, sqrtl(c.sumOfSquares / 8), {allowed, 0}));
        // The same coefficients in power form lose digits here: the fixture
        // shows the loss the centred form takes back.
        FittedModel power = s.model;
        power.centred = CentredQuadratic{};
        const FitErrors pe = fitErrors(p.x, p.y, p.n, power);
        EXPECT_FALSE(closeTo(pe.sumOfSquares, c.sumOfSquares, {1e-11L, 0})) << "power form no longer cancels";
    }
}

TEST(FitStatistics, UndefinedWhereTheDataLeaveNoNumber) {
    // A reciprocal line whose curve has its pole on a data abscissa: 1/(A + Bx)
    // cannot be computed there, so no figure in the data's units exists.
    FitPairs pole = pairsOf({{-1, -1}, {1, 1}, {0, 1e4000L}});
    FitStatistics s = fitStatistics('G', pole.x, pole.y, pole.n);
    ASSERT_TRUE(s.fitted);
    EXPECT_FALSE(s.data.sumOfSquares.defined);
    EXPECT_FALSE(s.data.rSquared.defined);
    EXPECT_FALSE(s.data.aicc.defined);
    // Every ordinate equal: no total spread, so no R-squared.
    FitPairs flat = pairsOf({{1, 4}, {2, 4}, {3, 4}, {4, 4}});
    s = fitStatistics('1', flat.x, flat.y, flat.n);
    EXPECT_FALSE(s.data.rSquared.defined);
    expectFigure(s.data.sumOfSquares, 0, 0, "SSres");
    // An intercept beyond the extended range: A = e^a overflows, so A has no
    // standard error or interval, while B keeps its own.
    FitPairs huge = pairsOf({{1, 1e4930L}, {2, 1e4920L}, {3, 1e4900L}});
    s = fitStatistics('3', huge.x, huge.y, huge.n);
    ASSERT_TRUE(s.fitted);
    EXPECT_FALSE(s.coefficients[0].standardError.defined);
    EXPECT_FALSE(s.coefficients[0].upper.defined);
    EXPECT_TRUE(s.coefficients[1].standardError.defined);
    // All abscissas equal: the kernel writes nothing, nothing is fitted.
    FitPairs same = pairsOf({{5, 1}, {5, 2}, {5, 3}});
    EXPECT_FALSE(fitStatistics('1', same.x, same.y, same.n).fitted);
}

}  // namespace
