#pragma once
// Why the command line refuses a model's fit, where a screen would still
// draw one: data the model does not suit, abscissas that leave the kernel
// nothing to determine, or a fit whose own figures are not numbers. A
// command's result must be a result; the screens keep drawing what they draw.
#include <string>
#include "data/data_file.h"
#include "fitting/data_comparison.h"

// The curve-fit menu's text for data a model does not suit.
extern const char* const UnsuitedData;

// Empty when the fit stands; else why not, naming the figure. Refused:
// - the polynomial on more pairs than it is built from (MaxPolynomialPairs);
// - data the model does not suit, with the curve-fit menu's text;
// - abscissas, transformed as the model fits them, with fewer distinct
//   values than the model has coefficients, or with a spread at the
//   rounding level of their magnitude (at most 64 ε of it);
// - a coefficient, the correlation or the comparison report's standard
//   error that is not finite, or a back-transformed coefficient that left
//   the 80-bit range by underflow.
std::string fitRefusal(char key, PairView data);
// Why the polynomial is not fitted to `pairs` pairs at all; empty for the
// other models and within its limit.
std::string polynomialLimitRefusal(char key, int pairs);
// The same checks on a fit already made: its model, correlation and errors.
// suitedFitRefusal skips the first two, for data already known to suit the model.
std::string fittedRefusal(char key, PairView data, const FittedModel& fitted, long double r,
                          const FitErrors& errors);
std::string suitedFitRefusal(char key, PairView data, const FittedModel& fitted, long double r,
                             const FitErrors& errors);
