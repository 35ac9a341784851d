#pragma once
// A fit's values and its errors against the pairs: pure functions shared by
// the comparison report, the value calculation and the command line.
#include "fitting/kernels.h"
#include "fitting/polynomial.h"

// A fitted model as the graph stores it.
struct FittedModel {
    char modelKey = 0;
    long double a = 0, b = 0, c = 0;
    long double poly[MaxPolyCoefficients + 1] = {};   // 1..20
    int polyCount = 0;
    NewtonForm newton;                                 // the polynomial's, where formed
    CentredQuadratic centred;                          // the quadratic kernel's, where formed
};

// The fitted value Y' at x by the model's own formula; NaN or an infinity
// where it cannot be computed, and NaN for a key outside the catalogue.
// The quadratic models' power form (and the polynomial's) gives way to the
// centred (Newton) form where its terms cancel beyond PowerFormCancellation,
// so the value keeps the digits the fit has at the data's own abscissas.
long double fittedValue(const FittedModel& model, long double x);

// Running error sums over the pairs. A pair whose error is not a finite
// number (a value that cannot be computed) is left out of them, but not out
// of the standard error, which is over every pair.
struct FitErrors {
    int pairs = 0;                 // every pair added
    long double notFinite = 0;     // the squares of the errors left out: NaN or INF
    int counted = 0;
    long double sumOfSquares = 0;
    long double maximum = 0;
};
void addPairError(FitErrors& errors, long double y, long double fitted);
FitErrors fitErrors(const long double X[], const long double Y[], int n, const FittedModel& model);
// sqrt(sum of squares / (pairs - 2)), over every pair: NaN or INF where a
// pair's error is; false when there are 2 pairs or fewer.
bool standardError(const FitErrors& errors, long double& value);
// The largest error counted; NaN when no pair could be counted.
long double maximumError(const FitErrors& errors);
