#include "fitting/kernels.h"
#include <cfloat>
#include <cmath>

// The kernels form the raw sums of x, x², ... and solve their normal
// equations. Those sums cancel when the abscissas sit far from zero beside
// their spread (years, a narrow window): the fit then lives in the sums' last
// digits. Each kernel bounds that loss from the sums it has just formed and,
// where the bound exceeds what the 64-bit significand can spare, fits again
// about the data's centre with orthogonal terms, which loses nothing to the
// offset. Where the raw sums are accurate their results stand bit for bit.
//
// The bound: a variance taken as mean(x²) - mean(x)² carries an error of at
// most about 2n·ε·mean(x²), so its relative error is 2n·ε·κ with
// κ = mean(x²) / variance; the covariance with y adds the factor √κy, and the
// parabola's fourth-power sums square κx. The raw sums are kept while
// n·κx^d·√κy <= RawSumLimit = 2^20 (d = 1 for the line, 2 for the parabola),
// which keeps that worst-case bound below 2^-43 of the spread, 13 digits; the
// rounding errors of a sum grow as √n in practice, not n, so the raw sums
// keep 16 digits or more there on real data.

namespace {

constexpr long double RawSumLimit = 0x1p20L;

// The first k distinct values among v[1..N] exist.
bool distinctAtLeast(const long double v[], int N, int k) {
    int found = 0;
    long double seen[3];
    for (int i = 1; i <= N && found < k; ++i) {
        bool fresh = true;
        for (int j = 0; j < found; ++j) fresh = fresh && v[i] != seen[j];
        if (fresh) seen[found++] = v[i];
    }
    return found >= k;
}

// mean(v²) / variance, from raw sums: 1 for equal values, which lose
// nothing, and infinite where rounding leaves no positive variance to
// values that differ.
long double amplification(const long double v[], int N, long double sumOfSquares, long double mean) {
    const long double n = N;
    const long double meanSquare = sumOfSquares / n;
    const long double variance = meanSquare - mean * mean;
    if (variance > 0) return meanSquare / variance;
    return distinctAtLeast(v, N, 2) ? INFINITY : 1;
}

// The bound squared, which spares a square root on every fit.
bool rawSumsAccurate(long double n, long double kx, long double ky, int degree) {
    const long double kd = degree == 2 ? kx * kx : kx;
    const long double bound = n * kd;
    return bound * bound * ky <= RawSumLimit * RawSumLimit;
}

// The mean of v[1..N] in two steps, the second taking back the first's rounding.
long double centre(const long double v[], int N, long double roughMean) {
    long double s = 0;
    for (int i = 1; i <= N; ++i) s += v[i] - roughMean;
    return roughMean + s / N;
}

// The line about the centre (mx, my): slope = Σuv / Σu², u = x - mx, v = y - my.
// False where the abscissas have no spread once centred.
bool centredLine(const long double X[], const long double Y[], int N, long double mx0, long double my0,
                 long double& slope, long double& intercept, long double& r) {
    const long double mx = centre(X, N, mx0), my = centre(Y, N, my0);
    long double su = 0, sv = 0, suu = 0, svv = 0, suv = 0;
    for (int i = 1; i <= N; ++i) {
        const long double u = X[i] - mx, v = Y[i] - my;
        su += u;
        sv += v;
        suu += u * u;
        svv += v * v;
        suv += u * v;
    }
    const long double n = N;
    const long double sxx = suu - su * su / n, syy = svv - sv * sv / n, sxy = suv - su * sv / n;
    if (!(sxx > 0)) return false;
    slope = sxy / sxx;
    intercept = (my + sv / n) - slope * (mx + su / n);
    if (slope == 0 || !(syy > 0)) {
        r = 1;
        return true;
    }
    const long double q = fabsl(sxy) / sqrtl(sxx * syy);
    r = q > 1 ? 1 : q;
    return true;
}

// The parabola about the centre m of the abscissas, with the terms 1, q1 and
// q2 orthogonal over the data: q1 = u - c1 and q2 = u² - b1·q1 - b0, u = x - m.
// Each coefficient is then a single quotient of sums without cancellation,
// and the power form follows by expanding about m. False where fewer than
// three distinct abscissas survive the centring.
bool centredQuadratic(const long double X[], const long double Y[], int N, long double mx0, long double my0,
                      long double& a, long double& b, long double& c, long double& r, CentredQuadratic& form) {
    const long double n = N;
    const long double m = centre(X, N, mx0), my = centre(Y, N, my0);
    long double su = 0;
    for (int i = 1; i <= N; ++i) su += X[i] - m;
    const long double c1 = su / n;
    long double s11 = 0, su2 = 0, su2q1 = 0;
    for (int i = 1; i <= N; ++i) {
        const long double u = X[i] - m, q1 = u - c1;
        s11 += q1 * q1;
        su2 += u * u;
        su2q1 += u * u * q1;
    }
    if (!(s11 > 0)) return false;
    const long double b0 = su2 / n, b1 = su2q1 / s11;
    long double s22 = 0, sv = 0, svq1 = 0, svq2 = 0, svv = 0;
    for (int i = 1; i <= N; ++i) {
        const long double u = X[i] - m, q1 = u - c1, q2 = u * u - b1 * q1 - b0;
        const long double v = Y[i] - my;
        s22 += q2 * q2;
        sv += v;
        svq1 += v * q1;
        svq2 += v * q2;
        svv += v * v;
    }
    // q2 vanishing at every pair: the abscissas take two values only.
    if (!(s22 > DBL_EPSILON * su2 * su2 / n)) return false;
    const long double alpha0 = my + sv / n, alpha1 = svq1 / s11, alpha2 = svq2 / s22;
    // In u: y = au + bu·u + cu·u².
    const long double cu = alpha2, bu = alpha1 - alpha2 * b1, au = alpha0 - alpha1 * c1 + alpha2 * (b1 * c1 - b0);
    c = cu;
    b = bu - 2 * cu * m;
    a = (cu * m - bu) * m + au;
    form = {m, au, bu, cu, true};

    // The residuals by the orthogonal terms, which the offset does not touch.
    long double ssres = 0;
    for (int i = 1; i <= N; ++i) {
        const long double u = X[i] - m, q1 = u - c1, q2 = u * u - b1 * q1 - b0;
        const long double e = (Y[i] - my) - (sv / n + alpha1 * q1 + alpha2 * q2);
        ssres += e * e;
    }
    const long double sstot = svv - sv * sv / n;
    if (!(sstot > 0)) {
        r = 1;
        return true;
    }
    const long double q = 1 - ssres / sstot;
    r = q < 0 ? 0 : sqrtl(q);
    return true;
}

}  // namespace

void leastSquaresLine(const long double X[], const long double Y[], int N,
                      long double& slope, long double& intercept, long double& r) {
    long double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = 1; i <= N; ++i) {
        const long double x = X[i], y = Y[i];
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
    }
    const long double n = N;
    const long double mx = sx / n, my = sy / n;
    // Equal abscissas are the degenerate case, whatever rounding leaves in
    // the variance; a variance rounded to zero is another only where the sums
    // are too large to fit again about the centre.
    const bool finiteSums = std::isfinite(sxx) && std::isfinite(syy) && std::isfinite(sxy);
    if (!distinctAtLeast(X, N, 2) || (sxx / n - mx * mx == 0 && !finiteSums)) return;

    if (finiteSums &&
        !rawSumsAccurate(n, amplification(X, N, sxx, mx), amplification(Y, N, syy, my), 1)) {
        long double s, i, q;
        if (!centredLine(X, Y, N, mx, my, s, i, q)) return;
        slope = s;
        intercept = i;
        r = q;
        return;
    }

    slope = (sxy / n - mx * my) / (sxx / n - mx * mx);
    intercept = my - slope * mx;
    if (slope == 0) {
        r = 1;
        return;
    }
    const long double den = (n * sxx - sx * sx) * (n * syy - sy * sy);
    if (den <= 0) {
        r = 1;
        return;
    }
    r = fabsl(n * sxy - sx * sy) / sqrtl(den);
}

void leastSquaresQuadratic(const long double X[], const long double Y[], int N,
                           long double& a, long double& b, long double& c, long double& r,
                           CentredQuadratic* centred) {
    if (centred) *centred = CentredQuadratic{};
    long double s1 = 0, s2 = 0, s3 = 0, s4 = 0, sy = 0, sxy = 0, syy = 0, sx2y = 0;
    for (int i = 1; i <= N; ++i) {
        const long double x = X[i], y = Y[i];
        const long double xx = x * x;
        s1 += x;
        s2 += xx;
        s3 += xx * x;
        s4 += xx * xx;
        sy += y;
        sxy += x * y;
        syy += y * y;
        sx2y += xx * y;
    }
    const long double n = N;
    const long double m11 = n, m12 = s1, m13 = s2;
    const long double m21 = s1, m22 = s2, m23 = s3;
    const long double m31 = s2, m32 = s3, m33 = s4;

    const long double det = (m22 * m33 - m23 * m32) * m11 - (m21 * m33 - m23 * m31) * m12
                          + (m21 * m32 - m22 * m31) * m13;
    // A zero determinant from fewer than three distinct abscissas is the
    // degenerate case; from rounding alone it is a fit to take about the centre.
    const bool finiteSums = std::isfinite(s4) && std::isfinite(syy) && std::isfinite(sx2y);
    if (!distinctAtLeast(X, N, 3) || (det == 0 && !finiteSums)) return;

    if (finiteSums &&
        (det == 0 || !rawSumsAccurate(n, amplification(X, N, s2, s1 / n), amplification(Y, N, syy, sy / n), 2))) {
        long double ca, cb, cc, q;
        CentredQuadratic form;
        if (!centredQuadratic(X, Y, N, s1 / n, sy / n, ca, cb, cc, q, form)) return;
        if (centred) *centred = form;
        a = ca;
        b = cb;
        c = cc;
        r = q;
        return;
    }
    const long double inv = 1 / det;

    const long double c11 = (m22 * m33 - m23 * m32) * inv;
    const long double c12 = -(m21 * m33 - m23 * m31) * inv;
    const long double c13 = (m21 * m32 - m22 * m31) * inv;
    const long double c21 = -(m12 * m33 - m13 * m32) * inv;
    const long double c22 = (m11 * m33 - m13 * m31) * inv;
    const long double c23 = -(m11 * m32 - m12 * m31) * inv;
    const long double c31 = (m12 * m23 - m13 * m22) * inv;
    const long double c32 = -(m11 * m23 - m13 * m21) * inv;
    const long double c33 = (m11 * m22 - m12 * m21) * inv;

    a = c11 * sy + c21 * sxy + c31 * sx2y;
    b = c12 * sy + c22 * sxy + c32 * sx2y;
    c = c13 * sy + c23 * sxy + c33 * sx2y;

    long double ssres = 0;
    for (int i = 1; i <= N; ++i) {
        const long double x = X[i];
        const long double e = Y[i] - (b * x + a + x * x * c);
        ssres += e * e;
    }
    const long double sstot = syy - sy * sy / n;
    if (sstot <= 0) {
        r = 1;
        return;
    }
    const long double q = 1 - ssres / sstot;
    r = q < 0 ? 0 : sqrtl(q);
}
