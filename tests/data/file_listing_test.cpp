#include <gtest/gtest.h>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>
#include "data/file_listing.h"
#include "data_test_support.h"

namespace {
TEST(FileListing, ReportsTheErrnoOfAFolderThatCannotBeOpened) {
    TempFolder folder;
    std::ofstream("plain") << 'x';
    std::vector<ListedFile> files;
    EXPECT_EQ(readDataFileList("missing", files), ENOENT);
    EXPECT_EQ(readDataFileList("plain", files), ENOTDIR);
    EXPECT_EQ(readDataFileList(".", files), 0);
}

TEST(DosErrors, SystemErrorsBecomeTheirDosTexts) {
    struct Case { int errnoValue; const char* text; };
    const Case cases[] = {
        {0, "NO ERROR"},
        {ENOENT, "FILE NOT FOUND"},
        {ENOTDIR, "PATH NOT FOUND"},
        {EMFILE, "TOO MANY OPEN FILES"},
        {ENFILE, "TOO MANY OPEN FILES"},
        {EACCES, "FILE ACCESS DENIED"},
        {EPERM, "FILE ACCESS DENIED"},
        {EISDIR, "FILE ACCESS DENIED"},
        {EBADF, "INVALID FILE HANDLE"},
        {EIO, "DISK READ ERROR"},
        {ENOSPC, "DISK WRITE ERROR"},
        {EROFS, "DISK IS WRITE PROTECTED"},
        {ENOMEM, "ERROR IS UNKNOWN"},
        {EAGAIN, "ERROR IS UNKNOWN"},
    };
    for (const auto& c : cases) EXPECT_EQ(dosErrorText(dosErrorCode(c.errnoValue)), c.text) << c.errnoValue;
}

TEST(DosErrors, CodesOutsideTheTableAreUnknown) {
    EXPECT_EQ(dosErrorText(17), "CANNOT RENAME ACROSS DRIVES");
    EXPECT_EQ(dosErrorText(162), "HARDWARE FAILURE");
    for (int code : {1, 7, 99, 107, 149, 163, 65535, -1}) EXPECT_EQ(dosErrorText(code), "ERROR IS UNKNOWN") << code;
}
}  // namespace
