#pragma once
// The command-line subcommands: text data in and out, fit, rank and plot,
// on the same code the screens use. Results go to `out`, messages to `err`.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include "data/data_file.h"
#include "shell/extended_bits.h"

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
// (a first line that is no pair and starts with no number) are skipped.
struct TextPair {
    ExtendedBits x, y;
};
// False with `error` naming the file and line of the first line that is no pair.
bool parsePairText(std::string_view text, const std::string& fileName, std::vector<TextPair>& pairs,
                   std::string& error);
// Writes the records beside the target, syncs and renames them into place,
// so the file appears whole or not at all. Without `replace` an existing
// file is kept and the call fails. False with `error` set.
bool writeDataFileWhole(const std::string& target, const std::vector<TextPair>& pairs, bool replace,
                        std::string& error);

// Shared helpers of the subcommands.
int cliError(const CliStreams& io, int code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int cliUsageError(const CliStreams& io, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The whole content of a regular file ("-" reads standard input); false after an error message.
bool readWholeFile(const std::string& path, std::string& content, const CliStreams& io);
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
