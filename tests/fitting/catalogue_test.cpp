/*
 * Tests the table of sixteen curve models and the functions that work from it. Sample points are
 * put into one-based pair arrays, fitted by key, and the resulting A, B, C and r are compared with
 * known coefficients or with a curve written out again here from its equation. Coefficients also
 * go through modelSlots, which turns a model into slot constants and poles for one of two general
 * curve families, and the family value must agree with the model's own formula. The remaining
 * tests cover data requirements, refused x values, derivatives and the ranking's residual sums.
 * Tolerances come from rounding bounds, so a failure points to a wrong formula rather than to
 * noise.
 */
#include "fitting/catalogue.h"

#include "fitting/data_comparison.h"
#include "fitting/fit_pairs.h"
#include "precision.h"

#include <gtest/gtest.h>
#include <cstring>

#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Pairs = FitPairs;
// Pi locates a singular point of a family 1 term, and E1 gives the expected results wherever a
// coefficient or a pole is an exponential.
constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr long double E1 = 2.71828182845904523536028747135266250L;

// The rows stand in table order, and each text is compared verbatim, leading and trailing blanks
// included. The wording for one model differs between menu, graph and ranking, so no text can be
// derived from another. Only '6' has a null ranking name, which is how a row shows that it isn't
// ranked.
TEST(ModelCatalogue, HoldsEveryTextOfEveryModel) {
    struct Texts { char key; const char *menu, *equation, *title, *graphEquation, *ranking; };
    const Texts want[16] = {
        {'1', "(1) LINEAR FIT ", "    Y=A+B*X", "Linear Fit", "Y=A+B*X", "Linear Fit"},
        {'2', "(2) POWER FIT ", "    Y=A*X^B", "Power Fit", "Y=A*X^B", "Power Fit"},
        {'3', "(3) EXPONENTIAL FIT", "    Y=A*e^(B*X)", "Exponential Fit", "Y=A*e^(B*X)", "Exponential Fit"},
        {'4', "(4) LOGARITHM FIT", "    Y=A+B*LN(X)", "Logarithm Fit", "Y=A+B*LN(X)", "Logarithm Fit"},
        {'5', "(5) QUADRATIC FIT", "    Y=A+B*X+C*X^2", "Quadratic Fit", "Y=A+B*X+C*X^2", "Quadratic Fit"},
        {'6', "(6) POLYNOMIAL FIT", "    Y=A+B*X+C*X^2...", "Polynomial Fit", "Y=A+B*X^1+C*X^2+D*X^3+E*X^4...", nullptr},
        {'7', "(7) HYPERBOLIC FIT", "    Y=A+B/X", "Hyperbolic Fit", "Y=A+B/X", "Hyperbolic Fit"},
        {'8', "(8) MODIFIED GEOMETRIC FIT", "    Y=A*X^(B/X)", "Modified Geometric", "Y=A*X^(B/X)", "Modified Geometric Fit"},
        {'9', "(9) MODIFED EXPONENTIAL FIT", "    Y=A*e^(B/X)", "Modified Exponential", "Y=A*e^(B/X)", "Modified Exponential Fit"},
        {'A', "(A) RECIPROCAL LOGARITHM FIT", "    Y=1/(A+B*LN(X))", "Reciprocal Logarithm", "Y=1/(A+B*LN(X))", "Reciprocal Logarithm Fit"},
        {'B', "(B) MODIFIED POWER FIT", "    Y=A*B^X", "Modified Power Fit", "Y=A*B^X", "Modified Power Fit"},
        {'C', "(C) SUPER GEOMETRIC FIT", "    Y=A*X^(B*X)", "Super Geometric", "Y=A*X^(B*X)", "Super Geometric Fit"},
        {'D', "(D) RECIPROCAL HYPERBOLA", "    Y=X/(A+B*X)", "Reciprocal Hyperbola", "Y=X/(A+B*X)", "Reciprocal Hyperbolic Fit"},
        {'E', "(E) RECIPROCAL QUADRATIC", "    Y=1/(A+B*X+C*X^2)", "Reciprocal Quadratic", "Y=1/(A+B*X+C*X^2)", "Reciprocal Quadratic Fit"},
        {'F', "(F) ROOT", "    Y=A^(1/X)", "Root Fit", "Y=A^(B/X)", "Root Fit"},
        {'G', "(G) RECIPROCAL LINE", "    Y=1/(A+B*X)", "Reciprocal Line", "Y=1/(A+B*X)", "Reciprocal Linear Fit"},
    };
    // Building a std::string from a null pointer is undefined, so texts are compared only when
    // both exist. Otherwise the pointers decide: two nulls match, and a null against a text does
    // not.
    auto same = [](const char* a, const char* b) { return a && b ? std::string(a) == b : a == b; };
    for (int i = 0; i < 16; ++i) {
        const ModelDef& m = ModelCatalogue[i];
        SCOPED_TRACE(std::string(1, want[i].key));
        EXPECT_EQ(m.key, want[i].key);
        // Comparing addresses demands the table row itself, not an equal copy of it.
        EXPECT_EQ(findModel(want[i].key), &m);
        EXPECT_TRUE(same(m.menuLabel, want[i].menu)) << m.menuLabel;
        EXPECT_TRUE(same(m.menuEquation, want[i].equation)) << m.menuEquation;
        EXPECT_TRUE(same(m.graphTitle, want[i].title)) << m.graphTitle;
        EXPECT_TRUE(same(m.graphEquation, want[i].graphEquation)) << m.graphEquation;
        EXPECT_TRUE(same(m.rankingName, want[i].ranking));
    }
    // '0' and 'H' lie just outside the two key ranges, 'a' and 'g' show that lower case isn't
    // folded to upper case, and the terminating null must not match either.
    for (char key : {'0', 'H', 'I', 'a', 'g', ' ', '\0'}) EXPECT_EQ(findModel(key), nullptr) << key;
}

// Each model is tried on data just inside and just outside what its transform can take: ln x and
// ln y need positive values, 1/x and 1/y nonzero ones. So '9' accepts x = -1 but not y = 0, while
// 'A' accepts y = -1 but not y = 0. The quadratic also needs a third pair, and the polynomial
// refuses the repeated x in 1, 2, 1.
TEST(ModelCatalogue, RequirementsFollowTheData) {
    struct Case { char key; std::vector<std::pair<long double, long double>> data; bool ok; } cases[] = {
        {'1', {{-1, -1}, {0, 0}}, true},
        {'2', {{1, 1}, {2, 0}}, false},
        {'2', {{0, 1}, {2, 3}}, false},
        {'2', {{1, 1}, {2, 3}}, true},
        {'3', {{-1, 1}, {0, 2}}, true},
        {'3', {{-1, 1}, {0, -2}}, false},
        {'4', {{0.5L, -1}, {2, -2}}, true},
        {'4', {{-0.5L, 1}, {2, 2}}, false},
        {'5', {{1, 1}, {2, 2}}, false},
        {'5', {{1, 1}, {2, 2}, {3, 0}}, true},
        {'6', {{1, 1}, {2, 2}, {1, 3}}, false},
        {'6', {{1, 1}, {2, 2}, {3, 3}}, true},
        {'7', {{-1, 0}, {2, 0}}, true},
        {'7', {{0, 1}, {2, 1}}, false},
        {'9', {{-1, 1}, {2, 1}}, true},
        {'9', {{-1, 0}, {2, 1}}, false},
        {'A', {{1, -1}, {2, 1}}, true},
        {'A', {{1, 0}, {2, 1}}, false},
        {'D', {{-1, -1}, {2, 1}}, true},
        {'D', {{-1, -1}, {0, 1}}, false},
        {'E', {{0, -1}, {2, 1}}, true},
        {'E', {{0, 0}, {2, 1}}, false},
        {'F', {{-1, 2}, {2, 1}}, true},
        {'F', {{0, 2}, {2, 1}}, false},
    };
    for (const Case& c : cases) {
        Pairs p;
        for (auto [x, y] : c.data) p.add(x, y);
        // The pointer difference is the position in the table, which tells apart the several cases
        // sharing one key.
        EXPECT_EQ(meetsRequirement(*findModel(c.key), p.x, p.y, p.n), c.ok) << c.key << " case " << (&c - cases);
    }
}

// The fitted curve of each model, written from its equation.
long double curve(char key, long double A, long double B, long double C, long double x) {
    switch (key) {
        case '1': return A + B * x;
        case '2': return A * powl(x, B);
        case '3': return A * expl(B * x);
        case '4': return A + B * logl(x);
        case '5': return A + B * x + C * x * x;
        case '7': return A + B / x;
        case '8': return A * powl(x, B / x);
        case '9': return A * expl(B / x);
        case 'A': return 1 / (A + B * logl(x));
        case 'B': return A * powl(B, x);
        case 'C': return A * powl(x, B * x);
        case 'D': return x / (A + B * x);
        case 'E': return 1 / (A + B * x + C * x * x);
        // B has no part in this curve, which is why the 'F' rows of the round trips carry B = 1,
        // the value the fit stores.
        case 'F': return powl(A, 1 / x);
        case 'G': return 1 / (A + B * x);
    }
    // A key without a case, '6' among them, yields NaN instead of a number that could pass for a
    // curve value.
    return NAN;
}

// How far the curve at x may move when its coefficients (and the logarithms
// and exponentials inside it) each carry k roundings: a sum by its
// cancellation, an exponential by its argument.
Precision curveBound(char key, long double A, long double B, long double C, long double x, long double k) {
    switch (key) {
        // The reciprocal models use the bound of their denominator, because taking a reciprocal
        // passes a small relative error on unchanged. What matters is how far the terms cancel:
        // for 'G' with A = 2, B = 0.25 at x = -3 the sum is 2 - 0.75 = 1.25.
        case '1': case 'D': case 'G': return ofSum({A, B * x}, k);
        case '5': case 'E': return ofSum({A, B * x, C * x * x}, k);
        case '4': case 'A': return ofSum({A, B * logl(x)}, k);
        case '7': return ofSum({A, B / x}, k);
        // A power is exp(B ln x), so an absolute error in the argument becomes a relative error of
        // the value. The models below are rewritten as exponentials for the same reason, 'F' as
        // exp(ln A / x).
        case '2': return throughExp(B * logl(x), k);
        case '3': return throughExp(B * x, k);
        case '8': return throughExp(B / x * logl(x), k);
        case '9': return throughExp(B / x, k);
        case 'B': return throughExp(x * logl(B), k);
        case 'C': return throughExp(B * x * logl(x), k);
        case 'F': return throughExp(logl(A) / x, k);
    }
    return {};
}

// positiveX selects the abscissas for models that take ln x. C stays zero for models without a
// third coefficient.
struct RoundTrip { char key; long double A, B, C; bool positiveX; };

// Several coefficient sets per model, of both signs where the data allow.
const RoundTrip RoundTrips[] = {
    {'1', 2, 3, 0, false},        {'1', -1.25L, 0.5L, 0, false},   {'1', 7, -4, 0, false},
    {'2', 5, 2, 0, true},         {'2', 0.75L, -1.5L, 0, true},    {'2', 3, 0.5L, 0, true},
    {'3', 4, -0.5L, 0, false},    {'3', 0.25L, 1.25L, 0, false},
    {'4', 1.5L, 2, 0, true},      {'4', -3, -0.75L, 0, true},
    {'5', 1, -2, 0.5L, false},    {'5', -4, 3, -1.25L, false},     {'5', 0.5L, 0.25L, 2, false},
    {'7', 2, 2.5L, 0, false},     {'7', -1, -0.75L, 0, false},
    {'8', 2, 1.5L, 0, true},      {'8', 0.5L, -2, 0, true},
    {'9', 3, 0.75L, 0, false},    {'9', 1.5L, -1.25L, 0, false},
    {'A', 2, 0.5L, 0, true},      {'A', -3, -0.25L, 0, true},
    {'B', 2, 1.5L, 0, false},     {'B', 0.5L, 0.75L, 0, false},
    {'C', 1.5L, 0.25L, 0, true},  {'C', 4, -0.5L, 0, true},
    {'D', 2, 0.5L, 0, false},     {'D', -1.5L, 2, 0, false},
    {'E', 2, 0.5L, 0.25L, false}, {'E', -3, 0.25L, -0.5L, false},
    {'F', 2, 1, 0, false},        {'F', 0.3L, 1, 0, false},
    {'G', 2, 0.25L, 0, false},    {'G', -1, -0.125L, 0, false},
};

// Each curve is sampled, fitted and compared with the coefficients it was drawn from. The samples
// lie on the curve up to rounding, so any larger difference comes from the transform, the solution
// or the transform back.
TEST(FitModel, RecoversCoefficientsOfItsOwnCurve) {
    // Zero is absent because several models divide by x. A new coefficient set must also keep its
    // pole off these points: 'D' with A = -1.5, B = 2 has one at 0.75, which lies between 0.5 and
    // 1.
    const long double anyX[] = {-3, -1.5L, -0.5L, 0.5L, 1, 2.5L, 4};
    const long double positiveX[] = {0.5L, 1, 1.5L, 2, 3, 4, 6};
    const long double k = 32;   // roundings each coefficient may carry
    const Precision tol = roundings(k);
    for (const RoundTrip& t : RoundTrips) {
        SCOPED_TRACE(std::string(1, t.key) + " A=" + std::to_string(static_cast<double>(t.A)) + " B=" + std::to_string(static_cast<double>(t.B)));
        Pairs p;
        for (long double x : t.positiveX ? positiveX : anyX) p.add(x, curve(t.key, t.A, t.B, t.C, x));
        // A set of coefficients whose samples break the model's own requirement would make the fit
        // meaningless, so the test stops here.
        ASSERT_TRUE(meetsRequirement(*findModel(t.key), p.x, p.y, p.n));
        // C starts at zero so that the check below can tell whether a two-coefficient model wrote
        // to it.
        long double A = 0, B = 0, C = 0, r = 0;
        fitModel(t.key, p.x, p.y, p.n, A, B, C, r);
        EXPECT_TRUE(closeTo(A, t.A, tol));
        EXPECT_TRUE(closeTo(B, t.B, tol));
        if (t.key == '5' || t.key == 'E') {
            EXPECT_TRUE(closeTo(C, t.C, tol));
        } else {
            EXPECT_EQ(C, 0.0L) << "C written by a line model";
        }
        // The correlation is expected to be +1 for falling curves too, such as 7 - 4x, so r
        // carries no sign.
        EXPECT_TRUE(closeTo(r, 1, tol));

        // The family member given by the slots is the same curve.
        const CurveSlots s = modelSlots(t.key, A, B, C);
        for (int i = 1; i <= p.n; ++i) {
            const long double x = p.x[i];
            // Family 2 takes ln x for every member, even for 'B' and 'F', whose own formulas are
            // defined at the negative abscissas sampled here.
            if (s.family == 2 && x <= 0) continue;
            const long double v = s.family == 1 ? familyValue1(s.k, x) : familyValue2(s.k, x);
            EXPECT_TRUE(closeTo(v, p.y[i], curveBound(t.key, t.A, t.B, t.C, x, k)))
                << "x=" << static_cast<double>(x) << " family " << s.family;
        }
    }
}

// Small integers leave no rounding to allow for, hence the exact comparisons. The means are 3 and
// 11, the slope is 30/10 = 3 and the intercept is 11 - 3·3 = 2.
TEST(FitModel, ExactLineComesBackExactly) {
    Pairs p;
    for (int x = 1; x <= 5; ++x) p.add(x, 2 + 3 * x);
    // 42 is a marker: a line fit must leave the caller's C as it was, so a caller that reads C has
    // to set it first.
    long double A = 0, B = 0, C = 42, r = 0;
    fitModel('1', p.x, p.y, p.n, A, B, C, r);
    EXPECT_EQ(A, 2.0L);
    EXPECT_EQ(B, 3.0L);
    EXPECT_EQ(r, 1.0L);
    EXPECT_EQ(C, 42.0L);
    const CurveSlots s = modelSlots('1', A, B, C);
    EXPECT_EQ(s.family, 1);
    EXPECT_EQ(s.pole1, NoPole);
    EXPECT_EQ(s.pole2, NoPole);
}

// The data follow 3·2^(1/x), so ln y = ln 3 + ln 2 · (1/x). The slope gives A = 2, while the
// intercept ln 3 is dropped and B becomes 1. The correlation is still 1 because it judges the
// straight line in transformed coordinates, not the curve drawn: at x = 1 the curve gives 2 where
// the data hold 6.
TEST(FitModel, RootKeepsOnlyTheSlope) {
    Pairs p;
    for (long double x : {0.5L, 1.0L, 2.0L, 4.0L}) p.add(x, 3 * powl(2, 1 / x));
    long double A = 0, B = 0, C = 0, r = 0;
    fitModel('F', p.x, p.y, p.n, A, B, C, r);
    EXPECT_TRUE(closeTo(A, 2, roundings(16)));
    EXPECT_EQ(B, 1.0L);
    EXPECT_TRUE(closeTo(r, 1, roundings(16)));
    const CurveSlots s = modelSlots('F', A, B, C);
    EXPECT_TRUE(closeTo(familyValue2(s.k, 1), 2, roundings(16))) << "drawn curve is 2^(1/x), missing the data";
}

// With every x equal to 5 no slope exists, and the solution step leaves its outputs alone. The
// transform back still runs on whatever the caller passed in: for 'B', A = 1 and B = 2 turn into e
// and e², and for 'F', A turns into e and B is set to 1. Changed coefficients are therefore no
// sign that a fit succeeded.
TEST(FitModel, EqualAbscissasKeepCoefficientsButStillBackTransform) {
    Pairs p;
    for (long double y : {1.0L, 2.0L, 4.0L}) p.add(5, y);
    {
        long double A = 1, B = 2, C = 3, r = 0.5L;
        fitModel('1', p.x, p.y, p.n, A, B, C, r);
        EXPECT_EQ(A, 1.0L); EXPECT_EQ(B, 2.0L); EXPECT_EQ(C, 3.0L); EXPECT_EQ(r, 0.5L);
    }
    {
        long double A = 1, B = 2, C = 3, r = 0.5L;
        fitModel('B', p.x, p.y, p.n, A, B, C, r);
        EXPECT_TRUE(closeTo(A, E1, throughExp(1)));
        EXPECT_TRUE(closeTo(B, E1 * E1, throughExp(2)));
        EXPECT_EQ(r, 0.5L);
    }
    {
        long double A = 1, B = 2, C = 3, r = 0.5L;
        fitModel('F', p.x, p.y, p.n, A, B, C, r);
        EXPECT_TRUE(closeTo(A, E1, throughExp(1)));
        EXPECT_EQ(B, 1.0L);
    }
}

// The overload on prepared pairs must be interchangeable with the one on raw arrays, to the last
// bit. The data are positive with five distinct abscissas, so each of the fifteen models tried can
// be fitted.
TEST(FitModel, PreparedPairsGiveTheSameBitsAsTheDataArrays) {
    FitPairs p = pairsOf({{0.5L, 2.25L}, {1.5L, 3.1L}, {2.75L, 4.9L}, {4.0L, 7.3L}, {6.5L, 8.05L}});
    PreparedPairs prepared;
    preparePairs(prepared, p.x, p.y, p.n);
    for (const ModelDef& m : ModelCatalogue) {
        if (m.key == '6') continue;
        SCOPED_TRACE(m.key);
        long double a1 = 0, b1 = 0, c1 = 0, r1 = 0, a2 = 0, b2 = 0, c2 = 0, r2 = 0;
        fitModel(m.key, p.x, p.y, p.n, a1, b1, c1, r1);
        fitModel(m.key, prepared, a2, b2, c2, r2);
        // An x87 extended value occupies ten bytes, and the rest of a long double's storage is
        // padding with no defined content, so only ten are compared. Unlike ==, this also tells +0
        // from -0 and accepts identical NaNs.
        EXPECT_EQ(std::memcmp(&a1, &a2, 10), 0);
        EXPECT_EQ(std::memcmp(&b1, &b2, 10), 0);
        EXPECT_EQ(std::memcmp(&c1, &c2, 10), 0);
        EXPECT_EQ(std::memcmp(&r1, &r2, 10), 0);
    }
}

// A pole is where a denominator vanishes. For 'A' with A = 2, B = -1 that is ln x = 2, so x = e²;
// for 'D' with A = 2, B = 4 it is -2/4 = -0.5, and 'D' reports 0 as its second break even when B =
// 0. For 'E' the order matters: pole1 is the root taken with the plus sign, so -6 + x + x² gives
// (-1 + 5)/2 = 2 first and (-1 - 5)/2 = -3 second.
TEST(ModelSlots, PolesFollowTheRules) {
    struct Case { char key; long double A, B, C, pole1, pole2; } cases[] = {
        {'1', 2, 3, 0, NoPole, NoPole},
        {'2', 2, 3, 0, NoPole, NoPole},
        {'7', 2, 3, 0, 0, NoPole},
        {'9', 2, 3, 0, 0, NoPole},
        {'A', 2, -1, 0, E1 * E1, NoPole},
        {'A', 2, 0, 0, NoPole, NoPole},
        {'D', 2, 4, 0, -0.5L, 0},
        {'D', 2, 0, 0, NoPole, 0},
        {'G', 2, -4, 0, 0.5L, NoPole},
        {'G', 2, 0, 0, NoPole, NoPole},
        {'E', 1, 0, -1, -1, 1},                 // 1 - x^2
        {'E', -6, 1, 1, 2, -3},                 // (x - 2)(x + 3)
        {'E', 1, 0, 1, NoPole, NoPole},         // no real root
        {'E', 4, 2, 0, -2, NoPole},             // C = 0: the line's own root
        {'E', 4, 0, 0, NoPole, NoPole},         // constant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + " case " + std::to_string(&c - cases));
        const CurveSlots s = modelSlots(c.key, c.A, c.B, c.C);
        // The reciprocal logarithm's pole is an exponential; the others come
        // from correctly rounded arithmetic.
        const bool exponential = c.key == 'A' && c.B != 0;
        EXPECT_TRUE(closeTo(s.pole1, c.pole1, exponential ? throughExp(c.A / c.B) : Precision{}));
        // The second pole is compared for family 1 only, so NoPole in the last column of a family
        // 2 row such as '2' asserts nothing.
        if (s.family == 1) { EXPECT_EQ(s.pole2, c.pole2); }
    }
}

// The poles are found from fitted coefficients here, not from given ones. The samples satisfy 1/y
// = 1 - x², so the fit should give A = 1, B = 0, C = -1 up to rounding. They keep clear of x = 1,
// where y would be infinite.
TEST(ModelSlots, ReciprocalQuadraticFromDataFindsItsPoles) {
    Pairs p;
    for (long double x : {0.0L, 0.5L, 2.0L, 3.0L}) p.add(x, 1 / (1 - x * x));
    long double A = 0, B = 0, C = 0, r = 0;
    fitModel('E', p.x, p.y, p.n, A, B, C, r);
    const CurveSlots s = modelSlots('E', A, B, C);
    EXPECT_NEAR(static_cast<double>(s.pole1), -1, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.pole2), 1, 1e-15);
}

TEST(ModelSlots, ResultsBeyondTheRangeStayDefined) {
    // ln y = 11400 - 100 x: the intercept's exponential overflows.
    Pairs p;
    // The ordinates run from e^11300 down to e^11100 and still fit an extended long double, whose
    // largest value is near e^11356. Only the intercept e^11400 exceeds it, so A overflows while
    // the slope stays usable.
    for (int x = 1; x <= 3; ++x) p.add(x, expl(11400.0L - 100 * x));
    long double A = 0, B = 0, C = 0, r = 0;
    fitModel('3', p.x, p.y, p.n, A, B, C, r);
    EXPECT_TRUE(std::isinf(A));
    EXPECT_TRUE(closeTo(B, -100, Precision{1e-12L}));
    // The pole lies at ln x = 20000, beyond the range as well, and must come out as infinity.
    EXPECT_TRUE(std::isinf(modelSlots('A', -20000, 1, 0).pole1));
}

// Exponents are limited to ±9000 before the exponential is taken, so extreme arguments give a huge
// or tiny finite value instead of infinity or zero. Exact equality is fair because both sides take
// the exponential of the same number.
TEST(FamilyValues, ExponentialsAreClampedAndEveryTermCounts) {
    const long double e9000 = expl(9000.0L);
    {
        SCOPED_TRACE("family 1, exponential term");
        const CurveSlots s = modelSlots('3', 1, 1, 0);
        EXPECT_EQ(familyValue1(s.k, 20000), e9000);
        EXPECT_EQ(familyValue1(s.k, -20000), expl(-9000.0L));
    }
    {
        SCOPED_TRACE("family 1, reciprocal exponential term");
        const CurveSlots s = modelSlots('9', 1, 1, 0);
        EXPECT_EQ(familyValue1(s.k, 1e-5L), e9000);
    }
    {
        SCOPED_TRACE("family 2, the four exponential terms");
        // Each call drives a different term past the limit. The unclamped exponents are about
        // 5000·ln 10 = 11513 for '2' and 'B', 50000·ln 2 = 34657 for '8', 5000·ln 5000 = 42586 for
        // 'C' and 10000·ln 10 = 23026 for 'F'.
        EXPECT_EQ(familyValue2(modelSlots('2', 1, 5000, 0).k, 10), e9000);
        EXPECT_EQ(familyValue2(modelSlots('8', 1, 100000, 0).k, 2), e9000);
        EXPECT_EQ(familyValue2(modelSlots('C', 1, 1, 0).k, 5000), e9000);
        EXPECT_EQ(familyValue2(modelSlots('B', 1, 10, 0).k, 5000), e9000);
        EXPECT_EQ(familyValue2(modelSlots('F', 10, 1, 0).k, 1e-4L), e9000);
    }
    {
        SCOPED_TRACE("a zero-coefficient term is still evaluated");
        // The line's k6/(x + k15·pi) term is 0/0 at x = -pi.
        EXPECT_TRUE(std::isnan(familyValue1(modelSlots('1', 2, 3, 0).k, -Pi)));
        // Close to that point the vanishing term contributes nothing, and the line gives 2 +
        // 3·(-3) = -7 as usual.
        EXPECT_TRUE(closeTo(familyValue1(modelSlots('1', 2, 3, 0).k, -3), -7, roundings(4)));
        // Family 2 takes ln x whatever the slots hold.
        EXPECT_TRUE(std::isnan(familyValue2(modelSlots('4', 2, 3, 0).k, -1)));
    }
}

TEST(ModelCatalogue, FittedValuesAreTheFamilyCurves) {
    // The rows' own formulas and the family members compute in different
    // orders. At these points every exponent lies below 8 and no sum cancels
    // more than a factor 3, so a few roundings through the exponential bound
    // the difference, and a wrong formula or slot is far outside it.
    const Precision p = throughExp(8, 16);
    // The second set has a negative C, so a lost sign in the quadratic term would show.
    const long double sets[][3] = {{1.25L, 0.75L, 0.5L}, {2.5L, 0.375L, -0.125L}};
    for (const ModelDef& m : ModelCatalogue) {
        SCOPED_TRACE(std::string("model ") + m.key);
        if (m.family == 0) {
            EXPECT_EQ(m.fitted, nullptr);   // the polynomial's value needs its coefficient list
            continue;
        }
        for (const auto& c : sets) {
            const CurveSlots s = modelSlots(m.key, c[0], c[1], c[2]);
            for (long double x : {0.5L, 1.5L, 2.75L, 4.0L}) {
                const long double curve = s.family == 1 ? familyValue1(s.k, x) : familyValue2(s.k, x);
                EXPECT_TRUE(closeTo(m.fitted(c[0], c[1], c[2], x), curve, p)) << static_cast<double>(x);
                // The second formula is optional. Where a row has one it describes the same curve,
                // so it is held to the same bound.
                if (m.calculated) { EXPECT_TRUE(closeTo(m.calculated(c[0], c[1], c[2], x), curve, p)); }
            }
        }
    }
}

TEST(ModelCatalogue, ValueCalculationRefusesOutsideDomainAndOnPoles) {
    // A = 1, B = 2, C = 3: the logarithm's pole lies at exp(-1/2), the lines'
    // at -1/2, and the reciprocal quadratic has no real root, so pi stands
    // for its roots. x = 2 lies in every domain and on no pole.
    const long double NoPoint = 2;
    // volatile keeps the compiler from folding the exponential at build time. A folded result
    // could differ in its last bit from the one computed at run time, and then the test point
    // would miss the pole.
    volatile long double half = -0.5L;   // the pole as the run-time exponential puts it
    const long double logPole = expl(half);
    // Refusal and asksPositiveX are independent: '3' asks for a positive x yet accepts -1, while
    // '8' refuses -1 without asking. The poles follow from A = 1, B = 2, C = 3; for 'E' the
    // discriminant is 2² - 4·1·3 = -8, hence no real root.
    struct Case { char key; bool atMinusOne, atZero; long double pole; bool asksPositiveX; };
    const Case cases[] = {
        {'1', false, false, NoPoint, false},   {'2', true, true, NoPoint, true},
        {'3', false, false, NoPoint, true},    {'4', true, true, NoPoint, true},
        {'5', false, false, NoPoint, false},   {'6', false, false, NoPoint, false},
        {'7', false, true, NoPoint, false},    {'8', true, true, NoPoint, false},
        {'9', false, true, NoPoint, false},    {'A', true, true, logPole, false},
        {'B', false, false, NoPoint, false},   {'C', true, true, NoPoint, false},
        // The plot breaks at 0 as well; the value there is 0 and is shown.
        {'D', false, false, -0.5L, false},
        {'E', false, false, std::numbers::pi_v<long double>, false},
        {'F', false, true, NoPoint, false},    {'G', false, false, -0.5L, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("model ") + c.key);
        const ModelDef& m = *findModel(c.key);
        EXPECT_EQ(valueRefused(m, 1, 2, 3, -1), c.atMinusOne);
        EXPECT_EQ(valueRefused(m, 1, 2, 3, 0), c.atZero);
        EXPECT_FALSE(valueRefused(m, 1, 2, 3, 2));
        // NoPoint equals the x = 2 that was just required to be accepted, so it has to be skipped
        // here.
        if (c.pole != NoPoint) { EXPECT_TRUE(valueRefused(m, 1, 2, 3, c.pole)); }
        EXPECT_EQ(m.asksPositiveX, c.asksPositiveX);
    }
}

// Each model's derivatives for the refinement: the curve they come with is
// the model's own fitted formula, and each partial derivative agrees with a
// central difference of it (step h·|c|, error of order h², here 1e-12).
TEST(Catalogue, RefinementDerivativesMatchTheCurve) {
    // All three are positive and nonzero. That keeps ln B defined, the denominators away from zero
    // at the chosen x, and the step h, which scales with the coefficient, from becoming zero and
    // dividing by zero.
    const long double coefficients[3] = {1.7L, 0.35L, 0.02L};
    for (const ModelDef& m : ModelCatalogue) {
        SCOPED_TRACE(m.key);
        if (m.kernel == Kernel::Polynomial) {
            EXPECT_EQ(m.gradient, nullptr);
            continue;
        }
        ASSERT_NE(m.gradient, nullptr);
        // The number of free coefficients: three for the quadratic kernel, two otherwise, less one
        // where B is fixed at 1. Such a row has a derivative by A alone, so d[1] is not checked.
        const int p = (m.kernel == Kernel::Quadratic ? 3 : 2) - ((m.backTransform & BIsOne) ? 1 : 0);
        for (long double x : {0.6L, 1.9L, 4.5L}) {
            long double d[3] = {};
            const long double f = m.gradient(coefficients, x, logl(x), d);
            // The fitted formula is given the B that such a fit stores, not the 0.35 from the
            // list, so that both sides describe the same curve.
            const long double b = (m.backTransform & BIsOne) ? 1 : coefficients[1];
            EXPECT_TRUE(closeTo(f, m.fitted(coefficients[0], b, coefficients[2], x), Precision{1e-17L, 0})) << x;
            for (int j = 0; j < p; ++j) {
                const long double h = 1e-6L * fabsl(coefficients[j]);
                long double up[3] = {coefficients[0], coefficients[1], coefficients[2]}, down[3], unused[3];
                for (int k = 0; k < 3; ++k) down[k] = up[k];
                up[j] += h;
                down[j] -= h;
                // Only the curve values of the shifted calls matter, and their derivatives go to a
                // scratch array. For A the step is 1.7e-6, giving a spacing of 3.4e-6 between the
                // two points.
                const long double difference = (m.gradient(up, x, logl(x), unused) - m.gradient(down, x, logl(x), unused)) / (2 * h);
                EXPECT_TRUE(closeTo(d[j], difference, Precision{1e-9L, 1e-12L})) << "x " << static_cast<double>(x) << ", coefficient " << j;
            }
        }
    }
}

}  // namespace

// The ranking's hoisted residual sum of every ranked row against the sum of
// squared residuals by the row's own fitted formula: a slip in either form
// moves the sum far beyond the few roundings, amplified by the noise's
// cancellation, that separate the two.
TEST(CatalogueRankingResidual, EveryRankedRowSumsItsOwnCurvesResiduals) {
    // The arrays are one-based like the pairs the fits take, so they have n + 1 slots and slot 0
    // stays unused.
    constexpr int n = 12;
    long double X[n + 1] = {}, Y[n + 1] = {}, lnX[n + 1] = {};
    for (int i = 1; i <= n; ++i) {
        X[i] = 0.5L + 0.3L * i;
        // The last term cycles through 0, 2, -1, 1, -2 times 0.05. Without this scatter the line
        // and the quadratic would leave only rounding residue, and comparing two such sums would
        // show nothing. X runs from 0.8 to 4.1 and Y stays positive, so every transform is
        // defined.
        Y[i] = 2 + 0.7L * X[i] + 0.05L * ((i * 7) % 5 - 2);
        lnX[i] = logl(X[i]);
    }
    int ranked = 0;
    for (const ModelDef& m : ModelCatalogue) {
        // A row without a ranking name must have no residual function either; the two go together.
        if (!m.rankingName) {
            EXPECT_EQ(m.rankingResidual, nullptr) << m.key;
            continue;
        }
        ++ranked;
        ASSERT_NE(m.rankingResidual, nullptr) << m.key;
        FittedModel f;
        f.modelKey = m.key;
        long double r = 0;
        fitModel(m.key, X, Y, n, f.a, f.b, f.c, r);
        // The logarithm of A or B is constant over the sum, so the caller works it out once and
        // passes it in. Which one is needed depends on the row's rankingHoist, and rows that need
        // neither get 0.
        const long double k = m.rankingHoist == Hoist::LnA ? logl(f.a) : m.rankingHoist == Hoist::LnB ? logl(f.b) : 0;
        const long double got = m.rankingResidual({f.a, f.b, f.c, k}, X, Y, lnX, n);
        long double want = 0;
        for (int i = 1; i <= n; ++i) {
            const long double e = fittedValue(f, X[i]) - Y[i];
            want += e * e;
        }
        ASSERT_TRUE(std::isfinite(want)) << m.key;
        EXPECT_TRUE(closeTo(got, want, {1e-12L, 0})) << m.key;
    }
    // The key list must match the rows counted above in number, and it keeps table order with only
    // '6' left out: fifteen keys against sixteen.
    EXPECT_EQ(ranked, static_cast<int>(std::strlen(rankedModelKeys())));
    EXPECT_STREQ(rankedModelKeys(), "12345789ABCDEFG");
    EXPECT_STREQ(modelKeys(), "123456789ABCDEFG");
}
