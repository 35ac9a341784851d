#include "data/file_listing.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include "data/data_file.h"
#include "data/file_names.h"

namespace {
struct ErrorText { int code; const char* text; };
constexpr ErrorText ErrorTexts[] = {
    {0, "NO ERROR"},
    {2, "FILE NOT FOUND"},
    {3, "PATH NOT FOUND"},
    {4, "TOO MANY OPEN FILES"},
    {5, "FILE ACCESS DENIED"},
    {6, "INVALID FILE HANDLE"},
    {12, "INVALID FILE ACCESS CODE"},
    {15, "INVALID DRIVE NUMBER"},
    {16, "CANNOT REMOVE CURRENT DIRECTORY"},
    {17, "CANNOT RENAME ACROSS DRIVES"},
    {100, "DISK READ ERROR"},
    {101, "DISK WRITE ERROR"},
    {102, "FILE NOT ASSIGNED"},
    {103, "FILE NOT OPEN"},
    {104, "FILE NOT OPEN FOR INPUT"},
    {105, "FILE NOT OPEN FOR OUTPUT"},
    {106, "INVALID NUMERIC FORMAT"},
    {150, "DISK IS WRITE PROTECTED"},
    {151, "UNKNOWN UNIT"},
    {152, "DRIVE NOT READY"},
    {153, "UNKNOWN COMMAND"},
    {154, "CRC ERROR IN DATA"},
    {155, "BAD DRIVE REQUEST STRUCTURE LENGTH"},
    {156, "DISK SEEK ERROR"},
    {157, "UNKNOWN MEDIA TYPE"},
    {158, "SECTOR NOT FOUND"},
    {159, "PRINTER OUT OF PAPER"},
    {160, "DEVICE WRITE FAULT"},
    {161, "DEVICE READ FAULT"},
    {162, "HARDWARE FAILURE"},
};

// The system's errors in the terms a DOS user knew; the rest are unknown.
struct ErrnoCode { int errnoValue; int code; };
constexpr ErrnoCode ErrnoCodes[] = {
    {0, 0},
    {ENOENT, 2},
    {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},
    {EMFILE, 4}, {ENFILE, 4},
    {EACCES, 5}, {EPERM, 5}, {EISDIR, 5}, {ETXTBSY, 5},
    {EBADF, 6},
    {EINVAL, 12},
    {ENXIO, 15}, {ENODEV, 15},
    {EBUSY, 16},
    {EXDEV, 17},
    {EIO, 100},
    {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101},
    {EROFS, 150},
    {ENOMEDIUM, 152},
    {ESPIPE, 156},
};

bool isDataFileName(const std::string& name) {
    // Hidden files stay hidden, as DIR does.
    return !name.empty() && name[0] != '.' && hasDataFileExtension(name);
}

std::string entryLine(const ListedFile& f) {
    char when[32] = "";
    time_t t = static_cast<time_t>(f.modified);
    struct tm local {};
    if (localtime_r(&t, &local)) strftime(when, sizeof when, "%Y-%m-%d  %H:%M", &local);
    char rest[64];
    std::snprintf(rest, sizeof rest, " %12lld  %s", f.size, when);
    std::string line = shownFileName(f.name);
    if (line.size() < 30) line.resize(30, ' ');
    return line + rest;
}

}  // namespace

std::string dosErrorText(int code) {
    for (const auto& e : ErrorTexts)
        if (e.code == code) return e.text;
    return "ERROR IS UNKNOWN";
}

int dosErrorCode(int errnoValue) {
    for (const auto& e : ErrnoCodes)
        if (e.errnoValue == errnoValue) return e.code;
    return -1;
}

int readDataFileList(const std::string& folder, std::vector<ListedFile>& files) {
    files.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return errno;
    int error = 0;
    for (;;) {
        errno = 0;
        dirent* entry = readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        std::string name = entry->d_name;
        if (!isDataFileName(name)) continue;
        struct stat st {};
        // A file removed meanwhile, or a folder or device of that name, is no data file.
        if (fstatat(dirfd(dir), name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        files.push_back({name, static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtime)});
    }
    closedir(dir);
    if (error) {
        files.clear();
        return error;
    }
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        int c = strcasecmp(a.name.c_str(), b.name.c_str());
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return 0;
}

std::vector<std::string> dataFileListingLines(int& error) {
    std::vector<std::string> lines;
    char here[4096];
    if (!getcwd(here, sizeof here)) {
        error = errno;
        return lines;
    }
    std::vector<ListedFile> files;
    error = readDataFileList(".", files);
    if (error) return lines;
    lines.push_back("");
    lines.push_back(std::string(" Directory of ") + here);
    lines.push_back("");
    long long total = 0;
    for (const auto& f : files) {
        lines.push_back(entryLine(f));
        total += f.size;
    }
    char summary[64];
    std::snprintf(summary, sizeof summary, "%9zu file(s) %14lld bytes", files.size(), total);
    lines.push_back(summary);
    return lines;
}
