/*
 * Calls the command entry point inside the test process and hands back its exit code and both
 * streams as strings, so tests need no child process. The fixtures build on each other: one gives
 * a test its temporary folder, the next imports a data file there and makes it current. That
 * second step writes to the global Program, which outlives a test, so its teardown clears the name
 * before the folder goes.
 */
#pragma once
// Runs subcommands in a fresh temporary folder with their output captured.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "pair_files.h"
#include "shell/cli.h"
#include "shell/program.h"
#include "shell/program_state.h"

struct CliResult {
    int code = -1;
    std::string out, err;
};

inline CliResult runCli(const std::vector<std::string>& args) {
    CliResult result;
    char *outText = nullptr, *errText = nullptr;
    size_t outSize = 0, errSize = 0;
    CliStreams io;
    io.out = open_memstream(&outText, &outSize);
    io.err = open_memstream(&errText, &errSize);
    result.code = runCliCommand(args, io);
    // Closing flushes the memory streams and settles their pointers and sizes, so the texts may be
    // copied only after this. The buffers come from malloc and are freed once copied.
    std::fclose(io.out);
    std::fclose(io.err);
    result.out.assign(outText, outSize);
    result.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return result;
}

inline void writeText(const std::string& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // a command run next sees all of it.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A test that runs in its own empty folder, removed afterwards.
class CliFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp = std::make_unique<TempFolder>();
        folder = temp->path.string();
    }
    void TearDown() override { temp.reset(); }
    // The names in the folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        // A folder that cannot be opened gives an empty list; names starting with a dot are left
        // out.
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string folder;
    std::unique_ptr<TempFolder> temp;
};

// A folder with T.DAT imported from the given text, the current data file of the screens.
class CliDataFileTest : public CliFolderTest {
protected:
    void useData(const std::string& csv) {
        writeText("t.csv", csv);
        // A failed ASSERT leaves only this helper, not the test that called it, and the current
        // file then stays unset.
        ASSERT_EQ(runCli({"import", "t.csv", "T"}).code, 0);
        Program.currentDataFile = "T.DAT";
    }
    void TearDown() override {
        Program.currentDataFile.clear();
        CliFolderTest::TearDown();
    }
};
