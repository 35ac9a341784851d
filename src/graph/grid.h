#pragma once
// Reference marks of the graph: grid lines at multiples of a power of ten,
// their labels, the two legends and the zoom window marker.
#include <cstdint>

struct GridArguments {
    int32_t axisColumn, axisRow;
    long double xMin, xMax, yMax, yMin;
    long double scaleX, scaleY;
    long double halfRangeX, halfRangeY;
    long double gridExponentShiftX, gridExponentShiftY;
    bool halveGridX, halveGridY, showTitles;
};

// A walk estimated longer than this many multiples, or with more of them
// near the screen, is drawn at the density a pixel can show.
constexpr long double MaxExactGridSteps = 1024;

// Spacing of one direction and the decimals of its labels. A spacing that is
// not a positive finite number means the direction has no grid.
long double gridSpacing(long double halfRange, long double shift, bool halve);
int labelDecimals(long double halfRange, long double spacing);

void drawGrid(const GridArguments& a);
void drawGridLabels(const GridArguments& a);
void drawZoomWindow(int16_t w, int16_t h);
