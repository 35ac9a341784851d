#pragma once
// The coefficient screen of key C: the fitted model's coefficients in full.
#include "graph/graph_view.h"

// Leaves graphics, lists the coefficients until a key is pressed, and comes
// back to the view's graphics mode. The key stays unread.
void showCoefficients(const GraphView& view);
