#include "fitting/safeguards.h"
#include <cmath>

long double clampedExp(long double x) {
    if (x > -9000.0L && x < 9000.0L) return expl(x);
    if (x >= 9000.0L) return expl(9000.0L);
    if (x <= -9000.0L) return expl(-9000.0L);
    return x;   // NaN passes through as NaN
}

int32_t clampedRound(long double x) {
    if (x > 2147483647.0L) return 2147483647;
    if (x < -2147483647.0L) return -2147483647;
    if (std::isnan(x)) return 0;   // a NaN pixel goes nowhere special
    return static_cast<int32_t>(nearbyintl(x));
}

long double intPower(long double x, int n) {
    if (x > 0) return n == 0 ? 1.0L : expl(n * logl(x));
    if (x == 0) return 0.0L;
    if (x < 0) {
        // The sign of x^n by parity: the repeated product would overflow or
        // vanish for large |x| or n and leave 0/0 as its sign.
        long double sign = (n % 2 == 0) ? 1.0L : -1.0L;
        return sign * expl(n * logl(-x));
    }
    return x;   // NaN
}

long double decimalLog(long double x) { return logl(x) / logl(10.0L); }
