// The command line's bulk paths: importing a 100 000-line text file (lines
// per second, parse, exact conversion and the synced write), the program's
// peak memory importing and exporting a million lines, fit and rank of a
// million pairs, and drawing one graph
// frame into a PNG file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include "shell/cli.h"

namespace {

constexpr int ImportLines = 100000;

struct BenchFolder {
    std::string path;
    BenchFolder() {
        char pattern[] = "/tmp/tq-cli-bench-XXXXXX";
        path = mkdtemp(pattern);
        std::ofstream csv(path + "/big.csv");
        csv << "x,y\n";
        char line[96];
        for (int i = 1; i <= ImportLines; ++i) {
            // Typical measured values: a few digits, some with exponents.
            std::snprintf(line, sizeof line, "%.6f,%.9e\n", i * 0.013, 3.0 + i * 0.5e-3 + (i % 7) * 1.1e-4);
            csv << line;
        }
        // Exported texts: 21 significant digits, past the fast path of the conversion.
        std::ofstream exact(path + "/exact.csv");
        for (int i = 1; i <= ImportLines; ++i) {
            std::snprintf(line, sizeof line, "%.20Le,%.20Le\n", i * 0.013L, 3.0L + i * 0.5e-3L);
            exact << line;
        }
        // A spreadsheet's European form: semicolons, decimal commas, a quoted header.
        std::ofstream comma(path + "/comma.csv");
        comma << "\"time (s)\";\"counts (1/s)\"\r\n";
        for (int i = 1; i <= ImportLines; ++i) {
            std::snprintf(line, sizeof line, "%.6f;%.9e\r\n", i * 0.013, 3.0 + i * 0.5e-3 + (i % 7) * 1.1e-4);
            for (char* c = line; *c; ++c)
                if (*c == '.') *c = ',';
            comma << line;
        }
        std::ofstream small(path + "/small.csv");
        for (int i = 1; i <= 250; ++i) small << i * 0.04 + 0.5 << "," << 3 + 0.02 * i * i << "\n";
    }
    ~BenchFolder() {
        for (const char* name : {"big.csv", "BIG.DAT", "exact.csv", "comma.csv", "small.csv", "SMALL.DAT", "plot.png",
                                 "million.csv", "MILLION.DAT"})
            std::remove((path + "/" + name).c_str());
        rmdir(path.c_str());
    }
};

BenchFolder& folder() {
    static BenchFolder f;
    return f;
}

CliStreams quiet() {
    static std::FILE* null = std::fopen("/dev/null", "w");
    return {null, null};
}

void BM_ImportLines(benchmark::State& state) {
    const std::string dir = folder().path;
    const char* sources[] = {"/big.csv", "/exact.csv", "/comma.csv"};
    const char* labels[] = {"typical texts", "21-digit texts", "semicolons, decimal commas"};
    const std::string source = dir + sources[state.range(0)];
    state.SetLabel(labels[state.range(0)]);
    for (auto _ : state) {
        int code = runCliCommand({"import", "--force", source, dir + "/BIG.DAT"}, quiet());
        if (code != 0) state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * ImportLines);
}
BENCHMARK(BM_ImportLines)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The typical texts again, a million lines (28 MB), made on first use.
std::string millionLines() {
    static const std::string path = [] {
        const std::string name = folder().path + "/million.csv";
        std::FILE* csv = std::fopen(name.c_str(), "w");
        std::fputs("x,y\n", csv);
        for (int i = 1; i <= 1000000; ++i)
            std::fprintf(csv, "%.6f,%.9e\n", i * 0.013, 3.0 + i * 0.5e-3 + (i % 7) * 1.1e-4);
        std::fclose(csv);
        return name;
    }();
    return path;
}

// The program itself imports in a child process; its peak resident memory
// comes from the kernel's account of the child.
void BM_ImportPeakMemory(benchmark::State& state) {
    const std::string source = millionLines(), target = folder().path + "/MILLION.DAT";
    long peakKb = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            execl(TQ_PROGRAM, "tarquenel", "import", "--force", source.c_str(), target.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("import failed");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.SetLabel("1 000 000 lines");
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
}
BENCHMARK(BM_ImportPeakMemory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// Export streams as import does: a million records to a pipe that discards them.
void BM_ExportPeakMemory(benchmark::State& state) {
    const std::string source = millionLines(), target = folder().path + "/MILLION.DAT";
    if (runCliCommand({"import", "--force", source, target}, quiet()) != 0) {
        state.SkipWithError("import failed");
        return;
    }
    long peakKb = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            execl(TQ_PROGRAM, "tarquenel", "export", target.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("export failed");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.SetLabel("1 000 000 records");
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
}
BENCHMARK(BM_ExportPeakMemory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// fit and rank on every pair of a million-record data file, each run as the
// program in a child process: its wall time and its peak resident memory.
void BM_MillionPairs(benchmark::State& state) {
    static const std::vector<std::vector<std::string>> commands = {
        {"fit", "1"}, {"fit", "5"}, {"fit", "4", "--stats"}, {"rank"}, {"rank", "--by", "se"}, {"rank", "--by", "r2"}};
    const std::vector<std::string>& command = commands[static_cast<size_t>(state.range(0))];
    const std::string source = millionLines(), target = folder().path + "/MILLION.DAT";
    if (runCliCommand({"import", "--force", source, target}, quiet()) != 0) {
        state.SkipWithError("import failed");
        return;
    }
    std::vector<std::string> words = {"tarquenel", command[0], target};
    words.insert(words.end(), command.begin() + 1, command.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string label;
    for (size_t i = 0; i < command.size(); ++i) label += (i ? " " : "") + command[i];
    long peakKb = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            execv(TQ_PROGRAM, argv.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the command failed");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.SetLabel(label + ", 1 000 000 pairs");
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
}
BENCHMARK(BM_MillionPairs)->DenseRange(0, 5)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_PlotPng(benchmark::State& state) {
    const std::string dir = folder().path;
    runCliCommand({"import", "--force", dir + "/small.csv", dir + "/SMALL.DAT"}, quiet());
    for (auto _ : state) {
        int code = runCliCommand({"plot", dir + "/SMALL.DAT", "5", "-o", dir + "/plot.png"}, quiet());
        if (code != 0) state.SkipWithError("plot failed");
    }
}
BENCHMARK(BM_PlotPng)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
