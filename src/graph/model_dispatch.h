#pragma once
// Fits the current model for one graph frame, stores the results in the
// view and draws the curve in the device's current colour and style.
#include "graph/graph_view.h"

// The fitting half of it: the model fitted to pairs 1..view.pointCount, its
// coefficients and texts stored in the view as a frame stores them; nothing
// is drawn (the command line's fit reads the figures only).
void fitViewModel(const long double X[], const long double Y[], GraphView& view);
void fitCurrentModel(const long double X[], const long double Y[], GraphView& view,
                     long double xMin, long double xMax, long double scaleX, long double scaleY,
                     long double yMin, long double xStep, long double curveStartX);

// Coefficients that stand in for the model's own fit in every frame drawn
// while `active` (the command line's pictures of a refined fit), with the
// figure shown in place of the correlation coefficient and its label.
struct FixedCoefficients {
    bool active = false;
    char modelKey = 0;
    long double a = 0, b = 0, c = 0;
    long double shownFigure = 0;
    const char* figureLabel = "";
};
extern FixedCoefficients FixedFit;
