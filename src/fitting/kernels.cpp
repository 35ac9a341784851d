#include "fitting/kernels.h"

// Placeholder until the kernels are built.
void leastSquaresLine(const long double[], const long double[], int, long double&, long double&, long double&) {}
void leastSquaresQuadratic(const long double[], const long double[], int, long double&, long double&, long double&, long double&) {}
