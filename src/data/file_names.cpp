#include "data/file_names.h"
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include "pc/cp437.h"

namespace {
// A character as compared when case is ignored: small letters (ASCII and
// the accented ones of Latin-1) as their capitals.
uint32_t folded(unsigned char c) {
    uint32_t u = cp437ToUnicode(c);
    if (u >= 'a' && u <= 'z') return u - 32;
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return u - 32;
    return u;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(static_cast<unsigned char>(a[i])) != folded(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Whether a name may be the one a part stands for. The last part names a
// data file: a folder or a dangling link of that name must not hide one
// that differs only in case.
bool fits(const std::string& path, bool last) {
    struct stat info;
    if (!last) return lstat(path.c_str(), &info) == 0;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The on-disk name of one typed part of a path inside `folder` ("" for the
// current folder, otherwise ending in '/').
std::string locatePart(const std::string& folder, std::string_view typed, bool last) {
    std::string exact = cp437ToUtf8(typed);
    if (typed.empty() || typed == "." || typed == "..") return exact;
    if (fits(folder + exact, last)) return exact;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return exact;
    std::string best;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!sameIgnoringCase(shownFileName(name), typed) || !fits(folder + name, last)) continue;
        if (best.empty() || name < best) best = name;
    }
    closedir(dir);
    return best.empty() ? exact : best;
}
}  // namespace

std::string shownFileName(const std::string& diskName) { return utf8ToCp437(diskName, '?'); }

std::string locateDataFile(const std::string& typedName) {
    std::string path;
    size_t start = 0;
    for (;;) {
        size_t slash = typedName.find('/', start);
        std::string_view part = std::string_view(typedName).substr(start, slash == std::string::npos ? slash : slash - start);
        path += locatePart(path, part, slash == std::string::npos);
        if (slash == std::string::npos) return path;
        path += '/';
        start = slash + 1;
    }
}
