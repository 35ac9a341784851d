#pragma once
// The data files of a folder and their lines as DIR *.DAT lays them out, and
// the DOS-style error texts; the screens page and show them.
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

// DOS error code (0..65535) to its text.
std::string dosErrorText(int code);
// The DOS error code that stands for a system errno.
int dosErrorCode(int errnoValue);
