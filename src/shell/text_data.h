#pragma once
// Pairs of numbers from a text table as spreadsheets, instruments and R
// write them, read piece by piece so a file of any size needs little memory.
//
// The table's dialect comes from its first rows: the separator (a tab, a
// semicolon, a comma, else blanks), whether a row of text over columns of
// numbers is a header, and which columns hold x and y. A comma
// inside a field (in a file not separated by commas, or quoted) is a
// decimal comma. Quoted fields (RFC 4180), a UTF-8 or UTF-16 byte order
// mark, LF, CRLF or CR line ends, '#' comments and blank lines are read.
#include <string>
#include <string_view>
#include <vector>
#include "numbers/extended_bits.h"

struct TextPair {
    ExtendedBits x, y;
};

struct TextOptions {
    std::string xColumn, yColumn;   // a number from 1 or a header's name; empty: the default
    bool decimalComma = false;      // never a comma as the separator
    bool strict = false;            // a row without both numbers is an error
};

// Longer records are refused, so a file without line ends cannot fill memory.
constexpr size_t MaxTextLineBytes = 65536;
// The rows read before the dialect is settled.
constexpr size_t SampleRows = 64;
constexpr int ShownSkippedLines = 5;

enum class TextEncoding { Unknown, Utf8, Utf16Le, Utf16Be };

struct PairTextReader {
    std::string fileName;   // for the messages
    TextOptions options;
    // What the reader found, for messages and callers.
    std::vector<std::string> columnNames;   // the header's, empty without one
    int xIndex = 0, yIndex = 1;             // from 0
    char separator = 0;                     // 0: blanks
    long skipped = 0;
    long skippedLines[ShownSkippedLines] = {};
    std::string error;
    // The state between pieces.
    TextEncoding encoding = TextEncoding::Unknown;
    std::string undecoded;   // bytes of an unfinished character or mark
    std::string record;      // the unfinished record
    long lineNumber = 0;     // of lines ended so far
    long recordLine = 0;     // where the unfinished record began
    bool afterCr = false;
    bool inQuotes = false;
    bool settled = false;
    std::vector<std::pair<long, std::string>> sample;
    std::vector<std::string_view> fields;
    std::string unquoted;
};

// Appends the pairs of the records `piece` completes (all that remain when
// `last`); false with reader.error set (file, line, what to do) at a fault.
bool readPairText(PairTextReader& reader, std::string_view piece, bool last, std::vector<TextPair>& pairs);
// The pairs of a whole text; false with `error` set as above.
bool parsePairText(std::string_view text, const std::string& fileName, std::vector<TextPair>& pairs,
                   std::string& error, const TextOptions& options = {});
// The note on the skipped rows ("2 rows ... lines 4, 9"), empty when none were.
std::string skippedRowsNote(const PairTextReader& reader);
// What to say when a whole text held no pair.
std::string noPairsMessage(const PairTextReader& reader);
// One column as messages name it: its number and its header's name.
std::string columnLabel(const PairTextReader& reader, int index);
// Whether the bytes at the start of a file are plainly text (for a data file
// given by mistake) or plainly not (for a text file that is none).
bool looksLikeText(std::string_view start);
