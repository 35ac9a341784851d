#pragma once
// A fresh working folder for tests that write data files and open them by a
// short relative name, as the program does in the user's data folder.
#include <gtest/gtest.h>
#include <memory>
#include "data/data_file.h"
#include "pair_files.h"

// Each test in a fresh current folder.
class PairFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = std::make_unique<TempFolder>(); }
    void TearDown() override { folder_.reset(); }
private:
    std::unique_ptr<TempFolder> folder_;
};

inline PairSet pairSet(const Pairs& pairs) {
    PairSet d;
    for (const auto& [x, y] : pairs) {
        ++d.count;
        d.x[d.count] = x;
        d.y[d.count] = y;
    }
    return d;
}
