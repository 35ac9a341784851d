/*
 * Fits a polynomial to data pairs by divided differences and evaluates it. The fit fills a
 * difference table, takes Newton coefficients from its diagonal and expands them into powers of x,
 * handing out the Newton form too if asked. Evaluation sums the powers and falls back on the
 * Newton form where they cancel, so both must come from the same fit.
 */
#include "fitting/polynomial.h"
#include "numbers/safeguards.h"
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int MaxRows = MaxPolynomialPairs;
constexpr int LastColumn = 22;    // abscissas, ordinates, differences of order 1..20
constexpr int Terms = MaxPolyCoefficients;

}  // namespace

void clearCoefficients(long double P[MaxPolyCoefficients + 1]) {
    for (int k = 1; k <= Terms; ++k) P[k] = 0;
}

// Starting from P = 1, x = 2 gives -2, 1; then x = 3 gives 6, -5, 1, which is z² - 5z + 6.
void multiplyByFactor(long double P[MaxPolyCoefficients + 1], long double x) {
    // From the top down, so P[j-1] is still the old coefficient; z^20 drops out.
    for (int j = Terms; j >= 2; --j) P[j] = P[j - 1] - x * P[j];
    P[1] = 0 - x * P[1];
}

long double newtonValue(const NewtonForm& f, long double x) {
    const int count = f.count < Terms ? f.count : Terms;
    if (count < 1) return 0;
    // Nests from the innermost factor outwards, so node[count] is not read. Differences 3, 2 with
    // node 1 give 2·3 + 3 = 9 at x = 4.
    long double v = f.difference[count];
    for (int k = count - 1; k >= 1; --k) v = v * (x - f.node[k]) + f.difference[k];
    return v;
}

long double stablerValue(long double v, long double s, long double x, const NewtonForm* newton) {
    if (!newton || newton->count < 1 || !std::isfinite(v) || !std::isfinite(s)) return v;
    // A v of exactly 0 with non-zero terms goes on to the Newton form: there the cancellation is
    // total.
    if (!(s > PowerFormCancellation * fabsl(v))) return v;
    const long double w = newtonValue(*newton, x);
    return std::isfinite(w) ? w : v;
}

long double polynomialValue(long double x, const long double coef[MaxPolyCoefficients + 1], int count,
                            const NewtonForm* newton) {
    if (count > Terms) count = Terms;
    const PowersOf powers = powersOf(x);
    long double y = coef[1], s = fabsl(coef[1]);
    for (int k = 2; k <= count; ++k) {
        const long double term = intPower(powers, k - 1) * coef[k];
        y = y + term;
        s = s + fabsl(term);
    }
    return stablerValue(y, s, x, newton);
}

bool polynomialValueBounds(long double x, const long double coef[MaxPolyCoefficients + 1], int count,
                           long double& lo, long double& hi) {
    if (count > Terms) count = Terms;
    if (count < 2) count = 1;
    if (!std::isfinite(x)) return false;
    // v approximates the value, s bounds the sum of the terms' magnitudes.
    // c is the coefficients' sum of magnitudes, for powers that vanish
    // into the subnormal range.
    long double v = coef[count], s = fabsl(coef[count]), c = s;
    const long double ax = fabsl(x);
    for (int k = count - 1; k >= 1; --k) {
        v = v * x + coef[k];
        s = s * ax + fabsl(coef[k]);
        c = c + fabsl(coef[k]);
    }
    // Negated so that a NaN in v or s is refused as well.
    if (!(std::isfinite(v) && s < 1e4900L && c < 1e4900L)) return false;
    if (x == 0) {   // every power is exactly 0
        lo = hi = coef[1];
        return true;
    }
    // |x| lies in [2^(e-1), 2^e), read from its exponent field, so |ln |x||
    // <= (|e| + 1) ln 2; and the highest power must not overflow.
    uint16_t field;
    std::memcpy(&field, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof field);
    const int biased = field & 0x7fff;
    // x = 10 has field 16386, so e = 4 and |x| lies in [8, 16). A zero field here means a
    // subnormal, at least 2^-16445.
    const int e = biased == 0 ? -16445 : biased - 16382;
    if (e * (count - 1) > 16000) return false;
    const long double lnBound = (std::abs(e) + 1) * 0.6931471805599453094L;
    // Each power's relative error: the logarithm's, times the exponent, and
    // the exponential's own; then the products and the sums, here and there.
    const long double relative = 19 * lnBound * 0x1p-48L + 0x1p-46L;
    const long double error = s * relative + (c + 1) * 64 * LDBL_MIN + fabsl(v) * 0x1p-60L;
    lo = v - error;
    hi = v + error;
    return true;
}

void newtonPolynomial(const long double X[], const long double Y[], int N,
                      long double coef[MaxPolyCoefficients + 1], int16_t& count, NewtonForm* newton) {
    if (N > MaxRows) N = MaxRows;

    // Zeroed because the loop below may stop early, and unfilled columns must read as zero
    // differences.
    long double D[LastColumn + 1][MaxRows + 1] = {};
    for (int i = 1; i <= N; ++i) {
        D[1][i] = X[i];
        D[2][i] = Y[i];
    }

    for (int j = 3; j <= LastColumn; ++j) {
        long double sum = 0, max = 0, min = 1E38L;
        for (int i = j - 1; i <= N; ++i) {
            // Row i holds the divided difference over the first j-2 nodes and pair i; an abscissa
            // equal to node j-2 would make the divisor zero.
            D[j][i] = (D[j - 1][i] - D[j - 1][j - 2]) / (X[i] - X[j - 2]);
            sum = sum + fabsl(D[j][i]);
            if (D[j][i] > max) max = D[j][i];
            if (D[j][i] < min) min = D[j][i];
        }
        const long double entries = N - j + 2;
        const long double mean = sum / (entries + 1E-5L);
        // The column just filled is kept and later ones stay zero. Pairs (1,3), (2,5), (3,7) fill
        // column 3 with 2, 2: about 1E-4 exceeds the spread 0, so the fit stays a line.
        if (fabsl(5E-5L * mean) > fabsl(max - min)) break;
    }

    long double C[Terms + 2] = {};
    for (int k = 1; k <= Terms + 1; ++k) C[k] = D[k + 1][k];
    if (newton) {
        *newton = NewtonForm{};
        for (int k = 1; k <= Terms; ++k) {
            newton->node[k] = X[k];
            newton->difference[k] = C[k];
            if (C[k] != 0) newton->count = k;
        }
        // Zero would mean not formed, so the zero polynomial keeps one term.
        if (newton->count == 0) newton->count = 1;
    }

    long double P[Terms + 1][Terms + 1] = {};
    long double W[Terms + 1] = {};
    W[1] = 1;
    for (int m = 1; m <= Terms; ++m) P[1][m] = W[m];
    for (int i = 1; i <= Terms - 1; ++i) {
        multiplyByFactor(W, X[i]);
        for (int m = 1; m <= Terms; ++m) P[i + 1][m] = W[m];
    }
    // A zero C[k] clears its row only if the row is finite, so even the X slots beyond N that
    // enter the products must hold finite numbers.
    for (int k = 1; k <= Terms; ++k)
        for (int m = 1; m <= Terms; ++m) P[k][m] = P[k][m] * C[k];

    clearCoefficients(coef);
    for (int m = 1; m <= Terms; ++m)
        for (int k = 1; k <= Terms; ++k) coef[m] = coef[m] + P[k][m];

    count = Terms;
    while (count > 1 && coef[count] == 0) --count;
}
