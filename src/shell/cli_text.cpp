// Text files on the command line: the reader's options, reading a file
// through it piece by piece, and a text file as the subcommands' data.
#include <cerrno>
#include <cstring>
#include <limits>
#include <strings.h>
#include <unistd.h>
#include "fitting/polynomial.h"
#include "shell/cli.h"

// Returns 0 when the word is no text option, 1 when it was taken, and -1 after a printed usage
// error. For a separate value i moves on to it, so the caller's own ++i then reaches the next
// word.
int takeTextOption(const std::vector<std::string>& args, size_t& i, TextOptions& options, const CliStreams& io) {
    const std::string& word = args[i];
    // The comma expression sets the option and returns 1 in one statement.
    if (word == "--decimal-comma") return options.decimalComma = true, 1;
    if (word == "--strict") return options.strict = true, 1;
    // Both "--x 2" and "--x=2" are taken. For the second, n is 3 and word[3] is "=", so the value
    // starts at index 4. A longer word such as "--xy" matches the prefix but has no "=" there and
    // is left to the caller. The letter at name[2] picks the column to set.
    for (const char* name : {"--x", "--y"}) {
        const size_t n = std::strlen(name);
        std::string value;
        if (word == name) {
            // cliUsageError's own result is dropped for -1, since the caller tells an error by the
            // sign.
            if (i + 1 >= args.size()) return cliUsageError(io, "%s needs a column's number or name", name), -1;
            value = args[++i];
        } else if (word.compare(0, n, name) == 0 && word.size() > n && word[n] == '=') {
            value = word.substr(n + 1);
        } else {
            continue;
        }
        // Catches "--x=" as well as an empty word given as the separate value.
        if (value.empty()) return cliUsageError(io, "%s needs a column's number or name", name), -1;
        (name[2] == 'x' ? options.xColumn : options.yColumn) = value;
        return 1;
    }
    return 0;
}

// Only the last part of the path counts, so a dot in a folder's name is ignored. "runs.csv" is a
// text file; "runs" and ".csv" are not, the latter because its only dot comes first; nor is a name
// with a data file's extension.
bool isTextFileName(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    return dot != std::string::npos && dot > 0 && !hasDataFileExtension(base);
}

bool readTextPairs(int fd, PairTextReader& reader, const CliStreams& io,
                   const std::function<bool(const std::vector<TextPair>&)>& take) {
    // A piece may end in the middle of a line. The same reader goes through every call, so its
    // state must not be reset between pieces.
    std::vector<char> text(65536);
    std::vector<TextPair> pairs;
    for (;;) {
        const ssize_t got = read(fd, text.data(), text.size());
        // A signal interrupted the read before any bytes came; this is no failure, so the read is
        // repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            cliError(io, CliBadData, "cannot read %s: %s", reader.fileName.c_str(), std::strerror(errno));
            return false;
        }
        pairs.clear();
        if (!readPairText(reader, std::string_view(text.data(), static_cast<size_t>(got)), got == 0, pairs)) {
            // Escaped before it is formatted: a NUL of the line would end the message.
            cliError(io, CliBadData, "%s", visibleText(reader.error).c_str());
            return false;
        }
        // The pairs are handed on before the end is tested, so those from the last call, made with
        // empty text and the end flag set, are not lost. When take returns false the reading stops
        // without a message from here.
        if (!take(pairs)) return false;
        if (got == 0) return true;
    }
}

void noteSkippedRows(const PairTextReader& reader, const CliStreams& io) {
    const std::string note = skippedRowsNote(reader);
    // The note goes to the error stream, so it never mixes with a report or JSON on the output
    // stream.
    if (!note.empty()) std::fprintf(io.err, "tarquenel: note: %s\n", note.c_str());
}

bool loadTextForCommand(const std::string& name, const TextOptions& options, CommandPairs& out,
                        const CliStreams& io) {
    const int fd = openInputFile(name, io);
    if (fd < 0) return false;
    PairTextReader reader;
    reader.fileName = name;
    reader.options = options;
    sizeCommandPairs(out, MaxPairs);
    long total = 0;
    const bool ok = readTextPairs(fd, reader, io, [&](const std::vector<TextPair>& pairs) {
        for (const TextPair& p : pairs) {
            // total is raised first, so the first pair lands in slot 1 and slot 0 stays unused, as
            // the fitting code expects.
            const size_t slot = static_cast<size_t>(++total);
            // Grown by half at a time, the zeroed slots past count kept.
            if (slot + MaxPolyCoefficients >= out.x.size()) {
                // Growth starts while MaxPolyCoefficients slots are still free past the last pair:
                // a size of 1000 becomes 1500. Growing by a share of the size keeps the copying
                // small on long files, and both arrays must get the same length.
                const size_t room = out.x.size() + out.x.size() / 2;
                out.x.resize(room, 0.0L);
                out.y.resize(room, 0.0L);
            }
            out.x[slot] = fromExtendedBits(p.x);
            out.y[slot] = fromExtendedBits(p.y);
        }
        return true;
    });
    // Closed before the outcome is looked at, so success and failure both release the descriptor.
    close(fd);
    if (!ok) {
        // A failure halfway would leave some pairs behind, so the caller gets an empty set
        // instead.
        out = CommandPairs{};
        return false;
    }
    // The note comes before the test for no pairs, so the skipped rows are mentioned even when
    // nothing else was found.
    noteSkippedRows(reader, io);
    if (total == 0) {
        cliError(io, CliBadData, "%s", noPairsMessage(reader).c_str());
        return false;
    }
    // total is a long while count is an int. The limit keeps count + MaxPolyCoefficients + 1
    // within an int, so indexing the slots past the last pair cannot overflow.
    if (total > std::numeric_limits<int>::max() - MaxPolyCoefficients - 1) {
        cliError(io, CliBadData, "%s holds more pairs than a fit takes", name.c_str());
        return false;
    }
    out.count = static_cast<int>(total);
    return true;
}

// True means the command must stop, either because the file holds text or because it could not be
// opened. Standard input is let through unread, since bytes taken for a look could not be read
// again.
bool refuseTextAsData(const std::string& name, const CliStreams& io) {
    if (name == "-") return false;   // read once, as it is
    const int fd = openInputFile(name, io);
    if (fd < 0) return true;
    // The first 4096 bytes are enough to judge by, so a large file is not read twice.
    char start[4096];
    ssize_t got;
    do got = read(fd, start, sizeof start);
    while (got < 0 && errno == EINTR);
    close(fd);
    // An empty file or a failed read is not refused here; it counts as no text and goes on as
    // data.
    if (got <= 0 || !looksLikeText(std::string_view(start, static_cast<size_t>(got)))) return false;
    cliError(io, CliBadData,
             "%s holds text, not data records: give it an ending such as .csv to read it as text here, "
             "or make a data file of it with 'tarquenel import %s NAME'",
             name.c_str(), name.c_str());
    return true;
}
