#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "data/data_file.h"
#include "numbers/numbers.h"

namespace {

const long double Values[] = {1.5L, -2.718281828459045235L, 123456.789L, 6.02214076e23L, 1.6e-19L, 0.001L, -98765.4321L, 3e4000L};

void BM_FormatRealFixed18(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(formatReal(Values[i++ % 8], 1, 18));
}
BENCHMARK(BM_FormatRealFixed18);

void BM_FormatRealScientific(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(formatReal(Values[i++ % 8], 28, -1));
}
BENCHMARK(BM_FormatRealScientific);

void BM_ParseReal(benchmark::State& state) {
    const std::string texts[] = {"1.5", "-2.718281828459045235", "123456.789", "6.02214076E23", "1.6e-19", " .001"};
    size_t i = 0;
    long double value;
    int position;
    for (auto _ : state) {
        parseReal(texts[i++ % 6], value, position);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseReal);

void BM_LoadDataSet250(benchmark::State& state) {
    char folder[] = "/tmp/tq-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string name = std::string(folder) + "/B.DAT";
    DataFile file;
    createDataFile(file, name);
    for (int i = 1; i <= MaxPairs; ++i) writeRecord(file, {i * 0.5L, 1.0L / i});
    closeDataFile(file);
    PairSet pairs;
    for (auto _ : state) benchmark::DoNotOptimize(loadDataSet(name, pairs));
    unlink(name.c_str());
    rmdir(folder);
}
BENCHMARK(BM_LoadDataSet250);

}  // namespace
