#pragma once
#include <initializer_list>
#include <utility>
// The command-line subcommands: text data in and out, fit, rank and plot,
// on the same code the screens use. Results go to `out`, messages to `err`.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include "data/data_file.h"
#include "numbers/extended_bits.h"

// Exit codes of every subcommand.
constexpr int CliOk = 0;
constexpr int CliBadData = 1;     // bad data or a file problem
constexpr int CliBadUsage = 2;

struct CliStreams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// True when `word` names a subcommand.
bool isCliCommand(const std::string& word);
// args[0] is the subcommand.
int runCliCommand(const std::vector<std::string>& args, const CliStreams& io);
extern const char* CliUsage;

int runImport(const std::vector<std::string>& args, const CliStreams& io);
int runExport(const std::vector<std::string>& args, const CliStreams& io);
int runFit(const std::vector<std::string>& args, const CliStreams& io);
int runRank(const std::vector<std::string>& args, const CliStreams& io);
int runPlot(const std::vector<std::string>& args, const CliStreams& io);

// The pairs of a text file: two numbers a line, between them a comma, a
// semicolon, a tab or blanks; blank lines, '#' comments and a header line
// (a first line with no digit in it) are skipped.
struct TextPair {
    ExtendedBits x, y;
};
// Longer lines are refused, so a file without line ends cannot fill memory.
constexpr size_t MaxTextLineBytes = 65536;
// Reads a text piece by piece: lines may run across pieces.
struct PairTextReader {
    std::string fileName;   // for the messages
    std::string line;       // the unfinished line
    long lineNumber = 0;
    bool headerAllowed = true;
    std::string error;
};
// Appends the pairs of the lines `piece` completes (all that remain when
// `last`); false with reader.error naming file and line at the first line
// that is no pair.
bool readPairText(PairTextReader& reader, std::string_view piece, bool last, std::vector<TextPair>& pairs);
// The pairs of a whole text; false with `error` set as above.
bool parsePairText(std::string_view text, const std::string& fileName, std::vector<TextPair>& pairs,
                   std::string& error);

// A file written beside its target and renamed into place once complete, so
// it appears whole or not at all and a failed write leaves the old one as it
// was. The target must be a regular file the user may write, or not exist; a
// symbolic link is followed and stays. Only one is open at a time: SIGINT,
// SIGTERM and SIGHUP remove its temporary file before ending the program.
struct WholeFile {
    std::string name;          // as given, for the messages
    std::string destination;   // where it is renamed to
    std::string temporary;
    int fd = -1;
    bool replace = false;
};
// Without `replace` an existing file is kept and the file fails to finish.
bool beginWholeFile(const std::string& target, bool replace, WholeFile& file, std::string& error);
bool writeWholeFile(WholeFile& file, const void* data, size_t size, std::string& error);
// Syncs and renames into place.
bool finishWholeFile(WholeFile& file, std::string& error);
// Removes the temporary file.
void abandonWholeFile(WholeFile& file);
// The three steps at once.
bool writeFileWhole(const std::string& target, const std::string& bytes, bool replace, std::string& error);
// Removes the temporary file of the open WholeFile, if any (safe in a signal handler).
void removeOpenTemporaryFile();

// Shared helpers of the subcommands.
int cliError(const CliStreams& io, int code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int cliUsageError(const CliStreams& io, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A regular file opened for reading ("-" is standard input, whatever it is);
// -1 after an error message. Never blocks on a FIFO or a device.
int openInputFile(const std::string& path, const CliStreams& io);
// The whole content of openInputFile's file; false after an error message.
bool readWholeFile(const std::string& path, std::string& content, const CliStreams& io);
// The text with control bytes and bytes outside UTF-8 shown as \xHH, so a
// message never sends a terminal a control sequence.
std::string visibleText(std::string_view text);
// Flushes `out` after a command; a lost output turns `code` into an error.
int finishOutput(const CliStreams& io, int code);
// The same for the process's standard output, closing it (its last write may fail only then).
int closeStandardOutput(int code);
// The data file as given, or with ".DAT" added when it has no such ending
// and the name as given does not exist.
std::string resolveDataFile(const std::string& name);
// Loads the file into DataSet as the curve-fit menu does; false after an error message.
bool loadForCommand(const std::string& name, const CliStreams& io);
struct GraphView;
// The graph screen's first frame for the model on DataSet, drawn on the
// graphics device into `view` (a fresh one), as entering the graph draws it.
void drawFirstGraphFrame(char modelKey, GraphView& view);
// Loads the file and checks that its data suit the model, as the curve-fit
// menu does before the graph opens; false after an error message.
bool loadForModel(const std::string& name, char modelKey, const CliStreams& io);
// A model key "1".."9", "A".."G" (either case); 0 when it is none.
char parseModelKey(const std::string& word);
// A real as JSON: the exact round-trip text, or a string for inf and nan.
std::string jsonNumber(long double value);
std::string jsonString(const std::string& text);

struct Figure;
struct DataUnitFigures;
// A figure as JSON: its number, or null where the data leave it undefined.
std::string jsonFigure(const Figure& figure);
// A figure in 26 columns as fit prints its numbers, or "undefined".
std::string figureText(const Figure& figure);
// A fit's figures in the data's units as JSON members, without braces.
std::string dataUnitJson(const DataUnitFigures& figures);
// "reasons": {name: why, ...} for each named figure that is undefined.
std::string jsonReasons(std::initializer_list<std::pair<const char*, const Figure*>> figures);
