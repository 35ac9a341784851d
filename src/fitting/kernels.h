#pragma once
// Linear least-squares kernels on arrays numbered from 1 (slot 0 unused).
// A degenerate case is signalled by leaving the outputs untouched.
void leastSquaresLine(const long double X[], const long double Y[], int N,
                      long double& slope, long double& intercept, long double& r);
void leastSquaresQuadratic(const long double X[], const long double Y[], int N,
                           long double& a, long double& b, long double& c, long double& r);
