#pragma once
// The built-in listing of the data files of the current folder, laid out and
// paged as DIR *.DAT /P would show it, and the DOS-style error texts.
#include <string>
#include <vector>

struct ListedFile {
    std::string name;
    long long size = 0;
    long long modified = 0;   // seconds since the epoch
};

// The *.DAT files (any case) of a folder, sorted by name. Returns 0 or the errno.
int readDataFileList(const std::string& folder, std::vector<ListedFile>& files);
// The lines of the listing of the current folder, or the errno in `error`.
std::vector<std::string> dataFileListingLines(int& error);
// Writes the listing from the cursor on, waiting for a key after each full
// screen; on failure "ERROR: " and the error text at column 1, row 2.
void listDataFiles();

// DOS error code (0..65535) to its text.
std::string dosErrorText(int code);
// The DOS error code that stands for a system errno.
int dosErrorCode(int errnoValue);
