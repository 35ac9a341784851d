// Outputs that appear whole or not at all: a stopped program leaves no
// temporary file, and names as long as the system allows still work.
#include "another_writer.h"
#include "cli_test_support.h"

#include <csignal>
#include <sys/wait.h>

namespace {

using Strings = std::vector<std::string>;

class CliFiles : public CliFolderTest {};

TEST_F(CliFiles, ASignalRemovesTheTemporaryFileAndEndsTheProgram) {
    struct Case { int signal; bool ignoredBefore; };
    const Case cases[] = {{SIGINT, false},  {SIGTERM, false},  {SIGHUP, false},  {SIGHUP, true},   {SIGQUIT, false},
                          {SIGXCPU, false}, {SIGPIPE, false},  {SIGALRM, false}, {SIGUSR1, false}, {SIGUSR2, false},
                          {SIGVTALRM, false}, {SIGPROF, false}, {SIGPOLL, false}, {SIGSYS, false}, {SIGTRAP, false},
                          {SIGRTMIN, false}, {SIGUSR1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        const pid_t child = fork();
        if (child == 0) {
            if (c.ignoredBefore) signal(c.signal, SIG_IGN);   // as nohup leaves it
            WholeFile file;
            std::string error;
            if (!beginWholeFile("OUT.DAT", false, file, error) || !writeWholeFile(file, "12345", 5, error)) _exit(3);
            raise(c.signal);
            _exit(finishWholeFile(file, error) ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.ignoredBefore) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(files(), Strings{"OUT.DAT"});
            unlink("OUT.DAT");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
            EXPECT_EQ(files(), Strings{});
        }
    }
}

TEST_F(CliFiles, NamesOfTheLongestLegalLength) {
    const std::string stem(251, 'N');   // with ".DAT" the 255 bytes a name may have
    writeText("a.csv", "1,2\n2,3\n3,5\n");
    CliResult r = runCli({"import", "a.csv", stem});
    ASSERT_EQ(r.code, 0) << r.err;
    r = runCli({"import", "--force", "a.csv", stem + ".DAT"});
    ASSERT_EQ(r.code, 0) << r.err;
    r = runCli({"plot", stem + ".DAT", "1", "-o", stem + ".png"});
    ASSERT_EQ(r.code, 0) << r.err;
    r = runCli({"plot", stem + ".DAT", "1", "-o", stem + ".png"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(files(), (Strings{stem + ".DAT", stem + ".png", "a.csv"}));
    EXPECT_EQ(readBytes(stem + ".DAT").size(), 3u * RecordBytes);
}

TEST_F(CliFiles, AFullDiskDuringImportKeepsTheOldFile) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += std::to_string(i) + ",1\n";
    writeText("a.csv", text);
    writeText("A.DAT", "old");
    CliResult r;
    {
        FileSizeLimit limit(1000);
        r = runCli({"import", "--force", "a.csv", "A"});
    }
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write A.DAT: File too large"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes("A.DAT"), "old");
    EXPECT_EQ(files(), (Strings{"A.DAT", "a.csv"}));
}

// import --force holds the lock of the file it replaces from its start to
// the rename: it is refused while another program writes that file, and
// another program's writer is refused while it runs.
TEST_F(CliFiles, ReplacingAFileTakesItsLockFirst) {
    writeText("a.csv", "1,2\n");
    writePairs("A.DAT", {{7, 8}});
    const std::string before = readBytes("A.DAT");
    for (AnotherWriter::How how : {AnotherWriter::Writing, AnotherWriter::Editing}) {
        AnotherWriter other("A.DAT", how);
        ASSERT_TRUE(other.holding);
        CliResult r = runCli({"import", "--force", "a.csv", "A"});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("cannot write A.DAT: another program is writing it"), std::string::npos) << r.err;
        EXPECT_EQ(readBytes("A.DAT"), before);
        EXPECT_EQ(files(), (Strings{"A.DAT", "a.csv"}));
    }
    WholeFile file;
    std::string error;
    ASSERT_TRUE(beginWholeFile("A.DAT", true, file, error)) << error;
    EXPECT_TRUE(inUseForAnotherProgram("A.DAT"));
    ASSERT_TRUE(writeWholeFile(file, "12345", 5, error));
    ASSERT_TRUE(finishWholeFile(file, error)) << error;
    EXPECT_FALSE(inUseForAnotherProgram("A.DAT"));
    EXPECT_EQ(readBytes("A.DAT"), "12345");
    EXPECT_EQ(runCli({"import", "--force", "a.csv", "A"}).code, 0);
}

}  // namespace
