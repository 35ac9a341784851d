#pragma once
// The one state record of the graph screen: view window, display toggles,
// fit results and overlay texts. Filled afresh on every entry of the graph.
#include <cstdint>
#include <string>
#include "fitting/catalogue.h"
#include "fitting/data_comparison.h"
#include "fitting/polynomial.h"

constexpr int GraphTextLength = 30;

struct GraphView {
    std::string equationText;                  // at most 30 characters
    std::string fitTitle;                      // at most 30 characters
    std::string equationTexts[ModelCount];     // exponential, linear, power, ... quadratic
    int32_t zeroCoordinate = 0;
    char modelKey = 0;
    int16_t screenMargin = 0;
    int16_t lineThickness = 1;
    int16_t polyCoefficientCount = 0;
    int16_t graphMode = 0;
    int pointCount = 0;
    long double aspectRatio = 0;
    long double centerX = 0, centerY = 0;
    long double baseHalfRangeX = 0, baseHalfRangeY = 0;
    long double halfRangeX = 0, halfRangeY = 0;
    long double coefA = 0, coefB = 0, coefC = 0;
    long double correlation = 0;
    long double polyCoefficients[MaxPolyCoefficients + 1] = {};   // 1..20
    NewtonForm polyNewton;                     // the same polynomial about its nodes
    CentredQuadratic quadraticCentred;         // the quadratic models' fit about the centre, where formed
    // What A, B, C and r held when the graph opened: every redraw refits from
    // them, so a kernel that writes nothing (equal abscissas) leaves the
    // back-transform applied once, not once per frame.
    bool fitStarted = false;
    long double startA = 0, startB = 0, startC = 0, startCorrelation = 0;
    long double cursorStepX = 0, cursorStepY = 0;
    long double stepRefinement = 1;
    long double gridExponentShiftX = -1, gridExponentShiftY = -1;
    long double scaleX = 0, scaleY = 0;
    long double zoom = 1;
    long double minX = 0;
    bool equalScales = false;
    bool fullScale = false;
    bool alongXRange = false;
    bool halveGridX = false, halveGridY = false;
    bool thickLines = true;
    bool zoomWindow = false;
    bool showGrid = true;
    bool circlePoints = true;
    bool showLabels = true;
    bool showTitles = true;
    bool showHints = true;                     // "PRESS H FOR HOTKEYS": the screen's, not a report's
    std::string coefficientLetters;            // at most 28 characters
};

// Index of a model key's equation in equationTexts; -1 outside the catalogue.
int equationIndex(char modelKey);
void initGraphView(int16_t graphMode, long double minX, long double maxAbsX, long double maxAbsY,
                   GraphView& view);
// The extents initGraphView needs, over pairs 1..n, skipping values that are
// not finite. Magnitudes fall back to 1 when none is left or all are 0.
void measureData(const long double X[], const long double Y[], int n,
                 long double& minX, long double& maxAbsX, long double& maxAbsY);
// The fit the view holds, for evaluating it away from the graph.
FittedModel fittedModelOf(char modelKey, const GraphView& view);

// Pixel conversions of the graph: a column from (x - xMin) * scaleX, a row
// from MaxY and (y - yMin) * scaleY. Both saturate instead of overflowing;
// NaN gives what clampedRound gives it.
int32_t pixelColumn(long double scaledOffset);
int32_t pixelRow(int maxY, long double scaledHeight);
