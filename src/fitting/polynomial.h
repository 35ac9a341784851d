#pragma once
// Newton's divided-difference polynomial through the data, with the degree
// it chooses itself. Coefficient arrays are numbered 1..20 (slot 0 unused);
// element k multiplies x^(k-1).
#include <cstdint>

constexpr int MaxPolyCoefficients = 20;
// The most pairs the polynomial is built from: a data set's, all of which
// take part in its stop test. The command line fits no more.
constexpr int MaxPolynomialPairs = 250;

// A power form whose terms' magnitudes sum to more than this many times its
// value has lost that many bits to cancellation; beyond it a stabler form
// is taken where one was formed.
constexpr long double PowerFormCancellation = 0x1p10L;

// The same polynomial in Newton's form about its nodes (the first abscissas):
// p(x) = d1 + d2·(x - x1) + d3·(x - x1)(x - x2) + ... up to d[count].
// Evaluated at the data's own abscissas it keeps the digits that the power
// form's cancelling terms lose far from zero.
struct NewtonForm {
    long double node[MaxPolyCoefficients + 1] = {};
    long double difference[MaxPolyCoefficients + 1] = {};
    int count = 0;   // 0: not formed
};

// X and Y hold pairs 1..N (N at most 250) and at least 20 readable slots.
// Count is the index of the last non-zero coefficient, 1 for the zero polynomial.
// newton, where given, receives the divided differences the coefficients
// are expanded from.
void newtonPolynomial(const long double X[], const long double Y[], int N,
                      long double coef[MaxPolyCoefficients + 1], int16_t& count, NewtonForm* newton = nullptr);
void clearCoefficients(long double P[MaxPolyCoefficients + 1]);
// P := (z - x)·P, keeping the 20 lowest coefficients.
void multiplyByFactor(long double P[MaxPolyCoefficients + 1], long double x);
// The power form's value; where its terms cancel by more than 2^10 (the sum
// of their magnitudes beyond 1024 times the value) and the Newton form is
// given, the Newton form's value instead, when that is finite.
long double polynomialValue(long double x, const long double coef[MaxPolyCoefficients + 1], int count,
                            const NewtonForm* newton = nullptr);
long double newtonValue(const NewtonForm& newton, long double x);
// The power form's value v with the sum s of its terms' magnitudes, or the
// Newton form's value where the rule above calls for it.
long double stablerValue(long double v, long double s, long double x, const NewtonForm* newton);
// An interval [lo, hi] that holds what polynomialValue returns at x, found
// without its exponentials: Horner's rule and a bound on its rounding and
// on theirs (a maths library is taken to be within 2^-50 of the exact
// exponential and logarithm, far looser than any is). Where the interval
// settles a question, the value itself need not be computed. False, with
// lo and hi unset, where the value may be infinite or NaN.
bool polynomialValueBounds(long double x, const long double coef[MaxPolyCoefficients + 1], int count,
                           long double& lo, long double& hi);
