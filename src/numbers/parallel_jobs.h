#pragma once
// Independent jobs over many pairs spread over the processor's cores: each
// job writes only its own results, so every figure is the one a single
// thread would compute, in whatever order the jobs finish.
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Below this many pairs a thread costs more than the job it takes over.
constexpr int ParallelPairs = 20000;

// job(0..count-1), side by side where `pairs` reaches ParallelPairs, in turn otherwise.
template <typename Job>
void eachInParallel(int count, int pairs, Job job) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int workers = pairs < ParallelPairs ? 1 : std::min({count, cores, 16});
    if (workers <= 1) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
}
