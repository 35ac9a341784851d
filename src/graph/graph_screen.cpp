#include "graph/graph_screen.h"
#include "data/data_file.h"
#include "graph/coefficient_screen.h"
#include "graph/comparison_screen.h"
#include "graph/hotkey_help.h"
#include "graph/value_calculation.h"
#include "pc/graphics_device.h"

void runGraphReport(GraphAction action, const GraphFrameInputs& frame, const GraphView& view) {
    switch (action) {
    case GraphAction::ShowComparison: showDataComparison(frame.X, frame.Y, frame.n, frame.modelKey, view); break;
    case GraphAction::ShowValues: showValueCalculation(view); break;
    case GraphAction::ShowCoefficients: showCoefficients(view); break;
    case GraphAction::ShowHotkeys: showHotkeyHelp(view.graphMode); break;
    case GraphAction::Redraw: case GraphAction::Leave: break;
    }
}

void runGraphScreen(char modelKey) {
    long double minX, maxAbsX, maxAbsY;
    measureData(DataSet.x, DataSet.y, DataSet.count, minX, maxAbsX, maxAbsY);
    int driver = 0, mode = 0;
    detectAdapter(driver, mode);
    int16_t graphMode = static_cast<int16_t>(mode);
    enterGraphMode(graphMode);
    initGraphView(graphMode, minX, maxAbsX, maxAbsY, TheGraphView);
    for (;;) {
        const GraphFrameInputs frame{DataSet.x, DataSet.y, DataSet.count, modelKey, CurveColor};
        drawGraphFrame(frame, TheGraphView);
        GraphAction action = handleGraphKey(TheGraphView, CurveColor);
        if (action == GraphAction::Leave) break;
        runGraphReport(action, frame, TheGraphView);
    }
    leaveGraphMode();
}
