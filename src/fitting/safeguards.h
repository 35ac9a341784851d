#pragma once
// Small numeric guards used where bare arithmetic would overflow or lose a sign.
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit x87 extended type");

long double clampedExp(long double x);
// Saturates at +-2147483647; NaN gives 0.
int32_t clampedRound(long double x);
long double intPower(long double x, int n);
long double decimalLog(long double x);
