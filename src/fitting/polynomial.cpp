#include "fitting/polynomial.h"

// Placeholder until the polynomial fit is built.
void newtonPolynomial(const long double[], const long double[], int, long double coef[MaxPolyCoefficients + 1], int16_t& count) {
    for (int i = 0; i <= MaxPolyCoefficients; ++i) coef[i] = 0;
    count = 1;
}
void clearCoefficients(long double P[MaxPolyCoefficients + 1]) { for (int i = 0; i <= MaxPolyCoefficients; ++i) P[i] = 0; }
void multiplyByFactor(long double[MaxPolyCoefficients + 1], long double) {}
long double polynomialValue(long double, const long double[MaxPolyCoefficients + 1], int) { return 0; }
