#pragma once
// How sure a fit's coefficients are, and how well its curve meets the data in
// the data's own units. A figure the data leave undefined (too few pairs, a
// zero residual sum under a logarithm, a transform beyond the extended range)
// is marked absent: it never carries NaN or a made-up number.
#include "fitting/data_comparison.h"

struct ModelDef;

struct Figure {
    long double value = 0;
    bool defined = false;
    const char* reason = nullptr;   // why it is undefined, where known
};

// A standard error and the 95 % confidence interval [lower, upper].
struct CoefficientUncertainty {
    Figure standardError, lower, upper;
};

// The fitted curve against the pairs, by the residuals y - f(x).
struct DataUnitFigures {
    int parameters = 0;          // p, the coefficients the fit estimates
    int degreesOfFreedom = 0;    // n - p; 0 when none are left
    Figure sumOfSquares;         // SSres
    Figure rSquared;             // 1 - SSres / SStot
    Figure rootMeanSquareError;  // sqrt(SSres / (n - p))
    // The error variance counts as a parameter, K = p + 1, with the Gaussian
    // log-likelihood: AIC = n ln(2π SSres / n) + n + 2K and
    // AICc = AIC + 2K(K + 1) / (n - K - 1), as statistics environments report it.
    Figure aicc;
    // n > p and every residual within ExactFitRoundings·n·ε of max(|y|, |f(x)|):
    // the curve passes through the pairs as far as the arithmetic can tell.
    bool exactFit = false;
};
constexpr long double ExactFitRoundings = 64;
// From the residual sums of the fitted curve over pairs 1..n (fitErrors), p
// and the ordinates; a pair whose fitted value cannot be computed leaves
// every figure undefined.
// exactFit: the curve's residuals make it an exact fit (see exactFit).
DataUnitFigures dataUnitFigures(const FitErrors& residuals, int parameters, const long double Y[], int n,
                                bool exactFit = false);
// Every residual of the model at pairs 1..n within ExactFitRoundings·n·ε of
// max(|y|, |f(x)|); errors are the same fit's sums, which spare the pass over
// the pairs wherever they already rule an exact fit out.
bool exactResiduals(const FittedModel& model, const long double X[], const long double Y[], int n,
                    const FitErrors& errors);

struct FitStatistics {
    bool fitted = false;                 // false when the kernel met its degenerate case
    FittedModel model;                   // the coefficients, as the graph has them
    int coefficientCount = 0;            // A, B (and C); 0 for the polynomial
    CoefficientUncertainty coefficients[3];
    Figure tQuantile;                    // t(0.975) on n - p degrees of freedom
    int polynomialDegree = -1;           // the polynomial's degree, -1 for the other models
    DataUnitFigures data;
    long double correlation = 0;         // the kernel's r; NaN for the polynomial
    FitErrors errors;                    // the residuals the figures are of
};

// The coefficients a model's fit estimates: 2 for a line, 3 for a parabola
// (the root fit's discarded intercept included); the polynomial's
// coefficient count. 0 outside the catalogue.
int fittedParameters(char key, int polynomialCount);

// A back-transformed coefficient e^a that underflowed to 0 (or into the
// subnormal range, where it keeps too few digits) is as undefined as one
// that overflowed. index: 0 for A, 1 for B.
bool coefficientOutOfRange(const ModelDef& model, int index, long double value);

// Any catalogue key, the polynomial included. X and Y hold pairs 1..n and
// at least 20 readable slots, as the data set does. The uncertainties come
// from the covariance of the line or the parabola the kernel fits to the
// transformed data; a back-transformed coefficient carries them through its
// transform (the interval's ends transformed, the standard error by the
// derivative). A coefficient that is set rather than fitted has none.
// residuals: fitErrors of this same fit where the caller has summed them
// already (the fit command has, for its standard error); summed here otherwise.
// prepared: the same pairs' transforms, shared by the caller's fits of several
// models so that each ln is taken once; made here otherwise.
struct PreparedPairs;
FitStatistics fitStatistics(char key, const long double X[], const long double Y[], int n,
                            const FitErrors* residuals = nullptr, PreparedPairs* prepared = nullptr);
