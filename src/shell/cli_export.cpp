// tarquenel export FILE: every pair as an x,y line that imports back bit for
// bit, from a data file's records or a text file's pairs, streamed.
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include "numbers/decimal_conversion.h"
#include "shell/cli.h"

namespace {

void appendPair(std::string& text, ExtendedBits x, ExtendedBits y) {
    text += extendedToWrittenDecimal(x);
    text += ',';
    text += extendedToWrittenDecimal(y);
    text += '\n';
}

bool put(const std::string& text, const CliStreams& io) {
    if (std::fwrite(text.data(), 1, text.size(), io.out) == text.size()) return true;
    cliError(io, CliBadData, "cannot write the output: %s", std::strerror(errno));
    return false;
}

int exportRecords(const std::string& name, const CliStreams& io) {
    if (refuseTextAsData(name, io)) return CliBadData;
    const int fd = openInputFile(name, io);
    if (fd < 0) return CliBadData;
    std::vector<unsigned char> bytes(65536 / RecordBytes * RecordBytes);
    size_t held = 0;   // bytes of an unfinished record kept from the last read
    std::string text;
    int code = CliOk;
    for (;;) {
        const ssize_t got = read(fd, bytes.data() + held, bytes.size() - held);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            code = cliError(io, CliBadData, "cannot read %s: %s", name.c_str(), std::strerror(errno));
            break;
        }
        if (got == 0) break;
        held += static_cast<size_t>(got);
        const size_t records = held / RecordBytes;
        text.clear();
        for (size_t i = 0; i < records; ++i)
            appendPair(text, extendedBits(decodeExtended(&bytes[i * RecordBytes])),
                       extendedBits(decodeExtended(&bytes[i * RecordBytes + 10])));
        if (!put(text, io)) {
            code = CliBadData;
            break;
        }
        std::memmove(bytes.data(), bytes.data() + records * RecordBytes, held - records * RecordBytes);
        held -= records * RecordBytes;
    }
    close(fd);
    if (code == CliOk && held)
        std::fprintf(io.err, "tarquenel: note: %s ends in %zu bytes of an incomplete record, left out\n",
                     visibleText(name).c_str(), held);
    return code;
}

int exportText(const std::string& name, const TextOptions& options, const CliStreams& io) {
    const int fd = openInputFile(name, io);
    if (fd < 0) return CliBadData;
    PairTextReader reader;
    reader.fileName = name;
    reader.options = options;
    std::string text;
    long count = 0;
    const bool ok = readTextPairs(fd, reader, io, [&](const std::vector<TextPair>& pairs) {
        text.clear();
        for (const TextPair& p : pairs) appendPair(text, p.x, p.y);
        count += static_cast<long>(pairs.size());
        return put(text, io);
    });
    close(fd);
    if (!ok) return CliBadData;
    noteSkippedRows(reader, io);
    if (count == 0) return cliError(io, CliBadData, "%s", noPairsMessage(reader).c_str());
    return CliOk;
}

}  // namespace

int runExport(const std::vector<std::string>& args, const CliStreams& io) {
    TextOptions options;
    std::vector<std::string> names;
    for (size_t i = 1; i < args.size(); ++i) {
        const int text = takeTextOption(args, i, options, io);
        if (text < 0) return CliBadUsage;
        if (text > 0) continue;
        if (args[i].size() > 1 && args[i][0] == '-') return cliUsageError(io, "unknown option '%s'", args[i].c_str());
        names.push_back(args[i]);
    }
    if (names.size() != 1) return cliUsageError(io, "export takes one data or text file");
    const std::string name = resolveDataFile(names[0]);
    return isTextFileName(name) ? exportText(name, options, io) : exportRecords(name, io);
}
