// tarquenel import DATA.csv [NAME] [--force]
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "numbers/decimal_conversion.h"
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

// A header names the columns: a first line none of whose fields is or looks
// like a number. A field looks like one where its first letter or digit is a
// digit ("\u22121", "(3)"), so "x1,y1" names columns while "\u22121,2", ",2"
// and "e5,1" are mistakes, never headers.
bool looksNumeric(std::string_view field) {
    ExtendedBits value;
    if (decimalToExtended(field, value)) return true;
    for (char c : field) {
        if (c >= '0' && c <= '9') return true;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
    }
    return false;
}

bool mayBeHeader(std::string_view line) {
    while (!line.empty()) {
        const size_t end = line.find_first_of(",;\t ");
        const std::string_view field = trim(line.substr(0, end));
        if (!field.empty() && looksNumeric(field)) return false;
        if (end == std::string_view::npos) break;
        line.remove_prefix(end + 1);
    }
    return true;
}

std::string baseNameWithoutExtension(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// One line without its line end; false with reader.error set when it is no pair.
bool readPairLine(PairTextReader& reader, std::string_view line, std::vector<TextPair>& pairs) {
    ++reader.lineNumber;
    // A byte order mark some editors write.
    if (reader.lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) return true;
    TextPair pair;
    const bool header = reader.headerAllowed;
    reader.headerAllowed = false;
    if (parsePairLine(line, pair)) {
        pairs.push_back(pair);
        return true;
    }
    if (header && mayBeHeader(line)) return true;
    reader.error = reader.fileName + ":" + std::to_string(reader.lineNumber) + ": not a pair of numbers: " +
                   std::string(line.substr(0, 60));
    return false;
}

bool lineTooLong(PairTextReader& reader) {
    reader.error = reader.fileName + ":" + std::to_string(reader.lineNumber + 1) + ": a line longer than " +
                   std::to_string(MaxTextLineBytes) + " bytes";
    return false;
}
}  // namespace

bool readPairText(PairTextReader& reader, std::string_view piece, bool last, std::vector<TextPair>& pairs) {
    while (!piece.empty()) {
        const size_t end = piece.find('\n');
        const std::string_view part = piece.substr(0, end);
        if (reader.line.size() + part.size() > MaxTextLineBytes) return lineTooLong(reader);
        if (end == std::string_view::npos) {
            reader.line.append(part);
            break;
        }
        piece.remove_prefix(end + 1);
        if (reader.line.empty()) {
            if (!readPairLine(reader, part, pairs)) return false;
        } else {
            reader.line.append(part);
            const bool ok = readPairLine(reader, reader.line, pairs);
            reader.line.clear();
            if (!ok) return false;
        }
    }
    if (last && !reader.line.empty()) {
        const bool ok = readPairLine(reader, reader.line, pairs);
        reader.line.clear();
        return ok;
    }
    return true;
}

bool parsePairText(std::string_view text, const std::string& fileName, std::vector<TextPair>& pairs,
                   std::string& error) {
    pairs.clear();
    PairTextReader reader;
    reader.fileName = fileName;
    const bool ok = readPairText(reader, text, true, pairs);
    error = reader.error;
    return ok;
}

namespace {
// Reads the text from fd and writes its records into `file` as they come:
// memory stays the same whatever the size. The count of pairs, or -1 after an error message.
long importPairs(int fd, PairTextReader& reader, WholeFile& file, const CliStreams& io) {
    std::vector<char> text(65536);
    std::vector<unsigned char> records;
    std::vector<TextPair> pairs;
    std::string error;
    long count = 0;
    for (;;) {
        ssize_t got = read(fd, text.data(), text.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            cliError(io, CliBadData, "cannot read %s: %s", reader.fileName.c_str(), std::strerror(errno));
            return -1;
        }
        pairs.clear();
        if (!readPairText(reader, std::string_view(text.data(), static_cast<size_t>(got)), got == 0, pairs)) {
            // Escaped before it is formatted: a NUL of the line would end the message.
            cliError(io, CliBadData, "%s", visibleText(reader.error).c_str());
            return -1;
        }
        records.resize(pairs.size() * RecordBytes);
        for (size_t i = 0; i < pairs.size(); ++i) {
            encodeExtended(fromExtendedBits(pairs[i].x), &records[i * RecordBytes]);
            encodeExtended(fromExtendedBits(pairs[i].y), &records[i * RecordBytes + 10]);
        }
        if (!writeWholeFile(file, records.data(), records.size(), error)) {
            cliError(io, CliBadData, "%s", error.c_str());
            return -1;
        }
        count += static_cast<long>(pairs.size());
        if (got == 0) return count;
    }
}
}  // namespace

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
    if (!hasDataFileExtension(target)) target += ".DAT";

    if (source == "-" && names.size() < 2) return cliUsageError(io, "import from standard input needs a data file name");
    struct stat info;
    if (!force && lstat(target.c_str(), &info) == 0)
        return cliError(io, CliBadData, "%s exists already (--force replaces it)", target.c_str());
    const int fd = openInputFile(source, io);
    if (fd < 0) return CliBadData;
    PairTextReader reader;
    reader.fileName = source == "-" ? "(standard input)" : source;
    WholeFile file;
    std::string error;
    long pairs = -1;
    if (!beginWholeFile(target, force, file, error)) cliError(io, CliBadData, "%s", error.c_str());
    else pairs = importPairs(fd, reader, file, io);
    if (fd != STDIN_FILENO) close(fd);
    if (pairs == 0) cliError(io, CliBadData, "%s holds no pairs of numbers; nothing written", source.c_str());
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
