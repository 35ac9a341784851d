#include <gtest/gtest.h>
#include <vector>
#include "data/data_file.h"
#include "graph/graph_recording.h"
#include "graph/graph_screen.h"
#include "graph/graph_view.h"
#include "test_support.h"

namespace {
// What the screen is given, kept between cases as the program keeps it.
PairSet pairs;
GraphView view;
int16_t curveColor = 10;

void linearData() {
    pairs = PairSet{};
    for (int i = 1; i <= 4; ++i) pairs.x[i] = i, pairs.y[i] = 2 + 3 * i;
    pairs.count = 4;
}

Calls runScreen(const std::string& keys, char model = '1') {
    HeadlessSession s(keys);
    linearData();
    Calls calls = recorded([&] { runGraphScreen(pairs, model, view, curveColor); });
    EXPECT_FALSE(graphicsVisible());
    EXPECT_EQ(s.display.keysLeft(), 0u);
    return calls;
}

int frames(const Calls& calls) { return static_cast<int>(only(calls, GraphicsOp::ClearDevice).size()); }
}  // namespace

TEST(GraphScreen, LeaveKeysAndRedraws) {
    for (const char* key : {"{Ctrl-C}", "{Esc}", "Q", " "}) {
        Calls calls = runScreen(std::string("\"") + key + "\"");
        EXPECT_EQ(frames(calls), 1) << key;
        EXPECT_EQ(calls.front().op, GraphicsOp::DetectAdapter);
        EXPECT_EQ(calls.back().op, GraphicsOp::LeaveGraphMode);
    }
    // Ordinary keys outside the table wait on without a redraw; an extended
    // key redraws.
    EXPECT_EQ(frames(runScreen("\"q\" \"a\" \"{Esc}\"")), 1);
    EXPECT_EQ(frames(runScreen("\"{Up}\" \"{F1}\" \"{Esc}\"")), 3);
}

TEST(GraphScreen, TheComparisonComesBetweenTwoFrames) {
    // D opens the report in text mode; Esc ends it, and the graph is drawn
    // again before the next key (Q) is read.
    Calls calls = runScreen("\"D\" \"{Esc}\" \"Q\"");
    std::vector<GraphicsOp> between;
    int cleared = 0;
    for (const GraphicsCall& c : calls) {
        if (c.op == GraphicsOp::ClearDevice) ++cleared;
        else if (cleared == 1 && (c.op == GraphicsOp::LeaveGraphMode || c.op == GraphicsOp::EnterGraphMode))
            between.push_back(c.op);
    }
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(between, (std::vector<GraphicsOp>{GraphicsOp::LeaveGraphMode, GraphicsOp::EnterGraphMode}));
}

TEST(GraphScreen, ReentryStartsAfreshButKeepsTheCurveColour) {
    runScreen("\"{Esc}\"");
    view.zoom = 8;
    view.centerX = 3;
    view.showGrid = false;
    curveColor = 12;
    Calls calls = runScreen("\"{Esc}\"", 'G');
    curveColor = 10;
    EXPECT_EQ(view.zoom, 1);
    EXPECT_EQ(view.centerX, 0);
    EXPECT_TRUE(view.showGrid);
    EXPECT_EQ(view.fitTitle, "Reciprocal Line");
    int curveSteps = 0;
    for (const CallInState& c : withState(calls)) {
        if (c.call.op != GraphicsOp::LineTo) continue;
        ++curveSteps;
        EXPECT_EQ(c.state.raster.colour, 12);
    }
    EXPECT_GT(curveSteps, 100);
    EXPECT_EQ(pairs.count, 4);   // the data set is left as it was
}
