#pragma once
// Newton's divided-difference polynomial through the data, with the degree
// it chooses itself. Coefficient arrays are numbered 1..20 (slot 0 unused);
// element k multiplies x^(k-1).
#include <cstdint>

constexpr int MaxPolyCoefficients = 20;

// X and Y hold pairs 1..N (N at most 250) and at least 20 readable slots.
// Count is the index of the last non-zero coefficient, 1 for the zero polynomial.
void newtonPolynomial(const long double X[], const long double Y[], int N,
                      long double coef[MaxPolyCoefficients + 1], int16_t& count);
void clearCoefficients(long double P[MaxPolyCoefficients + 1]);
// P := (z - x)·P, keeping the 20 lowest coefficients.
void multiplyByFactor(long double P[MaxPolyCoefficients + 1], long double x);
long double polynomialValue(long double x, const long double coef[MaxPolyCoefficients + 1], int count);
