// Least squares in the data's units against certified values and a peer
// program's figures, and the ways a refinement ends without a result.
#include <gtest/gtest.h>
#include <cmath>
#include "fit_pairs.h"
#include "fitting/catalogue.h"
#include "fitting/refinement.h"
#include "precision.h"

namespace {
using Real = long double;

// NIST StRD nonlinear regression "DanWood", y = b1·x^b2 (the power fit): the
// data and certified values as two independent public copies of the
// reference file give them, alike to the last digit.
TEST(Refinement, CertifiedPowerLawFromTheLinearisedStart) {
    const FitPairs d = pairsOf({{1.309L, 2.138L}, {1.471L, 3.421L}, {1.490L, 3.597L},
                                {1.565L, 4.340L}, {1.611L, 4.882L}, {1.680L, 5.660L}});
    const Refinement r = refineFit('2', d.x, d.y, d.n);
    ASSERT_EQ(r.end, RefineEnd::Converged) << refineEndText(r.end);
    EXPECT_LT(r.iterations, 20);
    EXPECT_EQ(r.parameters, 2);
    // The certified figures carry 11 digits; ask for 10.
    const Precision tenDigits{1e-10L, 0};
    EXPECT_TRUE(closeTo(r.model.a, 7.6886226176E-01L, tenDigits));
    EXPECT_TRUE(closeTo(r.model.b, 3.8604055871E+00L, tenDigits));
    EXPECT_TRUE(closeTo(r.coefficients[0].standardError.value, 1.8281973860E-02L, tenDigits));
    EXPECT_TRUE(closeTo(r.coefficients[1].standardError.value, 5.1726610913E-02L, tenDigits));
    ASSERT_TRUE(r.data.sumOfSquares.defined);
    EXPECT_TRUE(closeTo(r.data.sumOfSquares.value, 4.3173084083E-03L, tenDigits));
    EXPECT_TRUE(closeTo(r.data.rootMeanSquareError.value, 3.2853114039E-02L, tenDigits));
    EXPECT_EQ(r.data.degreesOfFreedom, 4);
    EXPECT_LE(r.data.sumOfSquares.value, r.startSumOfSquares);
}

// A decay measurement: 860·e^(-0.22x) with noise of deviation 6.
FitPairs noisyDecay() {
    const Real y[21] = {688.63, 556.94, 443.14, 354.82, 280.69, 228.46, 191.04, 150.50, 124.96, 96.78, 78.84,
                        62.48,  39.25,  44.66,  34.76,  28.45,  10.28,  5.93,   7.82,   7.75,  10.31};
    FitPairs p;
    for (int i = 0; i < 21; ++i) p.add(i + 1, y[i]);
    return p;
}

// gnuplot 5.4's fit of the same models from the program's own start, with
// `set fit limit 1e-12`: its parameters and asymptotic standard errors
// (printed with %.12g), its final sum of squares and its correlation of A
// with B as it prints them. gnuplot is off the true minimum: on the certified
// power law above it gives b1 = 0.768866977 and its standard error
// 0.0182690 (6e-6 and 7e-4 off the certified values), and here its sums at its
// own coefficients are larger than ours. The bounds below are that far.
struct PeerFit {
    char key;
    Real a, b, seA, seB, sumOfSquares, correlation;
};
const PeerFit Gnuplot[] = {
    {'3', 858.865344159L, -0.219628817691L, 6.3668682757L, 0.00206085577176L, 544.47L, -0.781L},
    {'2', 790.066671833L, -0.80708227524L, 62.5657963175L, 0.0707518285758L, 88837.2L, -0.635L},
    {'C', 638.661352672L, -0.0908020097101L, 14.4937162105L, 0.00383007632113L, 8245.84L, -0.605L},
};

TEST(Refinement, AgreesWithGnuplotOnNoisyData) {
    const FitPairs d = noisyDecay();
    for (const PeerFit& g : Gnuplot) {
        SCOPED_TRACE(g.key);
        const Refinement r = refineFit(g.key, d.x, d.y, d.n);
        ASSERT_EQ(r.end, RefineEnd::Converged) << refineEndText(r.end);
        const Precision coefficient{1e-4L, 0}, standardError{2e-3L, 0};
        EXPECT_TRUE(closeTo(r.model.a, g.a, coefficient));
        EXPECT_TRUE(closeTo(r.model.b, g.b, coefficient));
        EXPECT_TRUE(closeTo(r.coefficients[0].standardError.value, g.seA, standardError));
        EXPECT_TRUE(closeTo(r.coefficients[1].standardError.value, g.seB, standardError));
        EXPECT_TRUE(closeTo(r.data.sumOfSquares.value, g.sumOfSquares, Precision{1e-5L, 0}));
        EXPECT_TRUE(closeTo(r.correlation[1][0], g.correlation, Precision{0, 2e-3L}));
        FittedModel peer = r.model;
        peer.a = g.a;
        peer.b = g.b;
        EXPECT_LE(r.data.sumOfSquares.value, fitErrors(d.x, d.y, d.n, peer).sumOfSquares);
        EXPECT_LT(r.data.sumOfSquares.value, r.startSumOfSquares);
        // The interval is the standard error times Student's t on 19 degrees.
        EXPECT_TRUE(closeTo(r.coefficients[1].upper.value - r.model.b,
                            2.0930240544083L * r.coefficients[1].standardError.value, Precision{1e-12L, 0}));
    }
}

// The root fit moves A alone; the parabolas move all three.
TEST(Refinement, CountsTheCoefficientsItMoves) {
    const FitPairs d = noisyDecay();
    EXPECT_EQ(refineFit('F', d.x, d.y, d.n).parameters, 1);
    EXPECT_EQ(refineFit('F', d.x, d.y, d.n).model.b, 1.0L);
    const Refinement q = refineFit('5', d.x, d.y, d.n);
    ASSERT_EQ(q.end, RefineEnd::Converged) << refineEndText(q.end);
    EXPECT_EQ(q.parameters, 3);
    // Already least squares in the data's units: the start is the minimum.
    EXPECT_TRUE(closeTo(q.data.sumOfSquares.value, q.startSumOfSquares, Precision{1e-15L, 0}));
    // And its standard errors are the parabola's own, from the closed form.
    const FitStatistics closed = fitStatistics('5', d.x, d.y, d.n);
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(closeTo(q.coefficients[j].standardError.value, closed.coefficients[j].standardError.value,
                            Precision{1e-12L, 0})) << j;
    EXPECT_TRUE(closeTo(q.model.c, closed.model.c, Precision{1e-15L, 0}));
}

TEST(Refinement, ExactDataStopAtOnce) {
    FitPairs d;
    for (int i = 1; i <= 8; ++i) d.add(i, 3 * expl(0.5L * i));
    const Refinement r = refineFit('3', d.x, d.y, d.n);
    ASSERT_EQ(r.end, RefineEnd::Converged) << refineEndText(r.end);
    EXPECT_LE(r.iterations, 1);
    EXPECT_TRUE(closeTo(r.model.a, 3, Precision{1e-16L, 0}));
    EXPECT_TRUE(closeTo(r.model.b, 0.5L, Precision{1e-16L, 0}));
}

// The parabola's linearised fit is already the least squares in the data's
// units: far from zero it stays where it is, and its figures keep the digits
// of the fit about the centre (the power form would leave 9).
TEST(Refinement, NarrowWindowParabolaKeepsTheDataDigits) {
    const FitPairs p = narrowWindowPairs();
    const Refinement r = refineFit('5', p.x, p.y, p.n);
    ASSERT_EQ(r.end, RefineEnd::Converged);
    EXPECT_TRUE(closeTo(r.startSumOfSquares, NarrowWindowSSres5, {1e-11L, 0}));
    ASSERT_TRUE(r.data.sumOfSquares.defined);
    EXPECT_TRUE(closeTo(r.data.sumOfSquares.value, NarrowWindowSSres5, {1e-11L, 0}));
}

TEST(Refinement, EndsWithoutAResult) {
    const FitPairs d = noisyDecay();
    // Stopped at its cap before the criterion: no coefficients but the start.
    const Refinement capped = refineFit('2', d.x, d.y, d.n, 1);
    EXPECT_EQ(capped.end, RefineEnd::IterationCap);
    EXPECT_EQ(capped.model.a, capped.start.a);
    EXPECT_LT(capped.sumOfSquares, capped.startSumOfSquares);

    EXPECT_EQ(refineFit('6', d.x, d.y, d.n).end, RefineEnd::NotLeastSquares);
    // Two distinct abscissas cannot fix a parabola.
    const FitPairs two = pairsOf({{1, 2}, {1, 3}, {2, 5}, {2, 4}});
    EXPECT_EQ(refineFit('5', two.x, two.y, two.n).end, RefineEnd::TooFewAbscissas);
    // Curve values near 1e2000 at abscissas near 1e1000: the derivative by
    // B, f·x, is near 1e3000, and its square leaves the extended range.
    const FitPairs huge = pairsOf({{1e1000L, 1e2000L}, {2e1000L, 3e2000L}, {3e1000L, 4e2000L}});
    EXPECT_EQ(refineFit('3', huge.x, huge.y, huge.n).end, RefineEnd::DerivativeOverflow);
    // The linearised line through (x, 1/y) crosses zero at x = 2 exactly:
    // the start has its pole on two of the pairs.
    const FitPairs onPole = pairsOf({{1, -1}, {3, 1}, {2, 5}, {2, -5}});
    EXPECT_EQ(refineFit('G', onPole.x, onPole.y, onPole.n).end, RefineEnd::NotEvaluable);
    // The linearised reciprocal line has its pole among the decay's
    // abscissas, and no step crosses a pole: the minimum is out of reach.
    const Refinement pole = refineFit('G', d.x, d.y, d.n);
    EXPECT_NE(pole.end, RefineEnd::Converged);
    EXPECT_EQ(pole.model.a, pole.start.a);
    EXPECT_FALSE(pole.data.sumOfSquares.defined);
}

}  // namespace
