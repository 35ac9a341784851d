// --refine against the plain fit on a full data set, for every model: the
// refinement is meant to cost at most 20 times the plain fit and under 1 ms
// for a two-coefficient model; the refined ranking of all models under 10 ms.
#include "bench_pairs.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include "fitting/catalogue.h"
#include "fitting/data_comparison.h"
#include "fitting/refinement.h"
#include "shell/cli.h"

namespace {

const BenchPairs Data;
const char RefinedKeys[] = "123457" "89ABCDEFG";   // every model but the polynomial

// The plain fit as fit prints it: the model's fit and its curve's errors.
void BM_PlainFitOfEveryModel(benchmark::State& state) {
    const char key = static_cast<char>(state.range(0));
    for (auto _ : state) {
        FittedModel m;
        m.modelKey = key;
        long double r = 0;
        fitModel(key, Data.x, Data.y, FullSet, m.a, m.b, m.c, r);
        benchmark::DoNotOptimize(fitErrors(Data.x, Data.y, FullSet, m).sumOfSquares);
    }
    state.SetLabel(std::string(1, key));
}

// The refinement with its standard errors and figures, from that fit.
void BM_RefinedFit(benchmark::State& state) {
    const char key = static_cast<char>(state.range(0));
    Refinement r;
    for (auto _ : state) {
        r = refineFit(key, Data.x, Data.y, FullSet);
        benchmark::DoNotOptimize(r.sumOfSquares);
    }
    state.SetLabel(std::string(1, key) + (r.end == RefineEnd::Converged ? "" : " (not converged)") + ", " +
                   std::to_string(r.iterations) + " iterations");
}

void everyModel(benchmark::internal::Benchmark* b) {
    for (const char* k = RefinedKeys; *k; ++k) b->Arg(*k);
}
BENCHMARK(BM_PlainFitOfEveryModel)->Apply(everyModel);
BENCHMARK(BM_RefinedFit)->Apply(everyModel)->Unit(benchmark::kMicrosecond);

struct RefineFolder {
    std::string path;
    RefineFolder() {
        char pattern[] = "/tmp/tq-refine-bench-XXXXXX";
        path = mkdtemp(pattern);
        std::ofstream csv(path + "/pairs.csv");
        csv.precision(21);
        for (int i = 1; i <= FullSet; ++i) csv << static_cast<double>(Data.x[i]) << "," << static_cast<double>(Data.y[i]) << "\n";
    }
    ~RefineFolder() {
        std::remove((path + "/pairs.csv").c_str());
        std::remove((path + "/PAIRS.DAT").c_str());
        rmdir(path.c_str());
    }
};

// The whole commands: loading the file, the fits, the output.
void BM_RefineCommand(benchmark::State& state) {
    static RefineFolder folder;
    static std::FILE* null = std::fopen("/dev/null", "w");
    const CliStreams quiet{null, null};
    const std::string file = folder.path + "/PAIRS.DAT";
    if (access(file.c_str(), F_OK) != 0) runCliCommand({"import", folder.path + "/pairs.csv", file}, quiet);
    const std::vector<std::string> args = state.range(0) ? std::vector<std::string>{"rank", file, "--by", "aicc", "--refine"}
                                                         : std::vector<std::string>{"fit", file, "2", "--refine", "--json"};
    for (auto _ : state) runCliCommand(args, quiet);
    state.SetLabel(state.range(0) ? "rank --by aicc --refine" : "fit 2 --refine --json");
}
BENCHMARK(BM_RefineCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
