#pragma once
// Data pairs laid out as the data set holds them: numbered 1..n, slot 0 unused.
#include <initializer_list>
#include <utility>

struct FitPairs {
    long double x[251] = {};
    long double y[251] = {};
    int n = 0;
    void add(long double xv, long double yv) { ++n; x[n] = xv; y[n] = yv; }
};

inline FitPairs pairsOf(std::initializer_list<std::pair<long double, long double>> list) {
    FitPairs p;
    for (auto [x, y] : list) p.add(x, y);
    return p;
}

// Ten pairs on x = 1000.01 .. 1000.10, y = 5 + 0.3t - 2t² plus noise of
// about 0.01, t = (x - 1000.055) / 0.09, written with 6 decimals: the
// quadratic models' power form has terms of 2.5e8 beside values near 5 here.
// The data allow 13 digits in the figures built on the curve (the exact
// figures of these pairs and of the pairs moved by an ulp agree that far).
// Their exact least-squares figures, from the 80-bit pairs by rationals:
//   from fractions import Fraction as F
//   X, Y = the pairs, each as the nearest 64-bit-significand value
//   A, B, C = exact normal-equation solution on X and Y (model E: on the
//             80-bit 1/Y), f(x) = A + B x + C x² (model E: 1/f)
//   SSres = Σ (f(X) - Y)², maximum error = max |f(X) - Y|
inline FitPairs narrowWindowPairs() {
    return pairsOf({{1000.01L, 4.343744L}, {1000.02L, 4.575892L}, {1000.03L, 4.762232L}, {1000.04L, 4.900038L},
                    {1000.05L, 4.968472L}, {1000.06L, 5.007907L}, {1000.07L, 4.986283L}, {1000.08L, 4.930451L},
                    {1000.09L, 4.817170L}, {1000.10L, 4.646899L}});
}
constexpr long double NarrowWindowSSres5 = 1.971938017333402527281849e-4L;
constexpr long double NarrowWindowMaxError5 = 8.298800000000225183955069e-3L;
constexpr long double NarrowWindowSSresE = 1.242654900279325994023378e-3L;
constexpr long double NarrowWindowMaxErrorE = 1.615456900490641493451751e-2L;
