#include <benchmark/benchmark.h>
#include <cmath>
#include "fitting/best_fit_ranking.h"

namespace {
// 250 positive pairs near a power curve, so all fifteen models take part.
PairSet benchData() {
    PairSet d;
    d.count = MaxPairs;
    for (int i = 1; i <= MaxPairs; ++i) {
        long double x = 0.5L + i * 0.04L;
        d.x[i] = x;
        d.y[i] = 3.0L * powl(x, 1.3L) * (1.0L + 0.05L * sinl(i * 1.7L));
    }
    return d;
}

void rankingOn250Pairs(benchmark::State& state) {
    const PairSet d = benchData();
    const bool byStandardError = state.range(0) != 0;
    Ranking r;
    for (auto _ : state) {
        rankModels(d, byStandardError, r);
        benchmark::DoNotOptimize(r);
    }
    if (r.count != MaxRankingEntries) state.SkipWithError("not every model took part");
}
BENCHMARK(rankingOn250Pairs)->ArgName("byStandardError")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
