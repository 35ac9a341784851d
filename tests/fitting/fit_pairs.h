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
