// tarquenel import DATA.csv [NAME] [--force]
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "data/decimal_conversion.h"
#include "shell/cli.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool parsePairLine(std::string_view line, TextPair& pair) {
    std::string_view first, second;
    const size_t separator = line.find_first_of(",;\t");
    if (separator != std::string_view::npos) {
        first = trim(line.substr(0, separator));
        second = trim(line.substr(separator + 1));
    } else {
        const size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return false;
        first = line.substr(0, blank);
        second = trim(line.substr(blank));
    }
    return decimalToExtended(first, pair.x) && decimalToExtended(second, pair.y);
}

bool startsLikeNumber(std::string_view line) {
    const char c = line.front();
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string baseNameWithoutExtension(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

bool endsWithDat(const std::string& name) {
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".DAT") == 0;
}

bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool parsePairText(std::string_view text, const std::string& fileName, std::vector<TextPair>& pairs,
                   std::string& error) {
    pairs.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);   // a byte order mark some editors write
    bool headerAllowed = true;
    long lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        TextPair pair;
        if (parsePairLine(line, pair)) {
            pairs.push_back(pair);
        } else if (!(headerAllowed && !startsLikeNumber(line))) {
            error = fileName + ":" + std::to_string(lineNumber) + ": not a pair of numbers: " +
                    std::string(line.substr(0, 60));
            return false;
        }
        headerAllowed = false;
    }
    return true;
}

bool writeDataFileWhole(const std::string& target, const std::vector<TextPair>& pairs, bool replace,
                        std::string& error) {
    std::vector<unsigned char> bytes(pairs.size() * RecordBytes);
    for (size_t i = 0; i < pairs.size(); ++i) {
        encodeExtended(fromExtendedBits(pairs[i].x), &bytes[i * RecordBytes]);
        encodeExtended(fromExtendedBits(pairs[i].y), &bytes[i * RecordBytes + 10]);
    }
    auto failWith = [&](const std::string& what, int code) {
        error = what + ": " + std::strerror(code);
        return false;
    };
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return failWith("cannot create " + temporary, errno);
    }
    if (fd < 0) return failWith("cannot create " + temporary, EEXIST);
    if (!writeAll(fd, bytes.data(), bytes.size()) || fsync(fd) != 0) {
        int code = errno ? errno : EIO;
        close(fd);
        unlink(temporary.c_str());
        return failWith("cannot write " + temporary, code);
    }
    if (close(fd) != 0) {
        int code = errno;
        unlink(temporary.c_str());
        return failWith("cannot write " + temporary, code);
    }
    int placed = replace ? rename(temporary.c_str(), target.c_str())
                         : renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (placed != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: a hard link refuses an existing name too.
        placed = link(temporary.c_str(), target.c_str());
        if (placed == 0) unlink(temporary.c_str());
    }
    if (placed != 0) {
        int code = errno;
        unlink(temporary.c_str());
        if (code == EEXIST) {
            error = target + " exists already (--force replaces it)";
            return false;
        }
        return failWith("cannot write " + target, code);
    }
    int folder = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

int runImport(const std::vector<std::string>& args, const CliStreams& io) {
    bool force = false;
    std::vector<std::string> names;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--force" || args[i] == "-f") force = true;
        else if (args[i].size() > 1 && args[i][0] == '-') return cliUsageError(io, "unknown option '%s'", args[i].c_str());
        else names.push_back(args[i]);
    }
    if (names.empty() || names.size() > 2) return cliUsageError(io, "import takes a text file and an optional data file name");
    const std::string& source = names[0];
    std::string target = names.size() == 2 ? names[1] : baseNameWithoutExtension(source);
    if (!endsWithDat(target)) target += ".DAT";

    if (source == "-" && names.size() < 2) return cliUsageError(io, "import from standard input needs a data file name");
    std::string content;
    if (!readWholeFile(source, content, io)) return CliBadData;
    std::vector<TextPair> pairs;
    std::string error;
    if (!parsePairText(content, source == "-" ? "(standard input)" : source, pairs, error)) return cliError(io, CliBadData, "%s", error.c_str());
    if (pairs.empty()) return cliError(io, CliBadData, "%s holds no pairs of numbers; nothing written", source.c_str());
    struct stat info;
    if (!force && stat(target.c_str(), &info) == 0)
        return cliError(io, CliBadData, "%s exists already (--force replaces it)", target.c_str());
    if (!writeDataFileWhole(target, pairs, force, error)) return cliError(io, CliBadData, "%s", error.c_str());
    std::fprintf(io.out, "%s: %zu pairs\n", target.c_str(), pairs.size());
    if (target.size() > MaxFileNameLength)
        std::fprintf(io.out, "The program's screens open names of at most %d characters.\n", MaxFileNameLength);
    if (pairs.size() > MaxPairs)
        std::fprintf(io.out, "The program's screens use the first %d pairs.\n", MaxPairs);
    return CliOk;
}
