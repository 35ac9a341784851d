#include <gtest/gtest.h>
#include <cmath>
#include "graph/graph_view.h"

TEST(GraphView, EntryValues) {
    GraphView v;
    v.zoom = 8, v.centerX = 3, v.showGrid = false, v.coefA = 7, v.fitTitle = "old";
    initGraphView(5, -2, 4, 30, v);
    EXPECT_EQ(v.graphMode, 5);
    EXPECT_EQ(v.zeroCoordinate, 0);
    EXPECT_EQ(v.screenMargin, 0);
    EXPECT_EQ(v.centerX, 0);
    EXPECT_EQ(v.centerY, 0);
    EXPECT_EQ(v.halfRangeX, 5);
    EXPECT_EQ(v.baseHalfRangeX, 5);
    EXPECT_EQ(v.halfRangeY, 37.5L);
    EXPECT_EQ(v.baseHalfRangeY, 37.5L);
    EXPECT_EQ(v.cursorStepX, 4 / 3.0L);
    EXPECT_EQ(v.cursorStepY, 10);
    EXPECT_EQ(v.stepRefinement, 1);
    EXPECT_EQ(v.gridExponentShiftX, -1);
    EXPECT_EQ(v.gridExponentShiftY, -1);
    EXPECT_EQ(v.zoom, 1);
    EXPECT_EQ(v.minX, -2);
    EXPECT_FALSE(v.equalScales || v.fullScale || v.alongXRange || v.halveGridX || v.halveGridY ||
                 v.zoomWindow);
    EXPECT_TRUE(v.thickLines && v.showGrid && v.circlePoints && v.showLabels && v.showTitles);
    EXPECT_EQ(v.coefficientLetters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Nothing of an earlier graph survives, fit results included.
    EXPECT_EQ(v.coefA, 0);
    EXPECT_EQ(v.fitTitle, "");

    const char* order = "31264789BADFECG5";   // the record's order of models
    for (int i = 0; order[i]; ++i) EXPECT_EQ(equationIndex(order[i]), i) << order[i];
    EXPECT_EQ(v.equationTexts[0], "Y=A*e^(B*X)");
    EXPECT_EQ(v.equationTexts[3], "Y=A+B*X^1+C*X^2+D*X^3+E*X^4...");
    EXPECT_EQ(v.equationTexts[11], "Y=A^(B/X)");
    EXPECT_EQ(v.equationTexts[15], "Y=A+B*X+C*X^2");
    EXPECT_EQ(equationIndex('H'), -1);
}

TEST(GraphView, MeasuredExtents) {
    struct Case { std::vector<long double> x, y; long double minX, maxAbsX, maxAbsY; };
    const Case cases[] = {
        {{-5, 1, 2, 3}, {1, 2, 3, 4}, -5, 5, 4},              // a negative first X counts by magnitude
        {{-1, -4, -2}, {-7, 3, 2}, -4, 4, 7},                 // all negative: the data sit left of centre
        {{NAN, 2, INFINITY, -3}, {1, NAN, -INFINITY, 2}, -3, 3, 2},   // what is not finite is skipped
    };
    for (const Case& c : cases) {
        long double X[251] = {}, Y[251] = {};
        int n = static_cast<int>(c.x.size());
        for (int i = 0; i < n; ++i) X[i + 1] = c.x[i], Y[i + 1] = c.y[i];
        long double minX, maxAbsX, maxAbsY;
        measureData(X, Y, n, minX, maxAbsX, maxAbsY);
        EXPECT_EQ(minX, c.minX);
        EXPECT_EQ(maxAbsX, c.maxAbsX);
        EXPECT_EQ(maxAbsY, c.maxAbsY);
    }
}

TEST(GraphView, ZeroOrUnusableMagnitudesGetAVisibleRange) {
    GraphView v;
    initGraphView(2, 1, 3, 0, v);   // every Y is 0
    EXPECT_EQ(v.halfRangeY, 1.25L);
    EXPECT_EQ(v.cursorStepY, 1 / 3.0L);
    initGraphView(2, NAN, NAN, INFINITY, v);
    EXPECT_EQ(v.halfRangeX, 1.25L);
    EXPECT_EQ(v.halfRangeY, 1.25L);
    EXPECT_EQ(v.minX, 0);
}

TEST(GraphView, PixelConversionsSaturate) {
    EXPECT_EQ(pixelColumn(12.5L), 12);
    EXPECT_EQ(pixelColumn(1e30L), 2147483647);
    EXPECT_EQ(pixelColumn(NAN), 0);
    EXPECT_EQ(pixelRow(479, 10), 469);
    EXPECT_EQ(pixelRow(479, -1e30L), 2147483647);   // MaxY plus a saturated height
    EXPECT_EQ(pixelRow(479, 1e30L), 479 - 2147483647);
    EXPECT_EQ(pixelRow(479, NAN), 479);
}
