// tarquenel import DATA.csv [NAME] [--force] [--x N] [--y M] [--decimal-comma] [--strict]
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "shell/cli.h"

namespace {

std::string baseNameWithoutExtension(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// "", "dir/" and ".DAT": nothing before the ending, a hidden file or none.
bool emptyName(const std::string& name) {
    std::string base = name.substr(name.find_last_of('/') + 1);
    if (hasDataFileExtension(base)) base.resize(base.size() - 4);
    return base.empty();
}

// Reads the text from fd and writes its records into `file` as they come:
// memory stays the same whatever the size. The count of pairs, or -1 after an error message.
long importPairs(int fd, PairTextReader& reader, WholeFile& file, const CliStreams& io) {
    std::vector<unsigned char> records;
    std::string error;
    long count = 0;
    const bool ok = readTextPairs(fd, reader, io, [&](const std::vector<TextPair>& pairs) {
        records.resize(pairs.size() * RecordBytes);
        for (size_t i = 0; i < pairs.size(); ++i) {
            encodeExtended(fromExtendedBits(pairs[i].x), &records[i * RecordBytes]);
            encodeExtended(fromExtendedBits(pairs[i].y), &records[i * RecordBytes + 10]);
        }
        if (!writeWholeFile(file, records.data(), records.size(), error)) {
            cliError(io, CliBadData, "%s", error.c_str());
            return false;
        }
        count += static_cast<long>(pairs.size());
        return true;
    });
    return ok ? count : -1;
}
}  // namespace

int runImport(const std::vector<std::string>& args, const CliStreams& io) {
    bool force = false;
    TextOptions options;
    std::vector<std::string> names;
    for (size_t i = 1; i < args.size(); ++i) {
        const int text = takeTextOption(args, i, options, io);
        if (text < 0) return CliBadUsage;
        if (text > 0) continue;
        if (args[i] == "--force" || args[i] == "-f") force = true;
        else if (args[i].size() > 1 && args[i][0] == '-') return cliUsageError(io, "unknown option '%s'", args[i].c_str());
        else names.push_back(args[i]);
    }
    if (names.empty() || names.size() > 2) return cliUsageError(io, "import takes a text file and an optional data file name");
    const std::string& source = names[0];
    // A name of nothing but the ending would make a hidden file.
    if (names.size() == 2 && emptyName(names[1]))
        return cliUsageError(io, "the data file's name is empty");
    std::string target = names.size() == 2 ? names[1] : baseNameWithoutExtension(source);
    if (!hasDataFileExtension(target)) target += ".DAT";

    if (source == "-" && names.size() < 2) return cliUsageError(io, "import from standard input needs a data file name");
    struct stat info;
    if (!force && lstat(target.c_str(), &info) == 0)
        return cliError(io, CliBadData, "%s exists already (--force replaces it)", target.c_str());
    const int fd = openInputFile(source, io);
    if (fd < 0) return CliBadData;
    PairTextReader reader;
    reader.fileName = source == "-" ? "(standard input)" : source;
    reader.options = options;
    WholeFile file;
    std::string error;
    long pairs = -1;
    if (!beginWholeFile(target, force, file, error)) cliError(io, CliBadData, "%s", error.c_str());
    else pairs = importPairs(fd, reader, file, io);
    if (fd != STDIN_FILENO) close(fd);
    if (pairs >= 0) noteSkippedRows(reader, io);
    if (pairs == 0) cliError(io, CliBadData, "%s; nothing written", noPairsMessage(reader).c_str());
    if (pairs <= 0) {
        abandonWholeFile(file);
        return CliBadData;
    }
    if (!finishWholeFile(file, error)) return cliError(io, CliBadData, "%s", error.c_str());
    std::fprintf(io.out, "%s: %ld %s\n", visibleText(target).c_str(), pairs, pairs == 1 ? "pair" : "pairs");
    if (target.size() > MaxFileNameLength)
        std::fprintf(io.out, "The program's screens open names of at most %d characters.\n", MaxFileNameLength);
    if (pairs > MaxPairs)
        std::fprintf(io.out, "The program's screens use the first %d pairs.\n", MaxPairs);
    return CliOk;
}
