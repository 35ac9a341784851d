#include "numbers/parallel_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Every job runs exactly once, in turn below the threshold and side by side
// above it, and no job at all runs for an empty list.
TEST(EachInParallel, RunsEveryJobOnce) {
    for (int pairs : {0, ParallelPairs - 1, ParallelPairs, 1000000}) {
        for (int count : {0, 1, 15, 100}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count) + 1);
            eachInParallel(count, pairs, [&](int i) { ++runs[static_cast<size_t>(i)]; });
            for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)], 1) << pairs << " " << i;
            EXPECT_EQ(runs[static_cast<size_t>(count)], 0);
        }
    }
}

}  // namespace
