#pragma once
// Least squares in the data's own units: a model's linearised coefficients
// moved to the minimum of the sum of squared residuals y - f(x), by a damped
// Gauss-Newton (Levenberg-Marquardt) step in 80-bit arithmetic, with the
// analytic derivatives of the model's catalogue row.
#include <cstdint>
#include "fitting/fit_statistics.h"

// The most Jacobian evaluations a refinement makes before it gives up.
constexpr int RefineIterationCap = 200;

// Convergence: the scaled step ||D·δ|| below this share of ||D·c||, or the
// relative fall of SSres, actual and predicted, below the second bound; both
// a few thousand roundings above the arithmetic's epsilon of 1.1e-19.
constexpr long double RefineStepTolerance = 1e-15L;
constexpr long double RefineSumTolerance = 1e-17L;

enum class RefineEnd : uint8_t {
    Converged,
    NotLeastSquares,     // the polynomial
    NoStart,             // the linearised fit gives no finite coefficients
    NotEvaluable,        // the curve cannot be computed at the start
    DerivativeOverflow,  // a derivative (or its square) is not finite at the start
    TooFewAbscissas,     // fewer distinct abscissas than coefficients
    Singular,            // J'J singular: the data do not fix every coefficient
    SingularOnTheWay,    // J'J became singular at a later point: usually a pole among the data
    IterationCap,
    Stuck,               // no step lowers SSres, yet SSres is not at a minimum
};

struct Refinement {
    RefineEnd end = RefineEnd::NoStart;
    const char* criterion = "";        // how it converged, when it did
    int iterations = 0;
    int parameters = 0;                // p: 1 for the root fit, 3 for the parabolas, else 2
    FittedModel start;                 // the linearised fit
    FittedModel model;                 // the refined coefficients (the start unless converged)
    long double startSumOfSquares = 0;
    long double sumOfSquares = 0;      // where the solver stopped (the start at the latest)
    CoefficientUncertainty coefficients[3];   // s²(J'J)^-1 with s² = SSres / (n - p)
    Figure tQuantile;                  // t(0.975) on n - p degrees of freedom
    long double correlation[3][3] = {};
    bool correlationDefined = false;   // false with no degrees of freedom left
    DataUnitFigures data;              // of the refined curve
};

// Any catalogue key; X and Y hold pairs 1..n (any n) that meet the
// model's requirement. `cap` bounds the iterations (tests lower it).
Refinement refineFit(char key, const long double X[], const long double Y[], int n,
                     int cap = RefineIterationCap);

// Why a refinement that did not converge ended, in words.
const char* refineEndText(RefineEnd end);
