#pragma once
// Another program writing a data file: a forked process that opens it as a
// writer does (and so holds its lock) and keeps it open until the helper
// ends. The locks are between processes, so only a second one shows them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include "data/data_file.h"

class AnotherWriter {
public:
    enum How { Creating, Writing, Editing };
    AnotherWriter(const std::string& name, How how) {
        int ready[2], done[2];
        if (pipe(ready) != 0 || pipe(done) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(done[1]);
            DataFile file;
            bool open = how == Creating  ? createDataFile(file, name)
                        : how == Writing ? openDataFileForWriting(file, name)
                                         : openDataFileForEditing(file, name);
            char answer = open ? 1 : 0;
            (void)!write(ready[1], &answer, 1);
            char ignored;
            while (read(done[0], &ignored, 1) > 0) {}
            closeDataFile(file);
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        done_ = done[1];
        char answer = 0;
        holding = read(ready[0], &answer, 1) == 1 && answer == 1;
        close(ready[0]);
        if (!holding) ADD_FAILURE() << "the other program could not open " << name;
    }
    ~AnotherWriter() { finish(); }
    // The other program closes the file and ends.
    void finish() {
        if (pid_ <= 0) return;
        close(done_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    AnotherWriter(const AnotherWriter&) = delete;
    AnotherWriter& operator=(const AnotherWriter&) = delete;
    bool holding = false;

private:
    pid_t pid_ = -1;
    int done_ = -1;
};

// Whether a second process finds the file held by a writer now.
inline bool inUseForAnotherProgram(const std::string& name) {
    const pid_t child = fork();
    if (child == 0) _exit(dataFileInUse(name) ? 1 : 0);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 1;
}
