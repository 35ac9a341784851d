#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "fitting/data_comparison.h"
#include "fitting/fit_pairs.h"
#include "graph/comparison_screen.h"
#include "graph/graph_view.h"
#include "pc/console.h"
#include "pc/graphics_device.h"
#include "graph/graph_recording.h"
#include "numbers/numbers.h"
#include "test_support.h"

namespace {
GraphView lineView(long double a, long double b) {
    GraphView v;
    initGraphView(2, 1, 4, 8, v);
    v.coefA = a, v.coefB = b;
    return v;
}

std::string data(long double v) { return formatReal(v, 3, decimalsFor(v)); }

struct Report {
    TextScreen screen;
    uint64_t elapsedMs;
    size_t keysLeft;
};

Report report(const FitPairs& p, char key, const GraphView& v, const std::string& keys = "\"{Esc}\"") {
    HeadlessSession s(keys);
    enterGraphMode(2);
    startRecording();
    showDataComparison(p.x, p.y, static_cast<int16_t>(p.n), key, v);
    std::vector<GraphicsCall> calls = stopRecording();
    EXPECT_TRUE(graphicsVisible());
    EXPECT_FALSE(calls.empty());
    if (!calls.empty()) {
        EXPECT_EQ(argsOf(calls.back()), std::vector<long>{v.graphMode});
    }
    EXPECT_FALSE(s.display.textScreens.empty());
    return {s.display.textScreens.empty() ? TextScreen{} : s.display.textScreens.back(), s.display.clock,
            s.display.keysLeft()};
}

std::string pairLine(long double x, long double y, long double fitted) {
    return "      " + data(x) + "     " + data(y) + "     " + data(fitted);
}
}  // namespace

TEST(DataComparison, PerfectFitLayoutAndColours) {
    FitPairs p = pairsOf({{1, 5}, {2, 7}, {3, 9}, {-4, -5}});
    GraphView v = lineView(3, 2);
    v.graphMode = 1;
    Report r = report(p, '1', v);
    const TextScreen& t = r.screen;
    EXPECT_EQ(screenLine(t, 2).substr(0, 58), std::string(6, ' ') + "X" + std::string(24, ' ') + "Y" +
                                                  std::string(24, ' ') + "Y'");
    EXPECT_EQ(screenLine(t, 3).substr(0, 76), pairLine(1, 5, 5));
    EXPECT_EQ(textAt(t, 7, 3, 20), "1.000000000000000000");
    EXPECT_EQ(textAt(t, 32, 3, 20), "5.000000000000000000");
    EXPECT_EQ(textAt(t, 57, 3, 20), "5.000000000000000000");
    EXPECT_EQ(screenLine(t, 6).substr(0, 79), pairLine(-4, -5, -5));   // negatives push right
    EXPECT_EQ(textAt(t, 1, 7, 43), "     STANDARD ERROR  : 0.000000000000000000");
    EXPECT_EQ(textAt(t, 1, 8, 43), "     MAXIMUM ERROR   : 0.000000000000000000");
    EXPECT_EQ(cellAt(t, 1, 1).bg, 1);
    EXPECT_EQ(cellAt(t, 7, 3).fg, 15);
    EXPECT_EQ(cellAt(t, 80, 25).bg, 1);
    EXPECT_EQ(r.elapsedMs, 400u);   // 100 ms per pair
}

TEST(DataComparison, OneAndTwoPairsHaveNoStandardError) {
    for (FitPairs p : {pairsOf({{1, 5}}), pairsOf({{1, 5}, {2, 8}})}) {
        Report r = report(p, '1', lineView(3, 2));
        int row = 3 + p.n;
        EXPECT_EQ(textAt(r.screen, 1, row, 32), "     STANDARD ERROR  : -------- ") << p.n;
        EXPECT_EQ(textAt(r.screen, 1, row + 1, 43),
                  "     MAXIMUM ERROR   : " + (p.n == 1 ? data(0) : data(1))) << p.n;
    }
}

TEST(DataComparison, ThirtyPairsScrollTheHeaderAway) {
    FitPairs p;
    for (int i = 1; i <= 30; ++i) p.add(i, 2 * i + (i % 2 ? 1 : -1));   // errors of 1
    Report r = report(p, '1', lineView(0, 2));
    const TextScreen& t = r.screen;
    // 30 pair lines from row 3 and two summary lines: the screen scrolled by
    // 10, leaving pair 30 on row 22 and the cursor on an empty row 25.
    EXPECT_EQ(screenLine(t, 22).substr(0, 76), pairLine(30, 59, 60));
    EXPECT_EQ(textAt(t, 1, 23, 43), "     STANDARD ERROR  : " + data(sqrtl(30.0L / 28)));
    EXPECT_EQ(textAt(t, 1, 24, 43), "     MAXIMUM ERROR   : " + data(1));
    EXPECT_EQ(screenLine(t, 25), std::string(80, ' '));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screenLine(t, row).find("Y'"), std::string::npos);
    EXPECT_EQ(r.elapsedMs, 3000u);
}

TEST(DataComparison, EscOrCtrlCWhileThePairsScrollEndsTheReport) {
    FitPairs p;
    for (int i = 1; i <= 30; ++i) p.add(i, 2 * i);
    struct Case { const char* keys; uint64_t elapsedMs; size_t keysLeft; };
    const Case cases[] = {
        {"\"{Ahead}{Esc}\" \"M\"", 100, 1},           // gone after the first line, with no wait
        {"\"{Ahead}{Ctrl-C}\"", 100, 0},
        {"\"{Ahead}x\" \"{Esc}\"", 3000, 0},          // other keys are dropped; the report runs on
        {"\"{Ahead}{Up}\" \"{Esc}\"", 3000, 0},
    };
    for (const Case& c : cases) {
        Report r = report(p, '1', lineView(0, 2), c.keys);
        EXPECT_EQ(r.elapsedMs, c.elapsedMs) << c.keys;
        EXPECT_EQ(r.keysLeft, c.keysLeft) << c.keys;
        EXPECT_EQ(screenDump(r.screen).find("STANDARD ERROR") != std::string::npos, c.elapsedMs == 3000) << c.keys;
    }
}

TEST(DataComparison, ValuesThatCannotBeComputed) {
    // Model 2 takes ln x: the pair at x = -1 has no fitted value, the NaN
    // pair none either. The maximum covers the three others; the standard
    // error divides by n - 2 over every pair, so it is NAN, as the report
    // shows it, not a figure over three pairs.
    FitPairs p = pairsOf({{1, 2}, {-1, 3}, {2, 8}, {4, 32}, {NAN, 1}});
    GraphView v = lineView(2, 2);
    FitErrors e = fitErrors(p.x, p.y, p.n, fittedModelOf('2', v));
    EXPECT_EQ(e.counted, 3);
    long double s = -1;
    ASSERT_TRUE(standardError(e, s));
    EXPECT_TRUE(std::isnan(s));
    EXPECT_TRUE(std::isfinite(maximumError(e)));

    Report r = report(p, '2', v);
    EXPECT_EQ(screenLine(r.screen, 4).substr(0, 61), "      -1.000000000000000000     3.000000000000000000     NAN ");
    EXPECT_EQ(screenLine(r.screen, 7).substr(0, 43), "      NAN     1.000000000000000000     NAN ");
    EXPECT_EQ(textAt(r.screen, 1, 8, 26), "     STANDARD ERROR  : NAN");
    EXPECT_EQ(textAt(r.screen, 1, 9, 43), "     MAXIMUM ERROR   : " + data(maximumError(e)));

    // Five pairs on a line, one with a NaN Y: the line's report over all five.
    FitPairs line = pairsOf({{1, 3}, {2, 5}, {3, NAN}, {4, 9}, {5, 11}});
    GraphView lv = lineView(1, 2);
    ASSERT_TRUE(standardError(fitErrors(line.x, line.y, line.n, fittedModelOf('1', lv)), s));
    EXPECT_TRUE(std::isnan(s));

    // Nothing computable: the maximum shows the number format's text
    // instead of a made-up 0, and so does the standard error.
    FitPairs bad = pairsOf({{-1, 1}, {-2, 2}, {-3, 3}});
    e = fitErrors(bad.x, bad.y, bad.n, fittedModelOf('2', v));
    EXPECT_TRUE(standardError(e, s));
    EXPECT_TRUE(std::isnan(s));
    EXPECT_TRUE(std::isnan(maximumError(e)));
    r = report(bad, '2', v);
    EXPECT_EQ(textAt(r.screen, 1, 6, 26), "     STANDARD ERROR  : NAN");
    EXPECT_EQ(textAt(r.screen, 1, 7, 26), "     MAXIMUM ERROR   : NAN");

    // Two pairs leave no degrees of freedom: the report's dashes.
    FitPairs two = pairsOf({{1, 2}, {2, 8}});
    EXPECT_FALSE(standardError(fitErrors(two.x, two.y, two.n, fittedModelOf('2', v)), s));
}
