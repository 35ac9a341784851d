#pragma once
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
void leastSquaresQuadratic(const long double X[], const long double Y[], int N,
                           long double& a, long double& b, long double& c, long double& r);
