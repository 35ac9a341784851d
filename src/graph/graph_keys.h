#pragma once
// The key half of the graph loop: waits for one key and acts on it.
#include <cstdint>
#include "graph/graph_view.h"

void handleGraphKey(GraphView& view, int16_t& curveColor, bool& leave);
