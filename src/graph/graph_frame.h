#pragma once
// One complete redraw of the graph screen from the view.
#include <cstdint>
#include "graph/graph_view.h"

// The polynomial's full-scale scan samples the data range at most this often.
constexpr long double MaxFullScaleSamples = 4096;

// What a frame is drawn from besides the view: pairs 1..n, the model, the colour.
struct GraphFrameInputs {
    const long double* X;
    const long double* Y;
    int n;
    char modelKey;
    int16_t curveColor;
    // Where bounds on the polynomial's value settle whether a full-scale
    // sample widens the view, the value is not computed; off, every value
    // is, and tests compare the two.
    bool settleFullScaleFromBounds = true;
};

// Refits the model (every frame, so the view's coefficients are this frame's)
// and draws the whole screen.
void drawGraphFrame(const GraphFrameInputs& in, GraphView& view);
