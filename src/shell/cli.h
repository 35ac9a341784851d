#pragma once
#include <initializer_list>
#include <utility>
// The command-line subcommands: text data in and out, fit, rank and plot,
// on the same code the screens use. Results go to `out`, messages to `err`.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "data/data_file.h"
#include "numbers/extended_bits.h"
#include "shell/text_data.h"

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
// The subcommands' usage lines, for --help and usage errors.
const char* cliUsage();

int runImport(const std::vector<std::string>& args, const CliStreams& io);
int runExport(const std::vector<std::string>& args, const CliStreams& io);
int runFit(const std::vector<std::string>& args, const CliStreams& io);
int runRank(const std::vector<std::string>& args, const CliStreams& io);
int runPlot(const std::vector<std::string>& args, const CliStreams& io);

// A file written beside its target and renamed into place once complete, so
// it appears whole or not at all and a failed write leaves the old one as it
// was. The target must be a regular file the user may write and no other
// program writes (its lock is held from the start to the rename), or not
// exist; a symbolic link is followed and stays. Only one is open at a time:
// every signal that ends the program removes its temporary file first.
struct WholeFile {
    std::string name;          // as given, for the messages
    std::string destination;   // where it is renamed to
    std::string temporary;
    int fd = -1;
    int lockFd = -1;           // holds the replaced file's lock until it is replaced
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
// The text options of the subcommands (--x, --y, --decimal-comma, --strict):
// 1 when args[i] is one (i then past its value), 0 when it is none, -1
// after a usage message.
int takeTextOption(const std::vector<std::string>& args, size_t& i, TextOptions& options, const CliStreams& io);
// A name read as text: one with an ending, other than .DAT.
bool isTextFileName(const std::string& name);
// Reads fd through `reader` piece by piece, handing each piece's pairs to
// `take`; false after an error message (or when `take` says so).
bool readTextPairs(int fd, PairTextReader& reader, const CliStreams& io,
                   const std::function<bool(const std::vector<TextPair>&)>& take);
// The reader's note on the rows it skipped, on `err`.
void noteSkippedRows(const PairTextReader& reader, const CliStreams& io);
// The command line's own pairs, numbered from 1 (slot 0 unused); the
// slots past count, at least up to the polynomial's twenty, hold 0.
struct CommandPairs {
    std::vector<long double> x, y;
    int count = 0;
    PairView view() const { return {x.data(), y.data(), count}; }
};
// Makes room for `count` pairs and the zeroed slots after them.
void sizeCommandPairs(CommandPairs& pairs, long count);
bool loadTextForCommand(const std::string& name, const TextOptions& options, CommandPairs& pairs,
                        const CliStreams& io);
// True after an error message when a data file is plainly text.
bool refuseTextAsData(const std::string& name, const CliStreams& io);
// A text file's name as given; a data file's as given, or with ".DAT" added
// when it has no such ending and the name as given does not exist.
std::string resolveDataFile(const std::string& name);
// Every pair of a data file, or of a text file (a name with another ending)
// read as import reads it; false after an error message.
bool loadForCommand(const std::string& name, CommandPairs& pairs, const CliStreams& io, const TextOptions& text = {});
struct GraphView;
// How plot frames a picture: the screen's first view (centred on the
// origin) or the data's own range; with the screen's hints or without.
struct GraphPicture {
    bool dataView = false;
    bool hints = true;
};
// The graph screen's first frame for the model on the pairs, drawn on the
// graphics device into `view` (a fresh one), as entering the graph draws it.
void drawFirstGraphFrame(const CommandPairs& pairs, char modelKey, GraphView& view, const GraphPicture& picture = {});
// The coefficients and texts that frame stores in `view`, without drawing it.
void fitFirstGraphView(const CommandPairs& pairs, char modelKey, GraphView& view);
// Loads the file and checks that its data suit the model, as the curve-fit
// menu does before the graph opens; false after an error message.
bool loadForModel(const std::string& name, char modelKey, CommandPairs& pairs, const CliStreams& io,
                  const TextOptions& text = {});
// A model key of the catalogue (letters in either case); 0 when it is none.
char parseModelKey(const std::string& word);
// The model keys as usage errors name them: "1..9 and A..G".
std::string modelKeyList();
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
struct DataUnitRanking;
enum class DataUnitCriterion;
// A ranking in the data's units as JSON entries (without brackets), and as
// text lines: key, name, score, "exact fit" where the curve meets every pair.
std::string dataUnitEntriesJson(const DataUnitRanking& ranking, DataUnitCriterion criterion);
void printDataUnitEntries(const CliStreams& io, const DataUnitRanking& ranking, DataUnitCriterion criterion);
// "reasons": {name: why, ...} for each named figure that is undefined.
std::string jsonReasons(std::initializer_list<std::pair<const char*, const Figure*>> figures);
