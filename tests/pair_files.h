#pragma once
// A fresh current folder for a test, and data files of pairs written into it
// by short relative names, as the program finds them in the user's folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include "data/data_file.h"

// Makes a fresh temporary folder the current one for the test's lifetime.
struct TempFolder {
    std::filesystem::path path;
    std::filesystem::path previous;
    TempFolder() {
        previous = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "tq-data-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
        path = tmpl;
        std::filesystem::current_path(path);
    }
    ~TempFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

using Pairs = std::vector<std::pair<long double, long double>>;

// A data file of the pairs: 20-byte records, X then Y.
inline void writePairs(const std::string& name, const Pairs& pairs) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (!out) ADD_FAILURE() << "cannot write " << name;
    for (const auto& [x, y] : pairs) {
        unsigned char bytes[RecordBytes];
        encodeExtended(x, bytes);
        encodeExtended(y, bytes + 10);
        out.write(reinterpret_cast<const char*>(bytes), RecordBytes);
    }
}

// Writes past `bytes` fail with EFBIG (as on a full disk) while it lives.
struct FileSizeLimit {
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
    }
};
