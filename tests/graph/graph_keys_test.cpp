/*
 * Drives the graph's key handler with scripted keys and checks the action it returns and the view
 * and colour it leaves behind. A table row prepares a view, names a script and states the expected
 * changes; one parameterized test runs the rows and compares both states as text. Further tests
 * cover keys the handler passes over, keys that open a text screen, and repeated resets. They rely
 * on the scripted display throwing when its keys run out, which shows that the handler was still
 * waiting.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include "graph/graph_keys.h"
#include "graph/graph_screen.h"
#include "graph/graph_view.h"
#include "pc/console.h"
#include "pc/graphics_device.h"
#include "graph/graph_recording.h"
#include "test_support.h"

namespace {
// The key script cannot name the brace keys: bytes 0xAB and 0xBB stand in
// for "{" and "}".
class BraceDisplay : public HeadlessDisplay {
public:
    using HeadlessDisplay::HeadlessDisplay;
    // The base class reads the script first and the code is swapped afterwards, only for real key
    // events; on other results the key is left as it came. The handler thus sees ordinary brace
    // characters.
    DisplayEvent waitEvent(int timeoutMs, PcKey& key) override {
        DisplayEvent e = HeadlessDisplay::waitEvent(timeoutMs, key);
        if (e == DisplayEvent::Key && key.code == 0xAB) key.code = '{';
        if (e == DisplayEvent::Key && key.code == 0xBB) key.code = '}';
        return e;
    }
};

using KeySession = SessionOn<BraceDisplay>;

// Largest |X| 4 and |Y| 8: base half-ranges 5 and 10, entry steps 4/3 and 8/3.
GraphView entryView() {
    // This sets the baseline for the numbers in the table: zoom 1, centre 0, and steps of a third
    // of the largest |value|. Changing the arguments means recomputing the expected steps and
    // ranges in the rows and in resetFields.
    GraphView v;
    initGraphView(2, -1, 4, 8, v);
    return v;
}

// Every field a key may change, so a case also catches changes it must not make.
std::string describe(const GraphView& v, int16_t colour) {
    // Comparing text is as strict as comparing values here, since 21 significant digits tell any
    // two different extended long doubles apart. snprintf cuts off what does not fit, and the
    // colour comes last, so enlarge the buffer when adding fields. A field that keys can change
    // but that is not printed here would go unchecked.
    char buf[768];
    std::snprintf(buf, sizeof buf,
                  "zoom %.21Lg centre %.21Lg %.21Lg half %.21Lg %.21Lg steps %.21Lg %.21Lg refine %.21Lg "
                  "shifts %.21Lg %.21Lg margin %d flags eq%d full%d along%d hx%d hy%d thick%d zw%d "
                  "grid%d circ%d lab%d tit%d colour %d",
                  v.zoom, v.centerX, v.centerY, v.halfRangeX, v.halfRangeY, v.cursorStepX, v.cursorStepY,
                  v.stepRefinement, v.gridExponentShiftX, v.gridExponentShiftY, v.screenMargin,
                  v.equalScales, v.fullScale, v.alongXRange, v.halveGridX, v.halveGridY, v.thickLines,
                  v.zoomWindow, v.showGrid, v.circlePoints, v.showLabels, v.showTitles,
                  colour);
    return buf;
}

using Change = std::function<void(GraphView&, int16_t&)>;
// Serves in both roles: as "before" it keeps the entry view, and as "expected" it states that the
// key must change nothing.
void none(GraphView&, int16_t&) {}

// Both functions work on the same prepared state, so "expected" names only the fields that differ,
// and it may read the prepared values, as the pan rows do with the cursor steps.
struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Written without the surrounding quotes, which the test adds.
    const char* script;
    Change before;     // applied to the entry view first
    Change expected;   // what the key does to that state
    GraphAction action;
};

// The state every reset produces from the entry view (base half-ranges 5, 10).
void resetFields(GraphView& v) {
    v.zoom = 1, v.centerX = v.centerY = 0;
    v.halfRangeX = 5, v.halfRangeY = 10;
    // After a reset the steps are a third of the half-ranges, 5/3 and 10/3, while the entry view
    // has a third of the largest values, 4/3 and 8/3. A reset pressed right after entry therefore
    // still changes the steps.
    v.cursorStepX = 5.0L / 3, v.cursorStepY = 10.0L / 3;
    v.stepRefinement = 1, v.gridExponentShiftX = v.gridExponentShiftY = 0;
    // Equal scales and the grid halving are left out because the two resets treat them
    // differently: F8 toggles the first and keeps the second, while R clears both. Each row sets
    // them itself.
    v.fullScale = false;
}

// A view moved away from the entry state in every way a reset undoes or keeps.
void disturbed(GraphView& v, int16_t& c) {
    // The values differ from what a reset writes, so a field it forgets shows up in the
    // comparison, such as a half-range still at 40 instead of 5.
    v.zoom = 8, v.centerX = 3, v.centerY = -2, v.halfRangeX = 40, v.halfRangeY = 0.5L;
    v.cursorStepX = 7, v.cursorStepY = 9, v.stepRefinement = 64;
    v.gridExponentShiftX = 2, v.gridExponentShiftY = -3;
    v.equalScales = v.fullScale = v.halveGridX = v.halveGridY = v.alongXRange = true;
    // Neither reset touches the margin, the grid display, the line thickness, the zoom window or
    // the colour. They have to come through with these values, as does alongXRange above.
    v.screenMargin = 40, v.showGrid = false, v.thickLines = false, v.zoomWindow = true;
    c = 4;
}

// Zooming doubles or halves the zoom and moves the cursor steps the other way: Z from the entry
// view gives zoom 2 and an X step of 4/6. At 131072 and 1/16384 the key changes nothing, steps
// included, but still asks for a redraw. With equal scales on, the Y range keys act on the X
// range. Digits pan by a third of a cursor step, arrows by a whole one. The last row's two
// literals join into one script, in which the Z typed ahead is dropped and only X acts.
const KeyCase Cases[] = {
    {"CtrlC", "{Ctrl-C}", none, none, GraphAction::Leave},
    {"Esc", "{Esc}", none, none, GraphAction::Leave},
    {"Q", "Q", none, none, GraphAction::Leave},
    {"Space", "{Space}", none, none, GraphAction::Leave},
    {"ZoomIn", "Z", none, [](GraphView& v, int16_t&) { v.zoom = 2, v.cursorStepX = 4.0L / 6, v.cursorStepY = 8.0L / 6; }, GraphAction::Redraw},
    {"ZoomInTopLimit", "Z", [](GraphView& v, int16_t&) { v.zoom = 65536; },
     [](GraphView& v, int16_t&) { v.zoom = 131072, v.cursorStepX = 4.0L / 6, v.cursorStepY = 8.0L / 6; }, GraphAction::Redraw},
    {"ZoomInBeyondLimit", "Z", [](GraphView& v, int16_t&) { v.zoom = 131072; }, none, GraphAction::Redraw},
    {"ZoomOut", "z", none, [](GraphView& v, int16_t&) { v.zoom = 0.5L, v.cursorStepX = 8.0L / 3, v.cursorStepY = 16.0L / 3; }, GraphAction::Redraw},
    {"ZoomOutBottomLimit", "z", [](GraphView& v, int16_t&) { v.zoom = 1.0L / 8192; },
     [](GraphView& v, int16_t&) { v.zoom = 1.0L / 16384, v.cursorStepX = 8.0L / 3, v.cursorStepY = 16.0L / 3; }, GraphAction::Redraw},
    {"ZoomOutBeyondLimit", "z", [](GraphView& v, int16_t&) { v.zoom = 1.0L / 16384; }, none, GraphAction::Redraw},
    {"WiderX", "X", none, [](GraphView& v, int16_t&) { v.halfRangeX = 10; }, GraphAction::Redraw},
    {"NarrowerX", "x", none, [](GraphView& v, int16_t&) { v.halfRangeX = 2.5L; }, GraphAction::Redraw},
    {"TallerY", "Y", none, [](GraphView& v, int16_t&) { v.halfRangeY = 20; }, GraphAction::Redraw},
    {"TallerYEqualScales", "Y", [](GraphView& v, int16_t&) { v.equalScales = true; },
     [](GraphView& v, int16_t&) { v.halfRangeX = 10; }, GraphAction::Redraw},
    {"ShorterY", "y", none, [](GraphView& v, int16_t&) { v.halfRangeY = 5; }, GraphAction::Redraw},
    {"ShorterYEqualScales", "y", [](GraphView& v, int16_t&) { v.equalScales = true; },
     [](GraphView& v, int16_t&) { v.halfRangeX = 2.5L; }, GraphAction::Redraw},
    {"MorePoints", "+", [](GraphView& v, int16_t&) { v.stepRefinement = 1024; },
     [](GraphView& v, int16_t&) { v.stepRefinement = 2048; }, GraphAction::Redraw},
    {"DefaultPoints", "-", [](GraphView& v, int16_t&) { v.stepRefinement = 8; },
     [](GraphView& v, int16_t&) { v.stepRefinement = 1; }, GraphAction::Redraw},
    {"FinePoints", "E", none, [](GraphView& v, int16_t&) { v.stepRefinement = 64; }, GraphAction::Redraw},
    {"StepXHalved", "[", none, [](GraphView& v, int16_t&) { v.cursorStepX = 4.0L / 6; }, GraphAction::Redraw},
    {"StepXDoubled", "]", none, [](GraphView& v, int16_t&) { v.cursorStepX = 8.0L / 3; }, GraphAction::Redraw},
    {"StepYHalved", "\xAB", none, [](GraphView& v, int16_t&) { v.cursorStepY = 8.0L / 6; }, GraphAction::Redraw},
    {"StepYDoubled", "\xBB", none, [](GraphView& v, int16_t&) { v.cursorStepY = 16.0L / 3; }, GraphAction::Redraw},
    {"MarginGrows", "(", none, [](GraphView& v, int16_t&) { v.screenMargin = 10; }, GraphAction::Redraw},
    {"MarginAtMost130", "(", [](GraphView& v, int16_t&) { v.screenMargin = 130; }, none, GraphAction::Redraw},
    {"MarginShrinks", ")", [](GraphView& v, int16_t&) { v.screenMargin = 20; },
     [](GraphView& v, int16_t&) { v.screenMargin = 10; }, GraphAction::Redraw},
    {"MarginAtLeast0", ")", none, none, GraphAction::Redraw},
    {"HalveGridX", "/", none, [](GraphView& v, int16_t&) { v.halveGridX = true; }, GraphAction::Redraw},
    {"HalveGridYBack", "?", [](GraphView& v, int16_t&) { v.halveGridY = true; },
     [](GraphView& v, int16_t&) { v.halveGridY = false; }, GraphAction::Redraw},
    {"DenserX", ",", none, [](GraphView& v, int16_t&) { v.gridExponentShiftX = -2; }, GraphAction::Redraw},
    {"SparserX", ".", none, [](GraphView& v, int16_t&) { v.gridExponentShiftX = 0; }, GraphAction::Redraw},
    {"DenserY", "<", none, [](GraphView& v, int16_t&) { v.gridExponentShiftY = -2; }, GraphAction::Redraw},
    {"SparserYLabelsOnly", ">", [](GraphView& v, int16_t&) { v.showGrid = false; },
     [](GraphView& v, int16_t&) { v.gridExponentShiftY = 0; }, GraphAction::Redraw},
    {"DenserXNothingShown", ",", [](GraphView& v, int16_t&) { v.showGrid = v.showLabels = false; }, none, GraphAction::Redraw},
    {"SparserXNothingShown", ".", [](GraphView& v, int16_t&) { v.showGrid = v.showLabels = false; }, none, GraphAction::Redraw},
    {"DenserYNothingShown", "<", [](GraphView& v, int16_t&) { v.showGrid = v.showLabels = false; }, none, GraphAction::Redraw},
    {"SparserYNothingShown", ">", [](GraphView& v, int16_t&) { v.showGrid = v.showLabels = false; }, none, GraphAction::Redraw},
    {"Comparison", "D", none, none, GraphAction::ShowComparison},
    {"FullScale", "F", none, [](GraphView& v, int16_t&) { v.fullScale = true; }, GraphAction::Redraw},
    {"PanUp", "8", none, [](GraphView& v, int16_t&) { v.centerY = v.cursorStepY / 3; }, GraphAction::Redraw},
    {"PanDown", "2", none, [](GraphView& v, int16_t&) { v.centerY = -(v.cursorStepY / 3); }, GraphAction::Redraw},
    {"PanRight", "6", none, [](GraphView& v, int16_t&) { v.centerX = v.cursorStepX / 3; }, GraphAction::Redraw},
    {"PanLeft", "4", none, [](GraphView& v, int16_t&) { v.centerX = -(v.cursorStepX / 3); }, GraphAction::Redraw},
    {"PanUpRight", "9", none, [](GraphView& v, int16_t&) { v.centerX = v.cursorStepX / 3, v.centerY = v.cursorStepY / 3; }, GraphAction::Redraw},
    {"PanDownLeft", "1", none, [](GraphView& v, int16_t&) { v.centerX = -(v.cursorStepX / 3), v.centerY = -(v.cursorStepY / 3); }, GraphAction::Redraw},
    {"PanUpLeft", "7", none, [](GraphView& v, int16_t&) { v.centerX = -(v.cursorStepX / 3), v.centerY = v.cursorStepY / 3; }, GraphAction::Redraw},
    {"PanDownRight", "3", none, [](GraphView& v, int16_t&) { v.centerX = v.cursorStepX / 3, v.centerY = -(v.cursorStepY / 3); }, GraphAction::Redraw},
    {"CursorUp", "{Up}", none, [](GraphView& v, int16_t&) { v.centerY = 8.0L / 3; }, GraphAction::Redraw},
    {"CursorDown", "{Down}", none, [](GraphView& v, int16_t&) { v.centerY = -8.0L / 3; }, GraphAction::Redraw},
    {"CursorRight", "{Right}", none, [](GraphView& v, int16_t&) { v.centerX = 4.0L / 3; }, GraphAction::Redraw},
    {"CursorLeft", "{Left}", none, [](GraphView& v, int16_t&) { v.centerX = -4.0L / 3; }, GraphAction::Redraw},
    {"F1Grid", "{F1}", none, [](GraphView& v, int16_t&) { v.showGrid = false; }, GraphAction::Redraw},
    {"F2Labels", "{F2}", none, [](GraphView& v, int16_t&) { v.showLabels = false; }, GraphAction::Redraw},
    {"F3Circles", "{F3}", none, [](GraphView& v, int16_t&) { v.circlePoints = false; }, GraphAction::Redraw},
    {"F4ZoomWindow", "{F4}", none, [](GraphView& v, int16_t&) { v.zoomWindow = true; }, GraphAction::Redraw},
    {"F5Titles", "{F5}", none, [](GraphView& v, int16_t&) { v.showTitles = false; }, GraphAction::Redraw},
    {"F6Thickness", "{F6}", none, [](GraphView& v, int16_t&) { v.thickLines = false; }, GraphAction::Redraw},
    {"F7AlongXRange", "{F7}", none, [](GraphView& v, int16_t&) { v.alongXRange = true; }, GraphAction::Redraw},
    {"F8FromEntry", "{F8}", none, [](GraphView& v, int16_t&) { resetFields(v), v.equalScales = true; }, GraphAction::Redraw},
    {"F8KeepsHalvingAndToggles", "{F8}", disturbed,
     [](GraphView& v, int16_t&) { resetFields(v), v.equalScales = false; }, GraphAction::Redraw},
    {"F9NextColour", "{F9}", none, [](GraphView&, int16_t& c) { c = 11; }, GraphAction::Redraw},
    {"F9WrapsTo1", "{F9}", [](GraphView&, int16_t& c) { c = 15; }, [](GraphView&, int16_t& c) { c = 1; }, GraphAction::Redraw},
    {"F9FromBlack", "{F9}", [](GraphView&, int16_t& c) { c = 0; }, [](GraphView&, int16_t& c) { c = 1; }, GraphAction::Redraw},
    {"ResetFromEntry", "R", none, [](GraphView& v, int16_t&) { resetFields(v); }, GraphAction::Redraw},
    {"ResetClearsHalvingAndEqualScales", "R", disturbed,
     [](GraphView& v, int16_t&) { resetFields(v), v.equalScales = v.halveGridX = v.halveGridY = false; }, GraphAction::Redraw},
    {"OtherExtendedKeyRedraws", "{Home}", none, none, GraphAction::Redraw},
    {"PageDownIsNotItsScanCodeQ", "{PgDn}", none, none, GraphAction::Redraw},
    {"IgnoredKeyThenZ", "hvcrqdefaw05=Z", none,
     [](GraphView& v, int16_t&) { v.zoom = 2, v.cursorStepX = 4.0L / 6, v.cursorStepY = 8.0L / 6; }, GraphAction::Redraw},
    {"TypedAheadDiscarded", "{Ahead}Z" "X", none, [](GraphView& v, int16_t&) { v.halfRangeX = 10; }, GraphAction::Redraw},
};

// Carries no state of its own, so each row gets its own session and view inside the test body.
class GraphKey : public testing::TestWithParam<KeyCase> {};
}  // namespace

TEST_P(GraphKey, ChangesExactlyItsFields) {
    const KeyCase& c = GetParam();
    KeySession s(std::string("\"") + c.script + "\"");
    GraphView view = entryView(), expected;
    int16_t colour = 10, expectedColour;
    c.before(view, colour);
    // The copy is taken after "before" has run and ahead of the key. Taken earlier, it would lack
    // the preparation, and every prepared field would count as a difference.
    expected = view, expectedColour = colour;
    c.expected(expected, expectedColour);

    EXPECT_EQ(handleGraphKey(view, colour), c.action);
    // One comparison covers the wanted change and the absence of others: if Z also moved the
    // centre, the two texts would differ there.
    EXPECT_EQ(describe(view, colour), describe(expected, expectedColour));
    // An empty script also shows that skipped keys were really read: in the IgnoredKeyThenZ row
    // the call must consume all the letters before Z, and then Z itself.
    EXPECT_EQ(s.display.keysLeft(), 0u) << "one call acts on one key";
}

// Without this name function the cases would be numbered, and a failure would not tell which key
// it belongs to.
INSTANTIATE_TEST_SUITE_P(Table, GraphKey, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

TEST(GraphKeyIgnored, OrdinaryKeysOutsideTheTableWaitForTheNext) {
    // Lower-case letters of capital keys, and keys with no meaning: the
    // handler keeps waiting, so the script runs out instead of a return.
    for (const char* key : {"h", "v", "c", "r", "q", "d", "e", "f", "0", "5", "a", "{Enter}", "{Bksp}"}) {
        HeadlessSession s(std::string("\"") + key + "\"");
        GraphView view = entryView();
        int16_t colour = 10;
        std::string before = describe(view, colour);
        // The exception is the expected outcome: the key was read, had no effect, and the next
        // wait found the script empty. A key that did have a meaning would make the call return
        // normally and fail here.
        EXPECT_THROW(handleGraphKey(view, colour), ScriptExhausted) << key;
        // The handler works on the caller's view directly, so a change made before the exception
        // would still be visible here.
        EXPECT_EQ(describe(view, colour), before) << key;
    }
}

TEST(GraphKeyScreens, TextScreensReturnToGraphicsAndEatTheirKey) {
    // Each screen ends on a key; that key must not act on the graph after.
    struct Case { const char* script; GraphAction action; };
    // The second key closes the screen, and two of the three would act if the graph read them: Q
    // would leave and F1 would switch off the grid.
    for (auto [script, action] : {Case{"\"H\" \"{F1}\"", GraphAction::ShowHotkeys},
                                  Case{"\"C\" \"Q\"", GraphAction::ShowCoefficients},
                                  Case{"\"V\" \"{Enter}\"", GraphAction::ShowValues}}) {
        HeadlessSession s(script);
        GraphView view = entryView();
        view.modelKey = '1';
        view.graphMode = 1;   // the mode to come back to, whatever the default
        int16_t colour = 10;
        // Entering graphics before the recording starts keeps this call out of it, so the first
        // recorded op is the report's own switch to text.
        enterGraphMode(view.graphMode);
        std::string before = describe(view, colour);
        startRecording();
        // The handler only reports which screen was asked for; showing it and coming back is done
        // by runGraphReport below, which reads the closing key.
        const GraphAction got = handleGraphKey(view, colour);
        EXPECT_EQ(got, action) << script;
        // The report gets no data: the count is 0, so there is nothing to read through the null
        // arrays.
        runGraphReport(got, GraphFrameInputs{nullptr, nullptr, 0, view.modelKey, colour}, view);
        std::vector<GraphicsCall> calls = stopRecording();
        ASSERT_GE(calls.size(), 2u) << script;
        EXPECT_EQ(calls.front().op, GraphicsOp::LeaveGraphMode) << script;
        EXPECT_EQ(calls.back().op, GraphicsOp::EnterGraphMode) << script;
        // The mode must come from the view, which was set to 1 above and not to the 2 that
        // entryView uses.
        EXPECT_EQ(argsOf(calls.back()), std::vector<long>{1}) << script;
        EXPECT_TRUE(graphicsVisible()) << script;
        EXPECT_FALSE(s.display.textScreens.empty()) << script;
        EXPECT_EQ(describe(view, colour), before) << script;
        // The script must be used up by now. Had the report left its closing key unread, this call
        // would act on it, and Q, for example, would return Leave instead of throwing.
        EXPECT_THROW(handleGraphKey(view, colour), ScriptExhausted) << script;
        EXPECT_EQ(describe(view, colour), before) << script;
    }
}

TEST(GraphKeyResets, F8TwiceTogglesEqualScalesBackOff) {
    // The Z in between gives the second F8 something to undo: it leaves zoom 2 and an X step of
    // 5/6, half of the 5/3 set by the first reset.
    HeadlessSession s("\"{F8}\" \"Z\" \"{F8}\"");
    GraphView view = entryView();
    int16_t colour = 10;
    handleGraphKey(view, colour);
    EXPECT_TRUE(view.equalScales);
    handleGraphKey(view, colour);
    handleGraphKey(view, colour);
    EXPECT_FALSE(view.equalScales);
    // Switching equal scales off is still a full reset, so zoom returns to 1 and the step to 5/3,
    // not to the entry view's 4/3.
    EXPECT_EQ(view.zoom, 1);
    EXPECT_EQ(view.cursorStepX, 5.0L / 3);
}
