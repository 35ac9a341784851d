#include "fitting/kernels.h"
#include <cmath>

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
    const long double vx = sxx / n - mx * mx;
    if (vx == 0) return;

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
                           long double& a, long double& b, long double& c, long double& r) {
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
    if (det == 0) return;   // fewer than three distinct abscissas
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
