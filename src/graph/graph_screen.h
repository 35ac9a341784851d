#pragma once
// The interactive graph of one fit of the DataSet.
#include "graph/graph_frame.h"
#include "graph/graph_keys.h"
#include "graph/graph_view.h"

void runGraphScreen(char modelKey);
// The report screen an action of a key opens, if any: each leaves graphics
// and comes back to the view's graphics mode itself, showing the fit of the
// frame before; the loop then draws the next frame.
void runGraphReport(GraphAction action, const GraphFrameInputs& frame, const GraphView& view);
