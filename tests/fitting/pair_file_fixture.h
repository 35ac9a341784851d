#pragma once
// A fresh working folder for tests that write data files and open them by a
// short relative name, as the program does in the user's data folder.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "data/data_file.h"

using Pairs = std::vector<std::pair<long double, long double>>;

class PairFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : test)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        folder = std::filesystem::temp_directory_path() /
                 ("tq-pairs-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static void writePairs(const std::string& name, const Pairs& pairs) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (const auto& [x, y] : pairs) {
            unsigned char record[RecordBytes];
            encodeExtended(x, record);
            encodeExtended(y, record + 10);
            std::fwrite(record, 1, RecordBytes, f);
        }
        std::fclose(f);
    }
    std::filesystem::path previous, folder;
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
