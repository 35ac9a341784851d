#include "graph/graph_screen.h"
#include "graph/coefficient_screen.h"
#include "graph/comparison_screen.h"
#include "graph/hotkey_help.h"
#include "graph/value_calculation.h"
#include "pc/graphics_device.h"

void runGraphReport(GraphAction action, const GraphFrameInputs& frame, const GraphView& view) {
    switch (action) {
    case GraphAction::ShowComparison: showDataComparison(frame.X, frame.Y, static_cast<int16_t>(frame.n), frame.modelKey, view); break;
    case GraphAction::ShowValues: showValueCalculation(view); break;
    case GraphAction::ShowCoefficients: showCoefficients(view); break;
    case GraphAction::ShowHotkeys: showHotkeyHelp(view.graphMode); break;
    case GraphAction::Redraw: case GraphAction::Leave: break;
    }
}

void runGraphScreen(const PairSet& dataSet, char modelKey, GraphView& view, int16_t& curveColor) {
    long double minX, maxAbsX, maxAbsY;
    measureData(dataSet.x, dataSet.y, dataSet.count, minX, maxAbsX, maxAbsY);
    int driver = 0, mode = 0;
    detectAdapter(driver, mode);
    int16_t graphMode = static_cast<int16_t>(mode);
    enterGraphMode(graphMode);
    initGraphView(graphMode, minX, maxAbsX, maxAbsY, view);
    for (;;) {
        const GraphFrameInputs frame{dataSet.x, dataSet.y, dataSet.count, modelKey, curveColor};
        drawGraphFrame(frame, view);
        GraphAction action = handleGraphKey(view, curveColor);
        if (action == GraphAction::Leave) break;
        runGraphReport(action, frame, view);
    }
    leaveGraphMode();
}
