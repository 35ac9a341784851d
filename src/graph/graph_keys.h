#pragma once
// The key half of the graph loop: waits for one key, changes the view by it
// and says what the loop does next.
#include <cstdint>
#include "graph/graph_view.h"

enum class GraphAction {
    Redraw,
    ShowComparison,     // D
    ShowValues,         // V
    ShowCoefficients,   // C
    ShowHotkeys,        // H
    Leave,
};

// Waits until a key of the table comes (other ordinary keys are passed over).
GraphAction handleGraphKey(GraphView& view, int16_t& curveColor);
