#pragma once
// The value calculation of key V: the fitted equation evaluated at typed X.
#include "fitting/data_comparison.h"
#include "graph/graph_view.h"

// y at x by the model's formula. False when x lies outside the model's
// domain, on a pole, or when the result cannot be represented (an overflow
// or a division by zero anywhere); y is then not a number to show.
bool calculateValue(const FittedModel& model, long double x, long double& y);

// Leaves graphics, prompts for X and shows Y until an empty line, then comes
// back to the view's graphics mode.
void showValueCalculation(const GraphView& view);
