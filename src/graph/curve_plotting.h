#pragma once
// The fitted curve as a polyline: the two family plotters and the polynomial
// sweep. Every point reaches the device through plotMoveTo / plotLineTo.
#include "fitting/polynomial.h"

// Sweeps longer than this many points are drawn near the view only, at a
// fixed density per pixel column that keeps the dearest curve (a polynomial
// of degree 19) well inside one frame's time.
constexpr long double MaxExactSweepPoints = 16384;
constexpr long double SweepSamplesPerPixel = 8;

void plotCurveFamily1(const long double k[16], long double pole1, long double pole2,
                      long double xMin, long double xMax, long double scaleX, long double scaleY,
                      long double yMin, long double xStep);
void plotCurveFamily2(const long double k[16], long double pole1,
                      long double xMin, long double xMax, long double scaleX, long double scaleY,
                      long double yMin, long double xStep);
// The sweep after the dispatch's far-left move (polynomialFarLeftMove).
// alongXRange opens the sweep with a move at curveStartX. Where bounds on
// the polynomial's value settle a point's row, the value is not computed;
// with settleFromBounds off every value is, and tests compare the two.
void plotPolynomialSweep(const long double coef[MaxPolyCoefficients + 1], int count,
                         long double curveStartX, long double xMin, long double xMax,
                         long double scaleX, long double scaleY, long double yMin,
                         long double xStep, bool alongXRange, bool settleFromBounds = true,
                         const NewtonForm* newton = nullptr);
void polynomialFarLeftMove();
