#pragma once
// The interactive graph of one fit of a pair set.
#include <cstdint>
#include "data/data_file.h"
#include "graph/graph_frame.h"
#include "graph/graph_keys.h"
#include "graph/graph_view.h"

// Fills the view afresh and runs the graph until the user leaves it; a
// colour stepped with F9 stays in curveColor for the next graph.
void runGraphScreen(const PairSet& dataSet, char modelKey, GraphView& view, int16_t& curveColor);
// The report screen an action of a key opens, if any: each leaves graphics
// and comes back to the view's graphics mode itself, showing the fit of the
// frame before; the loop then draws the next frame.
void runGraphReport(GraphAction action, const GraphFrameInputs& frame, const GraphView& view);
