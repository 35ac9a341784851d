#include "graph/model_dispatch.h"

#include <gtest/gtest.h>

#include "graph/graph_frame.h"
#include "graph/graph_recording.h"
#include "fitting/fit_pairs.h"
#include "graph/graph_view.h"
#include "precision.h"

namespace {

// With every X equal the line kernel writes nothing and the back-transform
// works on what the variables held. The graph refits at each redraw; every
// redraw must show the first frame's values, not e^ of them again.
TEST(ModelDispatch, RedrawsKeepTheFirstFramesValuesWhenTheKernelWritesNothing) {
    long double X[251] = {}, Y[251] = {};
    const int16_t n = 5;
    for (int i = 1; i <= n; ++i) X[i] = 5, Y[i] = i;
    for (char key : {'2', '3', '8', '9', 'B', 'C', 'F'}) {
        SCOPED_TRACE(key);
        GraphView v;
        long double minX, maxAbsX, maxAbsY;
        measureData(X, Y, n, minX, maxAbsX, maxAbsY);
        initGraphView(2, minX, maxAbsX, maxAbsY, v);
        recorded([&] { drawGraphFrame({X, Y, static_cast<int16_t>(n), key, 10}, v); });
        const long double a = v.coefA, b = v.coefB;
        EXPECT_TRUE(closeTo(a, 1, roundings(4)));   // e^0: the variables open at 0
        for (int frame = 2; frame <= 5; ++frame) {
            recorded([&] { drawGraphFrame({X, Y, static_cast<int16_t>(n), key, 10}, v); });
            EXPECT_EQ(v.coefA, a) << "frame " << frame;
            EXPECT_EQ(v.coefB, b) << "frame " << frame;
        }
    }
}

// Where the kernel fits, a refit from the opening values changes nothing.
TEST(ModelDispatch, RedrawsOfAnOrdinaryFitAreTheSame) {
    long double X[251] = {}, Y[251] = {};
    const int16_t n = 4;
    for (int i = 1; i <= n; ++i) X[i] = i, Y[i] = 2.5L * i * i + 1;
    GraphView v;
    long double minX, maxAbsX, maxAbsY;
    measureData(X, Y, n, minX, maxAbsX, maxAbsY);
    initGraphView(2, minX, maxAbsX, maxAbsY, v);
    recorded([&] { drawGraphFrame({X, Y, static_cast<int16_t>(n), '3', 10}, v); });
    const long double a = v.coefA, b = v.coefB, r = v.correlation;
    recorded([&] { drawGraphFrame({X, Y, static_cast<int16_t>(n), '3', 10}, v); });
    EXPECT_EQ(v.coefA, a);
    EXPECT_EQ(v.coefB, b);
    EXPECT_EQ(v.correlation, r);
}

// The comparison report and the value calculation read the graph's fit: far
// from zero it carries the quadratic kernel's centred form with it, and a
// fixed set of coefficients (the refined ones) drops it, as it is no longer
// the form of those coefficients.
TEST(ModelDispatch, TheGraphsFitCarriesItsCentredForm) {
    const FitPairs p = narrowWindowPairs();
    long double minX, maxAbsX, maxAbsY;
    measureData(p.x, p.y, p.n, minX, maxAbsX, maxAbsY);
    GraphView v;
    initGraphView(2, minX, maxAbsX, maxAbsY, v);
    const int16_t n = static_cast<int16_t>(p.n);
    recorded([&] { drawGraphFrame({p.x, p.y, n, '5', 10}, v); });
    const FittedModel m = fittedModelOf('5', v);
    ASSERT_TRUE(m.centred.formed);
    const FitErrors e = fitErrors(p.x, p.y, p.n, m);
    EXPECT_TRUE(closeTo(e.sumOfSquares, NarrowWindowSSres5, {1e-11L, 0}));

    FixedFit = {true, '5', v.coefA, v.coefB, v.coefC, v.correlation, "R"};
    recorded([&] { drawGraphFrame({p.x, p.y, n, '5', 10}, v); });
    FixedFit = {};
    EXPECT_FALSE(fittedModelOf('5', v).centred.formed);
}

}  // namespace
