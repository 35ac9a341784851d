#include "shell/cli.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "numbers/decimal_conversion.h"
#include "fitting/catalogue.h"
#include "fitting/consistency_check.h"
#include "fitting/fit_refusal.h"
#include "fitting/fit_statistics.h"
#include "graph/graph_frame.h"
#include "graph/graph_view.h"
#include "graph/model_dispatch.h"
#include "numbers/numbers.h"
#include "pc/graphics_device.h"
#include "shell/model_texts.h"
#include "pc/colours.h"

const char* cliUsage() {
    static const std::string usage =
        "       tarquenel import DATA.csv [NAME] [--force] [TEXT OPTIONS]   (DATA.csv as - reads standard input)\n"
        "       tarquenel export FILE [TEXT OPTIONS]\n"
        "       tarquenel fit FILE MODEL [--stats] [--refine] [--json] [TEXT OPTIONS]\n"
        "       tarquenel rank FILE [--by r|se|r2|aicc] [--refine] [--json] [TEXT OPTIONS]\n"
        "       tarquenel plot FILE MODEL [--refine] -o FILE.png|FILE.svg [--view data|screen] [--size WxH] [--as-screen]\n"
        "                 [TEXT OPTIONS]\n"
        "\n"
        "  import   read pairs of numbers from a text file into NAME.DAT\n"
        "  export   print the pairs of a data or text file as x,y lines\n"
        "  fit      fit a model (" + modelKeyRuns("-", ", ") + " as in the curve-fit menu) and print\n"
        "           its coefficients, correlation, standard and maximum error;\n"
        "           --stats adds standard errors, 95% intervals, R-squared, RMSE, AICc\n"
        "  rank     rank the models by correlation coefficient (r) or standard error (se),\n"
        "           or all " + modelCountWord() + " by R-squared (r2) or AICc (aicc) in the data's units\n"
        "  plot     draw the model's graph as the graph screen shows it first;\n"
        "           --view data frames the data's own range, --size the picture's pixels,\n"
        "           --as-screen keeps the screen's hotkey hint\n"
        "  --refine least squares in the data's own units, started from the fit above\n"
        "\n"
        "  FILE is a data file (NAME.DAT, or NAME for NAME.DAT) or a text file (any other\n"
        "  ending: .csv, .txt, .tsv, ...), read as import reads it. TEXT OPTIONS:\n"
        "  --x N, --y M       the columns of x and y, by number from 1 or by header name\n"
        "                     (default: the first two)\n"
        "  --decimal-comma    never a comma as the separator: 0,5 is one number, blanks between\n"
        "  --strict           refuse a row without both numbers, in place of skipping it\n"
    ;
    return usage.c_str();
}

std::string modelKeyList() { return modelKeyRuns("..", " and "); }

namespace {
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&, const CliStreams&);
};
const Command Commands[] = {
    {"import", runImport}, {"export", runExport}, {"fit", runFit}, {"rank", runRank}, {"plot", runPlot},
};

void vreport(const CliStreams& io, const char* format, va_list list) {
    // Messages quote file names and lines of the input: shown, never obeyed.
    char* text = nullptr;
    if (vasprintf(&text, format, list) < 0) text = nullptr;
    std::fprintf(io.err, "tarquenel: %s\n", text ? visibleText(text).c_str() : format);
    std::free(text);
}

// The length of the UTF-8 sequence at s[0] that encodes a printable
// character (no C1 control), 0 when there is none.
size_t printableSequence(std::string_view s) {
    const auto byte = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned lead = byte(0);
    const auto follows = [&](size_t i, unsigned low, unsigned high) { return byte(i) >= low && byte(i) <= high; };
    if (lead >= 0x20 && lead < 0x7F) return 1;
    if (lead == 0xC2) return follows(1, 0xA0, 0xBF) ? 2 : 0;   // C2 80..9F are the C1 controls
    if (lead > 0xC2 && lead <= 0xDF) return follows(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}
}  // namespace

bool isCliCommand(const std::string& word) {
    for (const Command& c : Commands)
        if (word == c.name) return true;
    return false;
}

int runCliCommand(const std::vector<std::string>& args, const CliStreams& io) {
    for (const Command& c : Commands)
        if (!args.empty() && args[0] == c.name) {
            for (size_t i = 1; i < args.size(); ++i)
                if (args[i] == "--help" || args[i] == "-h") {
                    std::fprintf(io.out, "Usage:\n%s", cliUsage());
                    return finishOutput(io, CliOk);
                }
            int code;
            try {
                code = c.run(args, io);
            } catch (const std::bad_alloc&) {
                removeOpenTemporaryFile();
                code = cliError(io, CliBadData, "out of memory");
            }
            return finishOutput(io, code);
        }
    return cliUsageError(io, "unknown command '%s'", args.empty() ? "" : args[0].c_str());
}

int cliError(const CliStreams& io, int code, const char* format, ...) {
    va_list list;
    va_start(list, format);
    vreport(io, format, list);
    va_end(list);
    return code;
}

std::string visibleText(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        size_t n = printableSequence(text);
        if (n > 0) {
            shown.append(text.substr(0, n));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[0]));
            shown += escaped;
            n = 1;
        }
        text.remove_prefix(n);
    }
    return shown;
}

int finishOutput(const CliStreams& io, int code) {
    errno = 0;
    if (std::fflush(io.out) == 0 && !std::ferror(io.out)) return code;
    const int cause = errno ? errno : EIO;
    std::clearerr(io.out);
    return code == CliOk ? cliError(io, CliBadData, "cannot write the output: %s", std::strerror(cause)) : code;
}

int closeStandardOutput(int code) {
    const CliStreams io;
    code = finishOutput(io, code);
    // A file system may report a failed write only when the file is closed.
    if (std::fclose(stdout) != 0 && code == CliOk)
        return cliError(io, CliBadData, "cannot write the output: %s", std::strerror(errno));
    return code;
}

int cliUsageError(const CliStreams& io, const char* format, ...) {
    va_list list;
    va_start(list, format);
    vreport(io, format, list);
    va_end(list);
    std::fprintf(io.err, "Usage:\n%s", cliUsage());
    return CliBadUsage;
}

std::string resolveDataFile(const std::string& name) {
    struct stat info;
    if (isTextFileName(name) || hasDataFileExtension(name) || stat(name.c_str(), &info) == 0) return name;
    return name + ".DAT";
}

void sizeCommandPairs(CommandPairs& pairs, long count) {
    const size_t slots = static_cast<size_t>(std::max<long>(count, MaxPolyCoefficients)) + 1;
    pairs.x.assign(slots, 0.0L);
    pairs.y.assign(slots, 0.0L);
    pairs.count = 0;
}

namespace {
// Every record of a data file, read in pieces; false with errno set.
bool readEveryRecord(const std::string& name, CommandPairs& pairs) {
    DataFile file;
    if (!openDataFile(file, name)) return errno = file.error, false;
    const long records = recordCount(file);
    if (records < 0) {
        closeDataFile(file);
        return errno = file.error, false;
    }
    sizeCommandPairs(pairs, records);
    std::vector<unsigned char> piece(static_cast<size_t>(4096) * RecordBytes);
    long done = 0;
    while (done < records) {
        const size_t wanted = static_cast<size_t>(std::min<long>(records - done, 4096)) * RecordBytes;
        size_t got = 0;
        while (got < wanted) {
            const ssize_t n = pread(file.fd, piece.data() + got, wanted - got,
                                    static_cast<off_t>(done) * RecordBytes + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const int cause = n < 0 ? errno : EIO;   // the file shrank while read
                closeDataFile(file);
                pairs = CommandPairs{};
                return errno = cause, false;
            }
            got += static_cast<size_t>(n);
        }
        for (size_t k = 0; k < wanted / RecordBytes; ++k) {
            ++done;
            pairs.x[static_cast<size_t>(done)] = decodeExtended(&piece[k * RecordBytes]);
            pairs.y[static_cast<size_t>(done)] = decodeExtended(&piece[k * RecordBytes + 10]);
        }
    }
    closeDataFile(file);
    pairs.count = static_cast<int>(records);
    return true;
}
}  // namespace

bool loadForCommand(const std::string& name, CommandPairs& pairs, const CliStreams& io, const TextOptions& text) {
    if (isTextFileName(name)) return loadTextForCommand(name, text, pairs, io);
    struct stat info;
    if (stat(name.c_str(), &info) != 0) {
        cliError(io, CliBadData, "cannot open %s: %s", name.c_str(), std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        cliError(io, CliBadData, "cannot open %s: not a regular file", name.c_str());
        return false;
    }
    if (refuseTextAsData(name, io)) return false;
    errno = 0;
    if (!readEveryRecord(name, pairs)) {
        cliError(io, CliBadData, "cannot read %s: %s", name.c_str(),
                 std::strerror(errno ? errno : EIO));
        return false;
    }
    return true;
}

bool loadForModel(const std::string& name, char modelKey, CommandPairs& pairs, const CliStreams& io,
                  const TextOptions& text) {
    if (!loadForCommand(name, pairs, io, text)) return false;
    const std::string limit = polynomialLimitRefusal(modelKey, pairs.count);
    if (!limit.empty()) {
        cliError(io, CliBadData, "%s, model %c (%s): the model cannot be fitted to these data (%s)", name.c_str(),
                 modelKey, findModel(modelKey)->graphTitle, limit.c_str());
        return false;
    }
    if (!dataSuitsModel(modelKey, pairs.view())) {
        cliError(io, CliBadData, "%s, model %c (%s): DATA INCONSISTENT WITH SELECTED CURVE FIT!", name.c_str(),
                 modelKey, findModel(modelKey)->graphTitle);
        return false;
    }
    return true;
}

namespace {
// Half the span of lo..hi with a fifth of it to spare; a single value gets
// a fifth of its magnitude (1 about zero).
long double framedHalfRange(long double lo, long double hi) {
    long double half = (hi / 2 - lo / 2) * 1.2L;
    if (!(half > 0) || !std::isfinite(half)) {
        const long double magnitude = std::max(fabsl(lo), fabsl(hi));
        half = magnitude > 0 && std::isfinite(magnitude) ? magnitude / 5 : 1;
    }
    return half;
}

// The view over the finite pairs' own range, in place of the one about the origin.
void frameData(const CommandPairs& pairs, GraphView& v) {
    bool any = false;
    long double loX = 0, hiX = 0, loY = 0, hiY = 0;
    for (int i = 1; i <= pairs.count; ++i) {
        const long double x = pairs.x[i], y = pairs.y[i];
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        if (!any || x < loX) loX = x;
        if (!any || x > hiX) hiX = x;
        if (!any || y < loY) loY = y;
        if (!any || y > hiY) hiY = y;
        any = true;
    }
    if (!any) return;
    v.centerX = loX / 2 + hiX / 2;
    v.centerY = loY / 2 + hiY / 2;
    v.halfRangeX = v.baseHalfRangeX = framedHalfRange(loX, hiX);
    v.halfRangeY = v.baseHalfRangeY = framedHalfRange(loY, hiY);
    v.cursorStepX = v.halfRangeX / 3.75L;
    v.cursorStepY = v.halfRangeY / 3.75L;
}
}  // namespace

void drawFirstGraphFrame(const CommandPairs& pairs, char modelKey, GraphView& view, const GraphPicture& picture) {
    long double minX, maxAbsX, maxAbsY;
    measureData(pairs.x.data(), pairs.y.data(), pairs.count, minX, maxAbsX, maxAbsY);
    int driver = 0, mode = 0;
    detectAdapter(driver, mode);
    enterGraphMode(mode);
    initGraphView(static_cast<int16_t>(mode), minX, maxAbsX, maxAbsY, view);
    if (picture.dataView) frameData(pairs, view);
    view.showHints = picture.hints;
    // The curve's colour as a graph screen first shows it.
    drawGraphFrame({pairs.x.data(), pairs.y.data(), pairs.count, modelKey, LightGreen}, view);
}

void fitFirstGraphView(const CommandPairs& pairs, char modelKey, GraphView& view) {
    long double minX, maxAbsX, maxAbsY;
    measureData(pairs.x.data(), pairs.y.data(), pairs.count, minX, maxAbsX, maxAbsY);
    int driver = 0, mode = 0;
    detectAdapter(driver, mode);
    initGraphView(static_cast<int16_t>(mode), minX, maxAbsX, maxAbsY, view);
    view.pointCount = pairs.count;
    view.modelKey = modelKey;
    fitViewModel(pairs.x.data(), pairs.y.data(), view);
}

char parseModelKey(const std::string& word) {
    if (word.size() != 1) return 0;
    // Letter keys in either case; the menu itself takes capitals only.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return findModel(c) ? c : 0;
}

std::string jsonNumber(long double value) {
    // inf, nan and the raw form are no JSON numbers: they are null.
    std::string text = extendedToDecimal(extendedBits(value));
    for (char c : text)
        if (c != 'e' && std::isalpha(static_cast<unsigned char>(c))) return "null";
    return text;
}

namespace {
// The length of the well-formed UTF-8 sequence at text[i], 0 where none starts.
size_t utf8Length(const std::string& text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    size_t length = c < 0x80 ? 1 : c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((at(i + k) & 0xc0) != 0x80) return 0;
    // Overlong forms, surrogates and code points beyond U+10FFFF.
    if (length == 3 && ((c == 0xe0 && at(i + 1) < 0xa0) || (c == 0xed && at(i + 1) >= 0xa0))) return 0;
    if (length == 4 && ((c == 0xf0 && at(i + 1) < 0x90) || (c == 0xf4 && at(i + 1) >= 0x90))) return 0;
    return length;
}
}  // namespace

std::string jsonString(const std::string& text) {
    // A byte that starts no well-formed UTF-8 (a file name in another
    // encoding) goes as the Latin-1 character of its value, so that the
    // text stays valid JSON and keeps one character per such byte.
    std::string s = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = utf8Length(text, i);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f || length == 0) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            s += buffer;
        } else {
            s += text.substr(i, length);
            i += length;
            continue;
        }
        ++i;
    }
    return s + "\"";
}

std::string jsonFigure(const Figure& figure) {
    return figure.defined ? jsonNumber(figure.value) : "null";
}

std::string figureText(const Figure& figure) {
    return figure.defined ? formatReal(figure.value, 26, -1) : " undefined";
}

std::string jsonReasons(std::initializer_list<std::pair<const char*, const Figure*>> figures) {
    std::string members;
    for (const auto& [name, figure] : figures)
        if (!figure->defined)
            members += std::string(members.empty() ? "" : ", ") + "\"" + name + "\": " +
                       jsonString(figure->reason ? figure->reason : "undefined");
    return "\"reasons\": {" + members + "}";
}

std::string dataUnitJson(const DataUnitFigures& f) {
    return "\"parameters\": " + std::to_string(f.parameters) +
           ", \"degreesOfFreedom\": " + std::to_string(f.degreesOfFreedom) +
           ", \"sumOfSquares\": " + jsonFigure(f.sumOfSquares) + ", \"rSquared\": " + jsonFigure(f.rSquared) +
           ", \"rmse\": " + jsonFigure(f.rootMeanSquareError) + ", \"aicc\": " + jsonFigure(f.aicc) +
           ", \"exactFit\": " + (f.exactFit ? "true" : "false") + ", " +
           jsonReasons({{"sumOfSquares", &f.sumOfSquares}, {"rSquared", &f.rSquared},
                        {"rmse", &f.rootMeanSquareError}, {"aicc", &f.aicc}});
}
