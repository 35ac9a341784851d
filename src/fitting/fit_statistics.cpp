/*
 * Computes standard errors, confidence intervals and goodness-of-fit figures for one model.
 * fitStatistics transforms the pairs, runs the kernel and keeps two sets of coefficients: the
 * kernel's own, from which lineErrors or quadraticErrors derive errors on the transformed scale,
 * and the back-transformed ones, whose curve is compared with the original pairs by figuresOf and
 * dataUnitFigures. uncertainty joins the two scales by carrying errors and interval ends through
 * exp. Data arrays are read from index 1 to n, and a figure that cannot be given is marked
 * undefined, usually with a reason.
 */
#include "fitting/fit_statistics.h"
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include "fitting/catalogue.h"
#include "fitting/kernels.h"
#include "fitting/student_t.h"

namespace {

// Two-sided 95 %: the upper 2.5 % point.
constexpr long double UpperPoint = 0.975L;

// Overflow, NaN and the root of a negative variance all end here as an undefined figure, so the
// formulas that call this need no checks of their own.
Figure figureOf(long double v) {
    return {v, std::isfinite(v), std::isfinite(v) ? nullptr : "outside the 80-bit range"};
}

// Standard errors of the kernel's coefficients (line: slope, intercept;
// parabola: a, b, c), from s^2 (X'X)^-1.
struct KernelErrors {
    // Left undefined and without a reason when an error function returns early; fitStatistics then
    // supplies the reason.
    Figure se[3];
};

// Sums of squares about the mean, in one pass: the deviations are taken
// from the first value, d = v - v1, and S = sum d² - (sum d)² / n. As
// (v1 - mean)² <= S, the two terms are at most n + 1 times S, so the
// subtraction costs at most log10(n + 1) of the 19 digits.
struct SpreadSums {
    // `first` must be set to one of the values before add is called. For 2001, 2002, 2003 the
    // deviations are 0, 1, 2, so the sum is 3 and the squares 5, about(3) = 5 - 9/3 = 2 and
    // mean(3) = 2001 + 1 = 2002.
    long double first = 0, sum = 0, sumOfSquares = 0;
    void add(long double v) {
        const long double d = v - first;
        sum += d;
        sumOfSquares += d * d;
    }
    long double about(int n) const { return sumOfSquares - sum * sum / n; }
    long double mean(int n) const { return first + sum / n; }
};

KernelErrors lineErrors(const long double x[], const long double y[], int n, long double slope,
                        long double intercept) {
    KernelErrors k;
    // Two coefficients use up two pairs, and the divisor n - 2 below must stay positive.
    if (n <= 2) return k;
    SpreadSums sx{x[1]};
    long double ss = 0;
    for (int i = 1; i <= n; ++i) {
        sx.add(x[i]);
        const long double e = y[i] - (intercept + slope * x[i]);
        ss += e * e;
    }
    const long double sxx = sx.about(n), mean = sx.mean(n);
    // Written as a negation so that a NaN is turned away along with zero.
    if (!(sxx > 0)) return k;
    const long double s2 = ss / (n - 2);
    k.se[0] = figureOf(sqrtl(s2 / sxx));
    // The second term grows with the mean's distance from zero: for x = 1, 2, 3 the factor is 1/3
    // + 4/2, about 2.33.
    k.se[1] = figureOf(sqrtl(s2 * (1.0L / n + mean * mean / sxx)));
    return k;
}

// Here a is the constant term, b the linear and c the quadratic one, the order in which se is
// filled.
KernelErrors quadraticErrors(const long double x[], const long double y[], int n, long double a,
                             long double b, long double c, const CentredQuadratic* centred) {
    KernelErrors k;
    if (n <= 3) return k;
    long double sx = 0;
    for (int i = 1; i <= n; ++i) sx += x[i];
    // Centring keeps the fourth powers small beside the spread. The mean need not be exact: s1
    // stays in the formulas, and the shift back uses the same m.
    const long double m = sx / n;
    long double s1 = 0, s2 = 0, s3 = 0, s4 = 0, ss = 0;
    for (int i = 1; i <= n; ++i) {
        const long double u = x[i] - m, uu = u * u;
        s1 += u;
        s2 += uu;
        s3 += uu * u;
        s4 += uu * uu;
        const long double e = y[i] - (b * x[i] + a + x[i] * x[i] * c);
        ss += e * e;
    }
    // Where the power form cancels at the pairs, their residuals again by the
    // centred form: apart, so the usual case's loop stays as it was.
    if (centred && centred->formed) {
        ss = 0;
        for (int i = 1; i <= n; ++i) {
            const long double e = y[i] - quadraticValue(a, b, c, centred, x[i]);
            ss += e * e;
        }
    }
    // The inverse of the symmetric matrix (n s1 s2; s1 s2 s3; s2 s3 s4).
    const long double c00 = s2 * s4 - s3 * s3, c01 = s2 * s3 - s1 * s4, c02 = s1 * s3 - s2 * s2;
    // These are cofactors; dividing them by det gives the entries of the inverse.
    const long double c11 = n * s4 - s2 * s2, c12 = s1 * s2 - n * s3, c22 = n * s2 - s1 * s1;
    const long double det = n * c00 + s1 * c01 + s2 * c02;
    // With three distinct abscissas the determinant is positive in exact arithmetic, so zero or
    // less means that rounding has consumed it.
    if (!(det > 0) || !std::isfinite(det)) return k;
    const long double s2res = ss / (n - 3);
    // Back from u = x - m: a = α - βm + γm², b = β - 2γm, c = γ.
    const long double va = (c00 - 2 * m * c01 + 2 * m * m * c02 + m * m * c11 - 2 * m * m * m * c12
                            + m * m * m * m * c22) / det;
    // The variance of β - 2γm, covariance included; with m = 0 it is just c11 / det.
    const long double vb = (c11 - 4 * m * c12 + 4 * m * m * c22) / det;
    const long double vc = c22 / det;
    k.se[0] = figureOf(sqrtl(s2res * va));
    k.se[1] = figureOf(sqrtl(s2res * vb));
    k.se[2] = figureOf(sqrtl(s2res * vc));
    return k;
}

// The interval v ± t·se, then carried through exp when the coefficient is exponentiated.
CoefficientUncertainty uncertainty(long double v, Figure se, Figure t, bool exponentiated) {
    CoefficientUncertainty u;
    // Without a standard error all three figures stay absent; without t only the interval does.
    if (!se.defined || !std::isfinite(v)) return u;
    u.standardError = se;
    if (t.defined) {
        u.lower = figureOf(v - t.value * se.value);
        u.upper = figureOf(v + t.value * se.value);
    }
    if (exponentiated) {
        // The derivative of exp at v is exp(v). For v = 0, se = 0.1 and t = 2 the error stays 0.1,
        // while the interval -0.2 to 0.2 becomes about 0.819 to 1.221, no longer symmetric about
        // 1. As exp is increasing, the ends keep their order.
        u.standardError = figureOf(expl(v) * se.value);
        if (u.lower.defined) u.lower = figureOf(expl(u.lower.value));
        if (u.upper.defined) u.upper = figureOf(expl(u.upper.value));
    }
    return u;
}

}  // namespace

bool coefficientOutOfRange(const ModelDef& m, int index, long double value) {
    if (!std::isfinite(value)) return true;
    const bool exponentiated = (index == 0 && (m.backTransform & ExpA)) || (index == 1 && (m.backTransform & ExpB));
    // Only an exponentiated coefficient can underflow this way: e^-11360 is already subnormal,
    // whereas a plain slope of 0 is a valid result.
    return exponentiated && fabsl(value) < LDBL_MIN;
}

int fittedParameters(char key, int polynomialCount) {
    const ModelDef* m = findModel(key);
    if (!m) return 0;
    switch (m->kernel) {
        case Kernel::Line:       return 2;
        case Kernel::Quadratic:  return 3;
        case Kernel::Polynomial: return polynomialCount;
    }
    return 0;
}

bool exactResiduals(const FittedModel& model, const long double X[], const long double Y[], int n,
                    const FitErrors& errors) {
    // A pair without a computable fitted value rules out an exact fit.
    if (errors.counted != n || n < 1) return false;
    // For 10 pairs this is 640 ε, a relative tolerance of about 6.9e-17.
    const long double tolerance = ExactFitRoundings * n * LDBL_EPSILON;
    // Each |f| is at most |y| + the largest error.
    long double largestY = 0;
    for (int i = 1; i <= n; ++i) {
        const long double a = fabsl(Y[i]);
        if (a > largestY) largestY = a;
    }
    // A necessary condition only: if the largest error exceeds this bound, at least one pair must
    // fail the test below, so the curve need not be evaluated again.
    if (!(errors.maximum <= tolerance * (largestY + errors.maximum))) return false;
    for (int i = 1; i <= n; ++i) {
        const long double f = fittedValue(model, X[i]);
        // Inclusive, so a pair with y = 0 and f = 0 passes although its tolerance is zero.
        if (!(fabsl(Y[i] - f) <= tolerance * fmaxl(fabsl(Y[i]), fabsl(f)))) return false;
    }
    return true;
}

DataUnitFigures dataUnitFigures(const FitErrors& errors, int p, const long double Y[], int n, bool exactFit) {
    DataUnitFigures f;
    f.parameters = p;
    f.degreesOfFreedom = n > p ? n - p : 0;
    // The comparison report's sums, so the figures agree with its standard error.
    if (errors.counted != n || n < 1 || !std::isfinite(errors.sumOfSquares)) {
        const char* why = errors.counted != n ? "the curve cannot be computed at every pair"
                                              : "the residual sum of squares is not finite";
        for (Figure* g : {&f.sumOfSquares, &f.rSquared, &f.rootMeanSquareError, &f.aicc}) g->reason = why;
        return f;
    }
    const long double ss = errors.sumOfSquares;
    f.sumOfSquares = {ss, true};
    SpreadSums sy{Y[1]};
    for (int i = 1; i <= n; ++i) sy.add(Y[i]);
    const long double sst = sy.about(n);
    // May be negative, since a fit made on transformed data need not beat the mean in the original
    // units: ss = 3 against sst = 2 gives -0.5.
    if (sst > 0 && std::isfinite(sst)) f.rSquared = figureOf(1 - ss / sst);
    else f.rSquared.reason = "the ordinates have no spread";
    if (n > p) f.rootMeanSquareError = figureOf(sqrtl(ss / (n - p)));
    f.exactFit = n > p && exactFit;
    const int K = p + 1;
    if (n <= p) f.rootMeanSquareError.reason = "no degrees of freedom";
    if (f.exactFit) {
        // The residual sum is then rounding noise, and its logarithm would say nothing about the
        // model.
        f.aicc.reason = "exact fit";
    } else if (n - K - 1 <= 0) {
        // A line has p = 2 and K = 3, so it needs at least 5 pairs.
        f.aicc.reason = "too few pairs for the small-sample correction";
    } else if (!(ss > 0)) {
        f.aicc.reason = "zero residual sum of squares";
    } else {
        // With n = 10 and p = 2, K is 3 and the correction added below is 2·3·4 / 6 = 4. The 2.0L
        // factor keeps that quotient out of integer division.
        const long double aic = n * logl(2 * std::numbers::pi_v<long double> * ss / n) + n + 2.0L * K;
        f.aicc = figureOf(aic + 2.0L * K * (K + 1) / (n - K - 1));
    }
    return f;
}

namespace {
DataUnitFigures figuresOf(const FittedModel& model, int p, const long double X[], const long double Y[], int n,
                          const FitErrors* residuals, FitErrors& errors) {
    // Assigned before the next line reads it, and left with the caller as the sums its figures
    // rest on.
    errors = residuals ? *residuals : fitErrors(X, Y, n, model);
    return dataUnitFigures(errors, p, Y, n, n > p && exactResiduals(model, X, Y, n, errors));
}
}  // namespace

FitStatistics fitStatistics(char key, const long double X[], const long double Y[], int n,
                            const FitErrors* residuals, PreparedPairs* prepared) {
    FitStatistics s;
    const ModelDef* def = findModel(key);
    if (!def || n < 1) return s;
    s.model.modelKey = key;
    if (def->kernel == Kernel::Polynomial) {
        int16_t count = 0;
        newtonPolynomial(X, Y, n, s.model.poly, count, &s.model.newton);
        s.model.polyCount = count;
        s.fitted = true;
        s.polynomialDegree = count - 1;
        s.correlation = std::numeric_limits<long double>::quiet_NaN();
        s.data = figuresOf(s.model, count, X, Y, n, residuals, s.errors);
        return s;
    }
    PreparedPairs own;   // its arrays freed on return
    // The transforms are made here only when the caller shares none.
    if (!prepared) preparePairs(own, X, Y, n);
    PreparedPairs& pairs = prepared ? *prepared : own;
    const long double* xp = preparedSide(pairs, 0, def->xPrime);
    const long double* yp = preparedSide(pairs, 1, def->yPrime);
    // The kernel's coefficients, bound to A, B, C, before the back-transform
    // makes them the graph's; a kernel that writes nothing leaves the NaNs.
    const long double unset = std::numeric_limits<long double>::quiet_NaN();
    long double kernelValue[3] = {unset, unset, unset};
    long double r = unset;
    fitKernel(*def, xp, yp, n, kernelValue[0], kernelValue[1], kernelValue[2], r, &s.model.centred);
    // A degenerate kernel leaves both at NaN, and `fitted` then stays false.
    if (std::isnan(kernelValue[0]) && std::isnan(r)) return s;
    s.fitted = true;
    s.correlation = r;
    s.model.a = kernelValue[0];
    s.model.b = kernelValue[1];
    s.model.c = kernelValue[2];
    // Changes the model's A and B in place, which is why kernelValue stays apart: the errors below
    // belong to the untransformed coefficients.
    backTransform(*def, s.model.a, s.model.b);

    const int p = fittedParameters(key, 0);
    s.tQuantile = n > p ? figureOf(studentTQuantile(UpperPoint, n - p)) : Figure{};
    KernelErrors errors;
    if (def->kernel == Kernel::Quadratic) {
        errors = quadraticErrors(xp, yp, n, kernelValue[0], kernelValue[1], kernelValue[2], &s.model.centred);
        s.coefficientCount = 3;
    } else {
        // The line's own slope and intercept, wherever the recipe binds them.
        const bool slopeToA = def->binding == Binding::SlopeToA;
        const long double slope = slopeToA ? kernelValue[0] : kernelValue[1];
        const long double intercept = slopeToA ? kernelValue[1] : kernelValue[0];
        const KernelErrors line = lineErrors(xp, yp, n, slope, intercept);
        // Back from slope and intercept to A and B: unless the slope is bound to A, A is the
        // intercept and takes se[1].
        errors.se[0] = slopeToA ? line.se[0] : line.se[1];
        errors.se[1] = slopeToA ? line.se[1] : line.se[0];
        s.coefficientCount = 2;
    }
    const long double fitted[3] = {s.model.a, s.model.b, s.model.c};
    bool outOfRange = false;
    for (int i = 0; i < s.coefficientCount; ++i) {
        const bool exponentiated = (i == 0 && (def->backTransform & ExpA)) || (i == 1 && (def->backTransform & ExpB));
        const bool setNotFitted = i == 1 && (def->backTransform & BIsOne);
        CoefficientUncertainty& u = s.coefficients[i];
        if (setNotFitted) {
            u.standardError.reason = u.lower.reason = u.upper.reason = "set to 1, not fitted";
            continue;
        }
        // Tested before uncertainty, which sees only the kernel's value: with a finite exponent of
        // -12000, exp gives 0 and the standard error would come out as a defined 0.
        if (coefficientOutOfRange(*def, i, fitted[i])) {
            outOfRange = true;
            const char* why = "the coefficient is outside the 80-bit range";
            u.standardError.reason = u.lower.reason = u.upper.reason = why;
            continue;
        }
        u = uncertainty(kernelValue[i], errors.se[i], s.tQuantile, exponentiated);
        const char* why = n <= p ? "no degrees of freedom" : "outside the 80-bit range";
        // Only empty reasons are filled, so one already given by figureOf stands.
        for (Figure* g : {&u.standardError, &u.lower, &u.upper})
            if (!g->defined && !g->reason) g->reason = why;
    }
    // The residuals are taken with the back-transformed model on the original pairs, not on xp and
    // yp.
    s.data = figuresOf(s.model, p, X, Y, n, residuals, s.errors);
    if (outOfRange) {
        // The curve of a coefficient that left the range is not the fit's.
        const DataUnitFigures kept = s.data;
        // The reset also clears exactFit; the two counts are restored because they depend only on
        // n and p.
        s.data = DataUnitFigures{};
        s.data.parameters = kept.parameters;
        s.data.degreesOfFreedom = kept.degreesOfFreedom;
        for (Figure* g : {&s.data.sumOfSquares, &s.data.rSquared, &s.data.rootMeanSquareError, &s.data.aicc})
            g->reason = "a coefficient is outside the 80-bit range";
    }
    return s;
}
