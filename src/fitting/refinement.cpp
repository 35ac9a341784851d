#include "fitting/refinement.h"
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>
#include "fitting/catalogue.h"
#include "fitting/student_t.h"

// The solver is a short Levenberg-Marquardt of its own rather than a
// library's: with at most three coefficients the whole step is a 3 x 3
// problem, solved from the QR factors of J (never from J'J, whose condition
// is the square of J's), and everything stays in the data's 80-bit type.

namespace {

using Real = long double;
constexpr int MaxP = 3;
constexpr Real Eps = LDBL_EPSILON;
// A gradient whose every column meets the residual vector at a cosine below
// this is stationary; rounding alone leaves it near n·eps, far below.
constexpr Real GradientTolerance = 1e-15L;
// Tries of a larger damping within one iteration before giving up.
constexpr int MaxTries = 40;

struct Problem {
    CurveGradient curve;
    const Real* X;
    const Real* Y;
    std::vector<Real> lnX;   // 1..n
    int n, p;
};

// Residuals y - f, Jacobian columns, SSres at c.
struct Point {
    Real c[MaxP] = {};
    std::vector<Real> r;         // 1..n
    std::vector<Real> J[MaxP];   // 1..n each
    Real ss = 0;
};

enum class Evaluation { Ok, BadValue, BadDerivative };

// Nothing is summed across the call of the curve beyond SSres: the call
// leaves no x87 register alive, so every running sum would go to memory.
Evaluation evaluate(const Problem& pr, Point& pt) {
    Real ss = 0;
    bool derivativesFinite = true;
    for (int i = 1; i <= pr.n; ++i) {
        Real d[3] = {0, 0, 0};
        const Real f = pr.curve(pt.c, pr.X[i], pr.lnX[i], d);
        if (!std::isfinite(f)) return Evaluation::BadValue;
        pt.r[i] = pr.Y[i] - f;
        ss += pt.r[i] * pt.r[i];
        for (int j = 0; j < pr.p; ++j) {
            pt.J[j][i] = d[j];
            // The factors square it: a square beyond the range is an overflow too.
            derivativesFinite = derivativesFinite && std::isfinite(d[j] * d[j]);
        }
    }
    if (!std::isfinite(ss)) return Evaluation::BadValue;
    pt.ss = ss;
    return derivativesFinite ? Evaluation::Ok : Evaluation::BadDerivative;
}

// Householder QR of J: R (upper) and the first p entries of Q'r; with the
// gradient J'r and the column norms on the way.
struct Factors {
    Real R[MaxP][MaxP] = {};
    Real qtr[MaxP] = {};
    Real columnNorm[MaxP] = {};
    Real gradient[MaxP] = {};
};

// The reflections run on the columns of J with r beside them as column p.
// A reflection needs only the sums of products of its own column with the
// others (over the rows from its top down); each sum is one plain loop that
// the processor keeps in a register, and the first reflection reads J and r
// where they are.
Real sumOfProducts(const Real* u, const Real* v, int from, int n) {
    Real sum = 0;
    for (int i = from; i <= n; ++i) sum += u[i] * v[i];
    return sum;
}

// p is a template argument so that the loops over columns unroll.
template <int p>
void factorizeFixed(const Problem& pr, const Point& pt, Factors& f) {
    static thread_local std::vector<Real> a[MaxP + 1];
    const int n = pr.n;
    for (auto& column : a)
        if (column.size() < static_cast<size_t>(n) + 1) column.resize(static_cast<size_t>(n) + 1);
    const Real* col[MaxP + 1];
    for (int j = 0; j < p; ++j) col[j] = pt.J[j].data();
    col[p] = pt.r.data();
    // The column norms and the gradient J'r, a column at a time: the x87
    // stack holds eight numbers, too few for six running sums.
    Real norm2[p] = {}, gradient[p] = {};
    for (int j = 0; j < p; ++j) {
        Real squares = 0, products = 0;
        const Real* c = col[j];
        for (int i = 1; i <= n; ++i) {
            squares += c[i] * c[i];
            products += c[i] * col[p][i];
        }
        norm2[j] = squares;
        gradient[j] = products;
    }
    for (int j = 0; j < p; ++j) {
        f.columnNorm[j] = sqrtl(norm2[j]);
        f.gradient[j] = gradient[j];
    }
    for (int k = 0; k < p; ++k) {
        const int top = k + 1;
        const Real norm = sqrtl(k == 0 ? norm2[0] : sumOfProducts(col[k], col[k], top, n));
        const Real alpha = col[k][top] > 0 ? -norm : norm;
        const Real vTop = col[k][top] - alpha;
        // v = a_k - alpha·e_top; v'v = -alpha·vTop; s_j = v'a_j / v'v.
        const Real vv = -alpha * vTop;
        Real sj[MaxP + 1] = {};
        for (int j = k + 1; j <= p; ++j) {
            const Real dot = k == 0 && j == p ? f.gradient[0] : sumOfProducts(col[k], col[j], top, n);
            sj[j] = vv != 0 ? (dot - alpha * col[j][top]) / vv : 0;
        }
        f.R[k][k] = alpha;
        for (int j = k + 1; j < p; ++j) f.R[k][j] = col[j][top] - sj[j] * vTop;
        f.qtr[k] = col[p][top] - sj[p] * vTop;
        if (k + 1 == p) break;
        if (k + 2 == p) {
            // The last reflection needs two sums of the columns reflected
            // here, its own and r: taken on the fly, nothing stored.
            const int last = k + 1, lastTop = top + 1;
            const Real *u0 = col[last], *w0 = col[p], *v = col[k];
            const Real su = sj[last], sw = sj[p];
            Real uu = 0, uw = 0;
            for (int i = lastTop; i <= n; ++i) {
                const Real u = u0[i] - su * v[i], w = w0[i] - sw * v[i];
                uu += u * u;
                uw += u * w;
            }
            const Real uTop = u0[lastTop] - su * v[lastTop], wTop = w0[lastTop] - sw * v[lastTop];
            const Real lastNorm = sqrtl(uu);
            const Real lastAlpha = uTop > 0 ? -lastNorm : lastNorm;
            const Real lastVTop = uTop - lastAlpha, lastVV = -lastAlpha * lastVTop;
            const Real sr = lastVV != 0 ? (uw - lastAlpha * wTop) / lastVV : 0;
            f.R[last][last] = lastAlpha;
            f.qtr[last] = wTop - sr * lastVTop;
            break;
        }
        for (int j = k + 1; j <= p; ++j) {
            for (int i = top + 1; i <= n; ++i) a[j][i] = col[j][i] - sj[j] * col[k][i];
            col[j] = a[j].data();
        }
    }
}

void factorize(const Problem& pr, const Point& pt, Factors& f) {
    if (pr.p == 1) factorizeFixed<1>(pr, pt, f);
    else if (pr.p == 2) factorizeFixed<2>(pr, pt, f);
    else factorizeFixed<3>(pr, pt, f);
}

// The damped step: least squares of [R; sqrt(lambda)·D] delta = [Q'r; 0],
// by a small Householder QR of that 2p x p stack.
void dampedStep(const Factors& f, const Real D[MaxP], Real lambda, int p, Real delta[MaxP]) {
    Real m[2 * MaxP][MaxP] = {}, rhs[2 * MaxP] = {};
    const Real root = sqrtl(lambda);
    for (int i = 0; i < p; ++i) {
        for (int j = i; j < p; ++j) m[i][j] = f.R[i][j];
        rhs[i] = f.qtr[i];
        m[p + i][i] = root * D[i];
    }
    const int rows = 2 * p;
    for (int k = 0; k < p; ++k) {
        Real norm = 0;
        for (int i = k; i < rows; ++i) norm += m[i][k] * m[i][k];
        norm = sqrtl(norm);
        if (norm == 0) continue;
        const Real alpha = m[k][k] > 0 ? -norm : norm;
        m[k][k] -= alpha;
        const Real vv = -alpha * m[k][k];
        for (int j = k + 1; j < p; ++j) {
            Real s = 0;
            for (int i = k; i < rows; ++i) s += m[i][k] * m[i][j];
            s /= vv;
            for (int i = k; i < rows; ++i) m[i][j] -= s * m[i][k];
        }
        Real s = 0;
        for (int i = k; i < rows; ++i) s += m[i][k] * rhs[i];
        s /= vv;
        for (int i = k; i < rows; ++i) rhs[i] -= s * m[i][k];
        m[k][k] = alpha;
    }
    for (int k = p - 1; k >= 0; --k) {
        Real s = rhs[k];
        for (int j = k + 1; j < p; ++j) s -= m[k][j] * delta[j];
        delta[k] = s / m[k][k];
    }
}

// ||Q'r||² - ||Q'r - R·delta||²: the fall of SSres the linear model promises.
Real predictedFall(const Factors& f, const Real delta[MaxP], int p) {
    Real before = 0, after = 0;
    for (int i = 0; i < p; ++i) {
        Real rd = 0;
        for (int j = i; j < p; ++j) rd += f.R[i][j] * delta[j];
        before += f.qtr[i] * f.qtr[i];
        after += (f.qtr[i] - rd) * (f.qtr[i] - rd);
    }
    return before - after;
}

bool singular(const Factors& f, int p, int n) {
    for (int k = 0; k < p; ++k)
        if (!(fabsl(f.R[k][k]) > 64 * n * Eps * f.columnNorm[k])) return true;
    return false;
}

bool stationary(const Factors& f, const Point& pt, int p) {
    const Real rNorm = sqrtl(pt.ss);
    for (int j = 0; j < p; ++j)
        if (fabsl(f.gradient[j]) > GradientTolerance * f.columnNorm[j] * rNorm) return false;
    return true;
}

int distinctAbscissas(const Real X[], int n, int enough) {
    int count = 0;
    for (int i = 1; i <= n && count < enough; ++i) {
        bool seen = false;
        for (int j = 1; j < i && !seen; ++j) seen = X[j] == X[i];
        if (!seen) ++count;
    }
    return count;
}

Real scaledNorm(const Real D[MaxP], const Real v[MaxP], int p) {
    Real s = 0;
    for (int j = 0; j < p; ++j) s += (D[j] * v[j]) * (D[j] * v[j]);
    return sqrtl(s);
}

// The solver proper: moves `at` towards the minimum, trying each step in
// `trial` and swapping the two when it is taken; the end, the criterion and
// the steps taken.
RefineEnd solve(const Problem& pr, Point*& at, Point* trial, int cap, const char*& criterion, int& iterations) {
    const int p = pr.p;
    Real sumOfSquaresOfY = 0;
    for (int i = 1; i <= pr.n; ++i) sumOfSquaresOfY += pr.Y[i] * pr.Y[i];
    // Residuals at the level of rounding: the start cannot be bettered.
    if (at->ss <= (64 * Eps) * (64 * Eps) * sumOfSquaresOfY) {
        criterion = "the curve meets the data to the precision of the arithmetic";
        return RefineEnd::Converged;
    }
    Factors f;
    Real D[MaxP] = {};
    Real lambda = 1e-3L, nu = 2;
    for (iterations = 0; iterations < cap;) {
        factorize(pr, *at, f);
        if (singular(f, p, pr.n)) return iterations == 0 ? RefineEnd::Singular : RefineEnd::SingularOnTheWay;
        for (int j = 0; j < p; ++j) D[j] = fmaxl(D[j], f.columnNorm[j]);
        if (stationary(f, *at, p)) {
            criterion = "the gradient of SSres vanishes";
            return RefineEnd::Converged;
        }
        bool accepted = false;
        for (int tries = 0; tries < MaxTries && !accepted; ++tries) {
            Real delta[MaxP] = {};
            dampedStep(f, D, lambda, p, delta);
            const Real relativeStep = scaledNorm(D, delta, p) / scaledNorm(D, at->c, p);
            for (int j = 0; j < MaxP; ++j) trial->c[j] = at->c[j] + (j < p ? delta[j] : 0);
            const Evaluation e = evaluate(pr, *trial);
            const Real fall = at->ss - trial->ss, predicted = predictedFall(f, delta, p);
            if (e == Evaluation::Ok && fall > 0) {
                const Real ratio = fall / predicted, before = at->ss;
                std::swap(at, trial);
                ++iterations;
                accepted = true;
                const Real t = 2 * ratio - 1;
                lambda *= fmaxl(1.0L / 3, 1 - t * t * t);
                nu = 2;
                if (relativeStep <= RefineStepTolerance) {
                    criterion = "relative change of the coefficients below 1e-15";
                    return RefineEnd::Converged;
                }
                if (fall <= RefineSumTolerance * before && fabsl(predicted) <= RefineSumTolerance * before) {
                    criterion = "relative change of SSres below 1e-17";
                    return RefineEnd::Converged;
                }
            } else if (relativeStep <= RefineStepTolerance) {
                // Even a step at the level of rounding gains nothing: the
                // current point is the minimum as far as 80 bits can tell.
                criterion = "relative change of the coefficients below 1e-15";
                return RefineEnd::Converged;
            } else {
                lambda *= nu;
                nu *= 2;
            }
        }
        if (!accepted) return RefineEnd::Stuck;
    }
    return RefineEnd::IterationCap;
}

// s²(J'J)^-1 = s² R^-1 R^-T: standard errors, intervals and correlations.
void uncertainties(const Problem& pr, const Point& at, Refinement& out) {
    const int p = pr.p, n = pr.n;
    if (n <= p) return;
    Factors f;
    factorize(pr, at, f);
    if (singular(f, p, n)) return;
    Real inv[MaxP][MaxP] = {};
    for (int j = p - 1; j >= 0; --j) {
        inv[j][j] = 1 / f.R[j][j];
        for (int k = j + 1; k < p; ++k) {
            Real s = 0;
            for (int m = j + 1; m <= k; ++m) s += f.R[j][m] * inv[m][k];
            inv[j][k] = -s / f.R[j][j];
        }
    }
    Real cov[MaxP][MaxP] = {};
    for (int j = 0; j < p; ++j)
        for (int k = 0; k < p; ++k)
            for (int m = (j > k ? j : k); m < p; ++m) cov[j][k] += inv[j][m] * inv[k][m];
    const Real s2 = out.data.sumOfSquares.defined ? out.data.sumOfSquares.value / (n - p) : at.ss / (n - p);
    out.tQuantile = {studentTQuantile(0.975L, n - p), true};
    if (!std::isfinite(out.tQuantile.value)) out.tQuantile = {};
    Real se[MaxP] = {};
    for (int j = 0; j < p; ++j) {
        se[j] = sqrtl(s2 * cov[j][j]);
        if (!std::isfinite(se[j])) continue;
        CoefficientUncertainty& u = out.coefficients[j];
        u.standardError = {se[j], true};
        if (out.tQuantile.defined) {
            u.lower = {at.c[j] - out.tQuantile.value * se[j], true};
            u.upper = {at.c[j] + out.tQuantile.value * se[j], true};
        }
    }
    for (int j = 0; j < p; ++j)
        for (int k = 0; k < p; ++k)
            out.correlation[j][k] = j == k ? 1 : cov[j][k] / sqrtl(cov[j][j] * cov[k][k]);
    out.correlationDefined = true;
}

FittedModel modelOf(char key, const Real c[MaxP], int p) {
    FittedModel m;
    m.modelKey = key;
    m.a = c[0];
    m.b = p >= 2 ? c[1] : 1;
    m.c = p >= 3 ? c[2] : 0;
    return m;
}

}  // namespace

Refinement refineFit(char key, const long double X[], const long double Y[], int n, int cap) {
    Refinement out;
    const ModelDef* def = findModel(key);
    if (!def || !def->gradient) {
        out.end = RefineEnd::NotLeastSquares;
        return out;
    }
    if (n < 0) n = 0;
    static thread_local Problem pr;
    static thread_local Point points[2];
    // Room for every pair, kept from one refinement to the next.
    const size_t slots = static_cast<size_t>(n) + 1;
    if (pr.lnX.size() < slots) {
        pr.lnX.resize(slots);
        for (Point& pt : points) {
            pt.r.resize(slots);
            for (auto& column : pt.J) column.resize(slots);
        }
    }
    Point* current = &points[0];
    Point& start = points[0];
    pr.curve = def->gradient;
    pr.X = X;
    pr.Y = Y;
    pr.n = n;
    pr.p = (def->kernel == Kernel::Quadratic ? 3 : 2) - ((def->backTransform & BIsOne) ? 1 : 0);
    out.parameters = pr.p;
    for (int i = 1; i <= n; ++i) pr.lnX[i] = (def->requirement & NeedsXPositive) ? logl(X[i]) : 0;

    const Real unset = std::numeric_limits<Real>::quiet_NaN();
    Real A = unset, B = unset, C = pr.p == 3 ? unset : 0, r = unset;
    CentredQuadratic centred;
    fitModel(key, X, Y, n, A, B, C, r, &centred);
    start.c[0] = A;
    start.c[1] = B;
    start.c[2] = C;
    out.start = out.model = modelOf(key, start.c, pr.p);
    // The kernel's own values at the pairs, while the start stands unmoved.
    out.start.centred = out.model.centred = centred;
    if (distinctAbscissas(X, n, pr.p) < pr.p) {
        out.end = RefineEnd::TooFewAbscissas;
        return out;
    }
    for (int j = 0; j < pr.p; ++j)
        if (!std::isfinite(start.c[j])) return out;   // NoStart
    const Evaluation e = evaluate(pr, start);
    out.startSumOfSquares = out.sumOfSquares = start.ss;
    if (e != Evaluation::Ok) {
        out.end = e == Evaluation::BadValue ? RefineEnd::NotEvaluable : RefineEnd::DerivativeOverflow;
        return out;
    }
    // Where the kernel fitted about the centre, the start's own sum by the
    // centred form, which keeps the digits the power form's terms cancel.
    if (centred.formed) {
        const FitErrors startErrors = fitErrors(X, Y, n, out.start);
        if (startErrors.counted == n) out.startSumOfSquares = out.sumOfSquares = startErrors.sumOfSquares;
    }
    const Real startC[MaxP] = {start.c[0], start.c[1], start.c[2]};
    out.end = solve(pr, current, &points[1], cap, out.criterion, out.iterations);
    Point& at = *current;
    const bool unmoved = at.c[0] == startC[0] && at.c[1] == startC[1] && at.c[2] == startC[2];
    if (!unmoved) out.sumOfSquares = at.ss;
    if (out.end != RefineEnd::Converged) return out;

    // The figures of the data's units, by the same residual sums as --stats.
    // Every step taken lowered SSres, so the curve is never worse than the start.
    FittedModel refined = modelOf(key, at.c, pr.p);
    if (unmoved) refined.centred = centred;
    const FitErrors errors = fitErrors(X, Y, n, refined);
    if (errors.counted != n) return out;
    out.model = refined;
    out.data = dataUnitFigures(errors, pr.p, Y, n, n > pr.p && exactResiduals(refined, X, Y, n, errors));
    uncertainties(pr, at, out);
    return out;
}

const char* refineEndText(RefineEnd end) {
    switch (end) {
        case RefineEnd::Converged:          return "converged";
        case RefineEnd::NotLeastSquares:    return "the polynomial is not a least-squares fit";
        case RefineEnd::NoStart:            return "the linearised fit gives no finite coefficients to start from";
        case RefineEnd::NotEvaluable:       return "the curve cannot be evaluated at every data abscissa from the linearised start";
        case RefineEnd::DerivativeOverflow: return "a derivative of the curve overflows the extended range";
        case RefineEnd::TooFewAbscissas:    return "fewer distinct abscissas than coefficients: J'J is singular";
        case RefineEnd::Singular:           return "J'J is singular: the data do not fix every coefficient";
        case RefineEnd::SingularOnTheWay:   return "the steps ran into coefficients where J'J is singular "
                                                   "(the curve's pole among the data?)";
        case RefineEnd::IterationCap:       return "no convergence within the iteration cap";
        case RefineEnd::Stuck:              return "no step lowers the residual sum of squares, yet it is not at a minimum";
    }
    return "";
}
