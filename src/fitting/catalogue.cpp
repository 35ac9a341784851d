#include "fitting/catalogue.h"
#include "fitting/kernels.h"
#include "numbers/safeguards.h"
#include <cmath>
#include <limits>
#include <numbers>

// Divisions by zero and overflowing exponentials at poles are left to IEEE
// arithmetic (infinities and NaNs), which the plotters step over.
static_assert(std::numeric_limits<long double>::is_iec559, "IEEE extended arithmetic expected");

namespace {

constexpr int MaxScratch = MaxFitPairs;
constexpr long double Pi = 3.14159265358979323846264338327950288L;

using enum Transform;
using enum Kernel;
using enum Binding;
using enum SlotValue;
using enum PoleRule;
using enum Domain;
using enum CoefficientLines;
using Real = long double;

// Σ (fitted(i) - y[i])², term by term in pair order.
template <typename Fitted>
Real squares(const Real y[], int n, Fitted fitted) {
    Real ss = 0;
    for (int i = 1; i <= n; ++i) {
        const Real e = fitted(i) - y[i];
        ss += e * e;
    }
    return ss;
}

}  // namespace

// One row per model; the screens, the ranking and the command line read every
// key list, count, formula and text of a model from here.
// To add a model: add its row (a new key, its texts, recipe,
// family slots, poles, formulas and the ranking's residual sum), raise
// ModelCount and give it the next equationSlot. The command line, the menu's
// columns, the graph's texts, the ranking's key list and the closing screen
// follow by themselves. What still needs a decision, as their layouts are
// fixed: the curve-fit menu's places (nine rows on the left, seven on the
// right, with H and I below G, and H and I themselves taken as ranking
// keys), the ranking screen's fifteen rows (MaxRankingEntries), and where the
// overlay and coefficient screen put a new kind of coefficient list.
const ModelDef ModelCatalogue[ModelCount] = {
    {'1', "(1) LINEAR FIT ", "    Y=A+B*X", "Linear Fit", "Y=A+B*X", 1, "Linear Fit",
     NeedsNothing, Same, Same, Line, SlopeToB, KeepAsFitted,
     1, {{1, A}, {2, B}, {7, One}, {12, One}, {13, One}, {15, One}}, None, None,
     [](Real A, Real B, Real, Real x) { return x * B + A; },
     AnyX, ValuePole::None, nullptr, false, SlopeIntercept,
     [](const Real c[3], Real x, Real, Real d[3]) { d[0] = 1; d[1] = x; return c[0] + c[1] * x; },
     Hoist::None,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return f.B * x[i] + f.A; }); }},
    {'2', "(2) POWER FIT ", "    Y=A*X^B", "Power Fit", "Y=A*X^B", 2, "Power Fit",
     NeedsXPositive | NeedsYPositive, Ln, Ln, Line, SlopeToB, ExpA,
     2, {{1, A}, {2, B}, {10, One}, {12, One}, {13, One}}, None, None,
     [](Real A, Real B, Real, Real x) { return clampedExp(logl(x) * B) * A; },
     PositiveX, ValuePole::None, nullptr, true, SlopeIntercept,
     [](const Real c[3], Real, Real L, Real d[3]) { d[0] = clampedExp(c[1] * L); const Real f = c[0] * d[0]; d[1] = f * L; return f; },
     Hoist::None,
     [](const HoistedFit& f, const Real[], const Real y[], const Real L[], int n) { return squares(y, n, [&](int i) { return clampedExp(L[i] * f.B) * f.A; }); }},
    {'3', "(3) EXPONENTIAL FIT", "    Y=A*e^(B*X)", "Exponential Fit", "Y=A*e^(B*X)", 0, "Exponential Fit",
     NeedsYPositive, Same, Ln, Line, SlopeToB, ExpA,
     1, {{4, A}, {5, B}, {7, One}, {12, One}, {13, One}, {15, One}}, None, None,
     // The value calculation's prompt asks again for x <= 0 here too, though
     // the curve is defined everywhere: the prompt's rule is its own, not the
     // curve's domain.
     [](Real A, Real B, Real, Real x) { return clampedExp(B * x) * A; },
     AnyX, ValuePole::None, nullptr, true, SlopeIntercept,
     [](const Real c[3], Real x, Real, Real d[3]) { d[0] = clampedExp(c[1] * x); const Real f = c[0] * d[0]; d[1] = f * x; return f; },
     Hoist::None,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return clampedExp(f.B * x[i]) * f.A; }); }},
    {'4', "(4) LOGARITHM FIT", "    Y=A+B*LN(X)", "Logarithm Fit", "Y=A+B*LN(X)", 4, "Logarithm Fit",
     NeedsXPositive, Ln, Same, Line, SlopeToB, KeepAsFitted,
     2, {{3, A}, {4, B}, {10, One}, {12, One}, {13, One}}, None, None,
     [](Real A, Real B, Real, Real x) { return logl(x) * B + A; },
     PositiveX, ValuePole::None, nullptr, true, SlopeIntercept,
     [](const Real c[3], Real, Real L, Real d[3]) { d[0] = 1; d[1] = L; return c[0] + c[1] * L; },
     Hoist::None,
     [](const HoistedFit& f, const Real[], const Real y[], const Real L[], int n) { return squares(y, n, [&](int i) { return L[i] * f.B + f.A; }); }},
    {'5', "(5) QUADRATIC FIT", "    Y=A+B*X+C*X^2", "Quadratic Fit", "Y=A+B*X+C*X^2", 15, "Quadratic Fit",
     NeedsThreePairs, Same, Same, Quadratic, SlopeToB, KeepAsFitted,
     1, {{1, A}, {2, B}, {3, C}, {7, One}, {12, One}, {13, One}, {15, One}}, None, None,
     [](Real A, Real B, Real C, Real x) { return (B * x + A) + (x * x) * C; },
     AnyX, ValuePole::None, nullptr, false, ABC,
     [](const Real c[3], Real x, Real, Real d[3]) { d[0] = 1; d[1] = x; d[2] = x * x; return c[0] + c[1] * x + c[2] * (x * x); },
     Hoist::None,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return f.B * x[i] + f.A + x[i] * x[i] * f.C; }); }},
    {'6', "(6) POLYNOMIAL FIT", "    Y=A+B*X+C*X^2...", "Polynomial Fit", "Y=A+B*X^1+C*X^2+D*X^3+E*X^4...", 3,
     nullptr,
     NeedsDistinctX, Same, Same, Polynomial, SlopeToB, KeepAsFitted,
     0, {}, None, None,
     nullptr,
     AnyX, ValuePole::None, nullptr, false, Lettered,
     nullptr},
    {'7', "(7) HYPERBOLIC FIT", "    Y=A+B/X", "Hyperbolic Fit", "Y=A+B/X", 5, "Hyperbolic Fit",
     NeedsXNonZero, Reciprocal, Same, Line, SlopeToB, KeepAsFitted,
     1, {{1, A}, {6, B}, {7, One}, {13, One}}, AtZero, None,
     [](Real A, Real B, Real, Real x) { return B / x + A; },
     AnyX, ValuePole::AtZero, nullptr, false, Empty,
     [](const Real c[3], Real x, Real, Real d[3]) { d[0] = 1; d[1] = 1 / x; return c[0] + c[1] / x; },
     Hoist::None,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return f.B / x[i] + f.A; }); }},
    {'8', "(8) MODIFIED GEOMETRIC FIT", "    Y=A*X^(B/X)", "Modified Geometric", "Y=A*X^(B/X)", 6,
     "Modified Geometric Fit",
     NeedsXPositive | NeedsYPositive, LnOverX, Ln, Line, SlopeToB, ExpA,
     2, {{5, A}, {6, B}, {10, One}, {12, One}, {13, One}}, None, None,
     [](Real A, Real B, Real, Real x) { return clampedExp(logl(A) + (B / x) * logl(x)); },
     PositiveX, ValuePole::None, nullptr, false, Empty,
     [](const Real c[3], Real x, Real L, Real d[3]) { d[0] = clampedExp((c[1] / x) * L); const Real f = c[0] * d[0]; d[1] = f * (L / x); return f; },
     Hoist::LnA,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real L[], int n) { return squares(y, n, [&](int i) { return clampedExp(f.k + (f.B / x[i]) * L[i]); }); }},
    {'9', "(9) MODIFED EXPONENTIAL FIT", "    Y=A*e^(B/X)", "Modified Exponential", "Y=A*e^(B/X)", 7,
     "Modified Exponential Fit",
     NeedsXNonZero | NeedsYPositive, Reciprocal, Ln, Line, SlopeToB, ExpA,
     1, {{11, A}, {12, B}, {7, One}, {13, One}}, AtZero, None,
     [](Real A, Real B, Real, Real x) { return clampedExp(B / x) * A; },
     AnyX, ValuePole::AtZero, nullptr, false, Empty,
     [](const Real c[3], Real x, Real, Real d[3]) { d[0] = clampedExp(c[1] / x); const Real f = c[0] * d[0]; d[1] = f / x; return f; },
     Hoist::None,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return clampedExp(f.B / x[i]) * f.A; }); }},
    {'A', "(A) RECIPROCAL LOGARITHM FIT", "    Y=1/(A+B*LN(X))", "Reciprocal Logarithm", "Y=1/(A+B*LN(X))", 9,
     "Reciprocal Logarithm Fit",
     NeedsXPositive | NeedsYNonZero, Ln, Reciprocal, Line, SlopeToB, KeepAsFitted,
     2, {{10, A}, {11, B}, {12, One}, {13, One}, {14, One}}, LogRoot, None,
     [](Real A, Real B, Real, Real x) { return 1 / (logl(x) * B + A); },
     PositiveX, ValuePole::LogRoot, nullptr, false, Empty,
     [](const Real c[3], Real, Real L, Real d[3]) { const Real f = 1 / (c[0] + c[1] * L); d[0] = -(f * f); d[1] = d[0] * L; return f; },
     Hoist::None,
     [](const HoistedFit& f, const Real[], const Real y[], const Real L[], int n) { return squares(y, n, [&](int i) { return 1.0L / (L[i] * f.B + f.A); }); }},
    {'B', "(B) MODIFIED POWER FIT", "    Y=A*B^X", "Modified Power Fit", "Y=A*B^X", 8, "Modified Power Fit",
     NeedsYPositive, Same, Ln, Line, SlopeToB, ExpA | ExpB,
     2, {{9, A}, {13, B}, {10, One}, {12, One}}, None, None,
     [](Real A, Real B, Real, Real x) { return clampedExp(logl(B) * x) * A; },
     AnyX, ValuePole::None, nullptr, false, Empty,
     [](const Real c[3], Real x, Real, Real d[3]) { d[0] = clampedExp(logl(c[1]) * x); const Real f = c[0] * d[0]; d[1] = f * x / c[1]; return f; },
     Hoist::LnB,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return clampedExp(f.k * x[i]) * f.A; }); }},
    {'C', "(C) SUPER GEOMETRIC FIT", "    Y=A*X^(B*X)", "Super Geometric", "Y=A*X^(B*X)", 13, "Super Geometric Fit",
     NeedsXPositive | NeedsYPositive, LnTimesX, Ln, Line, SlopeToB, ExpA,
     2, {{7, A}, {8, B}, {10, One}, {12, One}, {13, One}}, None, None,
     [](Real A, Real B, Real, Real x) { return clampedExp(logl(A) + (B * x) * logl(x)); },
     PositiveX, ValuePole::None, nullptr, false, Empty,
     [](const Real c[3], Real x, Real L, Real d[3]) { d[0] = clampedExp(c[1] * x * L); const Real f = c[0] * d[0]; d[1] = f * (x * L); return f; },
     Hoist::LnA,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real L[], int n) { return squares(y, n, [&](int i) { return clampedExp(f.k + f.B * x[i] * L[i]); }); }},
    {'D', "(D) RECIPROCAL HYPERBOLA", "    Y=X/(A+B*X)", "Reciprocal Hyperbola", "Y=X/(A+B*X)", 10,
     "Reciprocal Hyperbolic Fit",
     NeedsXNonZero | NeedsYNonZero, Reciprocal, Reciprocal, Line, SlopeToA, KeepAsFitted,
     1, {{2, One}, {7, A}, {8, B}, {12, One}, {13, One}, {15, One}}, LineRoot, AtZero,
     // The plot breaks the curve at x = 0 as well, where the fit's 1/x has no
     // data; the curve itself is finite there, and the value calculation shows
     // its value 0, refusing only the root of the denominator.
     [](Real A, Real B, Real, Real x) { return x / (B * x + A); },
     AnyX, ValuePole::LineRoot, nullptr, false, Empty,
     [](const Real c[3], Real x, Real, Real d[3]) { const Real u = c[0] + c[1] * x, f = x / u; d[0] = -(f / u); d[1] = d[0] * x; return f; },
     Hoist::None,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return x[i] / (f.A + f.B * x[i]); }); }},
    {'E', "(E) RECIPROCAL QUADRATIC", "    Y=1/(A+B*X+C*X^2)", "Reciprocal Quadratic", "Y=1/(A+B*X+C*X^2)", 12,
     "Reciprocal Quadratic Fit",
     NeedsYNonZero, Same, Reciprocal, Quadratic, SlopeToB, KeepAsFitted,
     1, {{7, One}, {9, B}, {10, C}, {12, One}, {13, A}, {14, One}, {15, One}}, QuadraticRoots, QuadraticRoots,
     // The value calculation finds the roots its own way (see valueRefused):
     // without real roots it refuses x = pi, where the plot has no pole, and
     // with C = 0 it leaves the line's zero to the result check.
     [](Real A, Real B, Real C, Real x) { return 1 / ((B * x + A) + (x * x) * C); },
     AnyX, ValuePole::QuadraticRoots, nullptr, false, Empty,
     [](const Real c[3], Real x, Real, Real d[3]) { const Real f = 1 / (c[0] + c[1] * x + c[2] * (x * x)); d[0] = -(f * f); d[1] = d[0] * x; d[2] = d[1] * x; return f; },
     Hoist::None,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return 1.0L / (f.B * x[i] + f.A + x[i] * x[i] * f.C); }); }},
    {'F', "(F) ROOT", "    Y=A^(1/X)", "Root Fit", "Y=A^(B/X)", 11, "Root Fit",
     NeedsXNonZero | NeedsYPositive, Reciprocal, Ln, Line, SlopeToA, ExpA | BIsOne,
     2, {{12, A}, {15, One}, {10, One}, {13, One}}, None, None,
     // Each screen keeps its own formula: the comparison report multiplies ln A
     // by 1/x, the value calculation divides it by x, and the two may differ
     // in the last bit. The value calculation refuses x = 0, where 1/x has no
     // value; the plot needs no pole there, as it draws family 2 for x > 0 only.
     [](Real A, Real, Real, Real x) { return clampedExp((1 / x) * logl(A)); },
     NonZeroX, ValuePole::None,
     [](Real A, Real, Real, Real x) { return clampedExp(logl(A) / x); }, false, Empty,
     [](const Real c[3], Real x, Real, Real d[3]) { const Real f = clampedExp(logl(c[0]) / x); d[0] = f / (c[0] * x); return f; },
     Hoist::LnA,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return clampedExp((1.0L / x[i]) * f.k); }); }},
    {'G', "(G) RECIPROCAL LINE", "    Y=1/(A+B*X)", "Reciprocal Line", "Y=1/(A+B*X)", 14, "Reciprocal Linear Fit",
     NeedsYNonZero, Same, Reciprocal, Line, SlopeToB, KeepAsFitted,
     1, {{7, One}, {9, B}, {12, One}, {13, A}, {14, One}, {15, One}}, LineRoot, None,
     [](Real A, Real B, Real, Real x) { return 1 / (B * x + A); },
     AnyX, ValuePole::LineRoot, nullptr, false, Empty,
     [](const Real c[3], Real x, Real, Real d[3]) { const Real f = 1 / (c[0] + c[1] * x); d[0] = -(f * f); d[1] = d[0] * x; return f; },
     Hoist::None,
     [](const HoistedFit& f, const Real x[], const Real y[], const Real[], int n) { return squares(y, n, [&](int i) { return 1.0L / (f.B * x[i] + f.A); }); }},
};

const ModelDef* findModel(char key) {
    for (const ModelDef& m : ModelCatalogue)
        if (m.key == key) return &m;
    return nullptr;
}

namespace {
struct KeyLists {
    char all[ModelCount + 1] = {};
    char ranked[ModelCount + 1] = {};
    KeyLists() {
        int r = 0;
        for (int i = 0; i < ModelCount; ++i) {
            all[i] = ModelCatalogue[i].key;
            if (ModelCatalogue[i].rankingName) ranked[r++] = ModelCatalogue[i].key;
        }
    }
};
const KeyLists& keyLists() {
    static const KeyLists lists;
    return lists;
}
}  // namespace

const char* modelKeys() { return keyLists().all; }
const char* rankedModelKeys() { return keyLists().ranked; }

uint8_t unmetRequirements(const long double X[], const long double Y[], int N, uint8_t asked) {
    uint8_t unmet = 0;
    if ((asked & NeedsThreePairs) && N < 3) unmet |= NeedsThreePairs;
    for (int i = 1; i <= N; ++i) {
        if (X[i] <= 0) unmet |= NeedsXPositive;
        if (Y[i] <= 0) unmet |= NeedsYPositive;
        if (X[i] == 0) unmet |= NeedsXNonZero;
        if (Y[i] == 0) unmet |= NeedsYNonZero;
        if ((asked & NeedsDistinctX) && !(unmet & NeedsDistinctX))
            for (int j = 1; j < i; ++j)
                if (X[j] == X[i]) unmet |= NeedsDistinctX;
    }
    return unmet & asked;
}

bool meetsRequirement(const ModelDef& model, const long double X[], const long double Y[], int N) {
    return unmetRequirements(X, Y, N, model.requirement) == 0;
}

namespace {

long double transformed(Transform t, long double v) {
    switch (t) {
        case Same:       return v;
        case Ln:         return logl(v);
        case Reciprocal: return 1.0L / v;
        case LnOverX:    return (1.0L / v) * logl(v);
        case LnTimesX:   return logl(v) * v;
    }
    return v;
}

// Fills scratch[1..N] from data, or hands back the data itself when untransformed.
const long double* prepare(Transform t, const long double data[], int N, long double scratch[]) {
    if (t == Same) return data;
    for (int i = 1; i <= N; ++i) scratch[i] = transformed(t, data[i]);
    return scratch;
}

}  // namespace

void fitKernel(const ModelDef& m, const long double xp[], const long double yp[], int N,
               long double& A, long double& B, long double& C, long double& r, CentredQuadratic* centred) {
    if (centred) *centred = CentredQuadratic{};
    if (m.kernel == Quadratic)
        leastSquaresQuadratic(xp, yp, N, A, B, C, r, centred);
    else if (m.binding == SlopeToA)
        leastSquaresLine(xp, yp, N, A, B, r);
    else
        leastSquaresLine(xp, yp, N, B, A, r);
}

void backTransform(const ModelDef& m, long double& A, long double& B) {
    if (m.backTransform & ExpA) A = expl(A);
    if (m.backTransform & ExpB) B = expl(B);
    if (m.backTransform & BIsOne) B = 1.0L;
}

namespace {
void fitPrepared(const ModelDef& m, const long double xp[], const long double yp[], int N,
                 long double& A, long double& B, long double& C, long double& r, CentredQuadratic* centred) {
    fitKernel(m, xp, yp, N, A, B, C, r, centred);
    backTransform(m, A, B);
}
}  // namespace

void fitModel(char key, const long double X[], const long double Y[], int N,
              long double& A, long double& B, long double& C, long double& r, CentredQuadratic* centred) {
    if (centred) *centred = CentredQuadratic{};
    const ModelDef* m = findModel(key);
    if (!m || m->kernel == Polynomial) return;
    // A data set's pairs fit on the stack; the command line's may be many more.
    long double xs[MaxScratch + 1];
    long double ys[MaxScratch + 1];
    std::vector<long double> xl, yl;
    if (N > MaxScratch) {
        if (m->xPrime != Same) xl.resize(static_cast<size_t>(N) + 1);
        if (m->yPrime != Same) yl.resize(static_cast<size_t>(N) + 1);
    }
    const long double* xp = prepare(m->xPrime, X, N, N > MaxScratch ? xl.data() : xs);
    const long double* yp = prepare(m->yPrime, Y, N, N > MaxScratch ? yl.data() : ys);
    fitPrepared(*m, xp, yp, N, A, B, C, r, centred);
}

void preparePairs(PreparedPairs& pairs, const long double X[], const long double Y[], int N) {
    pairs.data[0] = X;
    pairs.data[1] = Y;
    pairs.n = N < 0 ? 0 : N;
    for (int side = 0; side < 2; ++side) {
        pairs.logarithmsReady[side] = false;
        pairs.holds[side] = Same;
    }
}

// The two products with ln x reuse the logarithms, which gives the same
// values as computing them afresh.
const long double* preparedSide(PreparedPairs& p, int side, Transform t) {
    if (t == Same) return p.data[side];
    const size_t slots = static_cast<size_t>(p.n) + 1;
    const long double* v = p.data[side];
    if (t == Ln) {
        std::vector<long double>& out = p.logarithms[side];
        if (p.logarithmsReady[side]) return out.data();
        if (out.size() < slots) out.resize(slots);
        for (int i = 1; i <= p.n; ++i) out[static_cast<size_t>(i)] = transformed(Ln, v[i]);
        p.logarithmsReady[side] = true;
        return out.data();
    }
    std::vector<long double>& out = p.other[side];
    if (p.holds[side] == t) return out.data();
    if (out.size() < slots) out.resize(slots);
    if (t == LnOverX || t == LnTimesX) {
        const long double* lnv = preparedSide(p, side, Ln);
        for (int i = 1; i <= p.n; ++i)
            out[static_cast<size_t>(i)] = t == LnOverX ? (1.0L / v[i]) * lnv[i] : lnv[i] * v[i];
    } else {
        for (int i = 1; i <= p.n; ++i) out[static_cast<size_t>(i)] = transformed(t, v[i]);
    }
    p.holds[side] = t;
    return out.data();
}

void fitModel(char key, PreparedPairs& pairs, long double& A, long double& B, long double& C, long double& r,
              CentredQuadratic* centred) {
    if (centred) *centred = CentredQuadratic{};
    const ModelDef* m = findModel(key);
    if (!m || m->kernel == Polynomial) return;
    fitPrepared(*m, preparedSide(pairs, 0, m->xPrime), preparedSide(pairs, 1, m->yPrime), pairs.n, A, B, C, r,
                centred);
}

namespace {

long double slotValue(SlotValue v, long double A, long double B, long double C) {
    switch (v) {
        case SlotValue::A: return A;
        case SlotValue::B: return B;
        case SlotValue::C: return C;
        case One:          return 1.0L;
    }
    return 0.0L;
}

long double singlePole(PoleRule rule, long double A, long double B) {
    switch (rule) {
        case AtZero:   return 0.0L;
        case LogRoot:  return B == 0 ? NoPole : expl(-A / B);
        case LineRoot: return B == 0 ? NoPole : -(A / B);
        default:       return NoPole;
    }
}

// Real roots of A + B·x + C·x^2. With C = 0 the curve is 1/(A + B·x), whose
// only pole is the root of the line (none when B = 0 as well).
void quadraticRoots(long double A, long double B, long double C, long double& pole1, long double& pole2) {
    const long double d = B * B - A * 4 * C;
    if (d < 0) {
        pole1 = pole2 = NoPole;
    } else if (C == 0) {
        pole1 = singlePole(LineRoot, A, B);
        pole2 = NoPole;
    } else {
        pole1 = (-B + sqrtl(d)) / (C * 2);
        pole2 = (-B - sqrtl(d)) / (C * 2);
    }
}

// The value calculation's own root finder. It differs from the plot's above
// on purpose, as the screen refuses typed values by a rule of its own: d is
// B·B - 4·A·C; without real roots both roots stand at pi, so that x = pi is
// refused; with C = 0 there is no root formula, and the result check
// catches the zero of the remaining line.
bool onQuadraticRoot(long double A, long double B, long double C, long double x) {
    long double d = B * B - 4 * A * C;
    long double r1, r2;
    if (d < 0) {
        r1 = r2 = std::numbers::pi_v<long double>;
    } else {
        if (C == 0) return false;
        r1 = (-B + sqrtl(d)) / (2 * C);
        r2 = (-B - sqrtl(d)) / (2 * C);
    }
    return x == r1 || x == r2;
}

bool onValuePole(ValuePole rule, long double A, long double B, long double C, long double x) {
    switch (rule) {
    case ValuePole::None:           return false;
    case ValuePole::AtZero:         return x == 0;
    case ValuePole::LogRoot:        return B != 0 && x == expl(-A / B);
    case ValuePole::LineRoot:       return B != 0 && x == -A / B;
    case ValuePole::QuadraticRoots: return onQuadraticRoot(A, B, C, x);
    }
    return false;
}

}  // namespace

bool valueRefused(const ModelDef& m, long double A, long double B, long double C, long double x) {
    if (m.valueDomain == PositiveX && x <= 0) return true;
    if (m.valueDomain == NonZeroX && x == 0) return true;
    return onValuePole(m.valuePole, A, B, C, x);
}

CurveSlots modelSlots(char key, long double A, long double B, long double C) {
    CurveSlots s;
    const ModelDef* m = findModel(key);
    if (!m || m->family == 0) return s;
    s.family = m->family;
    for (const SlotAssignment& a : m->slots) {
        if (a.slot == 0) break;
        s.k[a.slot] = slotValue(a.value, A, B, C);
    }
    if (m->pole1 == QuadraticRoots) {
        quadraticRoots(A, B, C, s.pole1, s.pole2);
    } else {
        s.pole1 = singlePole(m->pole1, A, B);
        s.pole2 = singlePole(m->pole2, A, B);
    }
    return s;
}

long double familyValue1(const long double k[16], long double x) {
    const long double E = clampedExp(k[12] / (x + k[15] * Pi));
    return k[1] + k[2] * x / (k[7] + k[8] * x) + k[3] * (x * x) + k[4] * clampedExp(k[5] * x)
         + k[6] / (x + k[15] * Pi) + k[14] / (k[13] + k[9] * x + k[10] * (x * x)) + k[11] * E;
}

long double familyValue2(const long double k[16], long double x) {
    // ln 1 is exactly +0 in every conforming library: most models put 1 in
    // slots 12 and 13.
    auto ln = [](long double v) { return v == 1 ? 0.0L : logl(v); };
    const long double L = logl(x);
    return k[1] * clampedExp(k[2] * L) + k[3] + k[4] * L + k[5] * clampedExp((k[6] / x) * L)
         + k[7] * clampedExp(k[8] * x * L) + k[9] * clampedExp(ln(k[13]) * x)
         + k[14] / (k[10] + k[11] * L) + k[15] * clampedExp(ln(k[12]) / x);
}
