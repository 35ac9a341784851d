#pragma once
#include <cmath>
#include "fitting/polynomial.h"
// Linear least-squares kernels on arrays numbered from 1 (slot 0 unused).
// A degenerate case is signalled by leaving the outputs untouched.
//
// Where rounding leaves the correlation undefined the kernels still give a
// finite r: the line reports 1 when its r denominator comes out zero or
// negative (ordinates equal as far as the arithmetic can tell, as for an
// exact zero slope); the quadratic reports 1 when the total sum of squares is
// zero or negative (all ordinates equal) and 0 when 1 - SSres/SStot is negative.
void leastSquaresLine(const long double X[], const long double Y[], int N,
                      long double& slope, long double& intercept, long double& r);

// The parabola about the centre of the abscissas, y = a + b·u + c·u² with
// u = x - centre, as the quadratic kernel solves it where the raw sums lose
// digits. Far from zero the power form's terms cancel at the data's own
// abscissas; this form keeps those digits.
struct CentredQuadratic {
    long double centre = 0, a = 0, b = 0, c = 0;
    bool formed = false;   // false: the raw sums were accurate, or no fit
};
// centred, where given, is cleared and then formed where the fit about the
// centre was taken.
void leastSquaresQuadratic(const long double X[], const long double Y[], int N,
                           long double& a, long double& b, long double& c, long double& r,
                           CentredQuadratic* centred = nullptr);
// The value of the centred form at x.
inline long double centredValue(const CentredQuadratic& q, long double x) {
    const long double u = x - q.centre;
    return (q.c * u + q.b) * u + q.a;
}
// a + b·x + c·x², as (b·x + a) + (x·x)·c; where the centred form was formed
// and the power form's terms' magnitudes sum to more than
// PowerFormCancellation times its value, the centred form's value instead,
// when that is finite. The power form's rounding is a few ulps of its
// terms' magnitudes, so the value it keeps holds 52 bits or more.
// Inline: it serves every pair of every quadratic fit's error sums.
inline long double quadraticValue(long double a, long double b, long double c, const CentredQuadratic* centred,
                                  long double x) {
    const long double bx = b * x, cxx = (x * x) * c;
    const long double q = (bx + a) + cxx;
    if (!centred || !centred->formed || !std::isfinite(q)) return q;
    const long double s = fabsl(a) + fabsl(bx) + fabsl(cxx);
    if (!(s > PowerFormCancellation * fabsl(q))) return q;
    const long double w = centredValue(*centred, x);
    return std::isfinite(w) ? w : q;
}
