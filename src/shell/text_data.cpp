/*
 * Turns delimited text, fed in pieces, into pairs of numbers. Each piece is brought to UTF-8, cut
 * into records at line ends outside quotes, and stripped of comments. The first records are held
 * back as a sample, from which the separator, the header and the two columns are settled; the
 * sample is then read, and later records are read directly. All progress between calls lives in
 * the PairTextReader, so pieces must arrive in order with the final one marked as last, and once
 * an error is set further calls fail.
 */
#include "shell/text_data.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include "data/data_file.h"
#include "numbers/decimal_conversion.h"
#include "shell/cli.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// The line feed is not among the blanks: trim leaves it in place, and looksLikeText has to admit
// it separately.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

size_t find(std::string_view s, char c, size_t from) {
    // Also covers an empty view, whose data pointer may be null and must not reach memchr.
    if (from >= s.size()) return npos;
    const void* at = std::memchr(s.data() + from, c, s.size() - from);
    return at ? static_cast<size_t>(static_cast<const char*>(at) - s.data()) : npos;
}

// A number, its decimal point written as a point or a comma.
bool readNumber(std::string_view field, ExtendedBits& out) {
    field = trim(field);
    if (field.empty()) return false;
    const size_t comma = field.find(',');
    if (comma == npos) return decimalToExtended(field, out);
    // A second comma, or a point beside the comma, leaves the decimal mark ambiguous, so "1,234.5"
    // is no number. The length limit keeps the field within the buffer below.
    if (field.size() > 400 || field.find(',', comma + 1) != npos || field.find('.') != npos) return false;
    char copy[400];
    std::memcpy(copy, field.data(), field.size());
    // "0,5" becomes "0.5" in the copy; the field itself is a view of the caller's text and cannot
    // be changed.
    copy[comma] = '.';
    return decimalToExtended(std::string_view(copy, field.size()), out);
}

// The fields of one record. A quoted field may hold separators, line ends
// and doubled quotes; its text goes to `scratch`, reserved first so the
// views into it stay valid.
void splitFields(std::string_view s, char separator, std::vector<std::string_view>& out, std::string& scratch) {
    out.clear();
    // A separator of 0 stands for blank-separated columns.
    const auto isSeparator = [&](char c) { return separator ? c == separator : c == ' ' || c == '\t'; };
    if (s.find('"') == npos) {
        if (!separator) {
            // A run of blanks counts as one separator, so "  1   2 " gives two fields and no empty
            // ones.
            for (size_t at = 0;;) {
                while (at < s.size() && isBlank(s[at])) ++at;
                if (at >= s.size()) return;
                size_t end = at;
                while (end < s.size() && !isBlank(s[end])) ++end;
                out.push_back(s.substr(at, end - at));
                at = end;
            }
        }
        for (;;) {
            const size_t end = find(s, separator, 0);
            // Empty fields keep their place, which the column numbers depend on: "1,,2," gives
            // four fields, the second and the last of them empty.
            out.push_back(trim(s.substr(0, end)));
            if (end == npos) return;
            s.remove_prefix(end + 1);
        }
    }
    scratch.clear();
    // Each byte of the record is copied at most once, so this capacity suffices and the string is
    // not reallocated under the views. The fields last only until the record or this string
    // changes.
    scratch.reserve(s.size());
    size_t at = 0;
    for (;;) {
        while (at < s.size() && isBlank(s[at]) && !isSeparator(s[at])) ++at;
        if (!separator) {
            while (at < s.size() && isBlank(s[at])) ++at;
            if (at >= s.size()) return;
        }
        if (at < s.size() && s[at] == '"') {
            const size_t start = scratch.size();
            for (++at; at < s.size(); ++at) {
                if (s[at] == '"') {
                    // The first quote of a doubled pair is stepped over and the second one copied,
                    // so "a""b" in quotes yields a"b.
                    if (at + 1 < s.size() && s[at + 1] == '"') ++at;
                    else break;
                }
                scratch += s[at];
            }
            ++at;   // the closing quote
            // Anything between it and the separator stays, so "1"x is no number.
            while (at < s.size() && !isSeparator(s[at])) {
                if (!isBlank(s[at])) scratch += s[at];
                ++at;
            }
            // Later fields are appended behind this one, so the view keeps its own length and
            // text.
            out.push_back(std::string_view(scratch).substr(start));
        } else {
            size_t end = at;
            while (end < s.size() && !isSeparator(s[end])) ++end;
            out.push_back(trim(s.substr(at, end - at)));
            at = end;
        }
        if (at >= s.size()) return;
        ++at;   // the separator
        // A separator at the very end is followed by one more empty field, as in the branch
        // without quotes. Trailing blanks in a blank-separated row add none.
        if (separator && at >= s.size()) {
            out.push_back({});
            return;
        }
    }
}

bool containsOutsideQuotes(std::string_view s, char c) {
    bool quoted = false;
    for (char d : s) {
        // A doubled quote flips the state twice and so leaves it unchanged.
        if (d == '"') quoted = !quoted;
        else if (d == c && !quoted) return true;
    }
    return false;
}

// The separator most rows hold: a tab before a semicolon before a comma,
// so "0,5;863,63" and "0,5<tab>863,63" are pairs with decimal commas.
char detectSeparator(const PairTextReader& r) {
    const char candidates[] = {'\t', ';', ','};
    for (char c : candidates) {
        // With decimal commas requested, a comma belongs to a number and cannot separate columns.
        if (c == ',' && r.options.decimalComma) continue;
        size_t rows = 0;
        for (const auto& row : r.sample) rows += containsOutsideQuotes(row.second, c);
        // More than half is required: of 10 sample rows, 6 are enough and 5 are not. When no
        // candidate gets there, the 0 below selects splitting at blanks.
        if (rows * 2 > r.sample.size()) return c;
    }
    return 0;
}

std::string shownText(std::string_view text) {
    std::string shown = visibleText(text.substr(0, 60));
    return text.size() > 60 ? shown + "..." : shown;
}

std::string where(const PairTextReader& r, long line) { return visibleText(r.fileName) + ":" + std::to_string(line); }

// Returns false so that callers can report and leave in one statement. The stored message also
// makes readPairText refuse further pieces.
bool fail(PairTextReader& r, const std::string& message) {
    r.error = message;
    return false;
}

// Returns true for a skipped row, so reading goes on, and false only in strict mode. The flag
// tells a row too short for the column from one whose field is there but empty or not a number.
bool skipRow(PairTextReader& r, long line, int column, std::string_view field, bool present) {
    if (r.options.strict) {
        const std::string what = !present ? "the row has no " + columnLabel(r, column)
                                 : trim(field).empty() ? columnLabel(r, column) + " is empty"
                                          : "no number in " + columnLabel(r, column) + ": " + shownText(field);
        return fail(r, where(r, line) + ": " + what + " (--strict refuses such a row; without it, it is skipped)");
    }
    // The line numbers stop being stored at the limit, while the count goes on for the note.
    if (r.skipped < ShownSkippedLines) r.skippedLines[r.skipped] = line;
    ++r.skipped;
    return true;
}

bool readRow(PairTextReader& r, std::string_view record, long line, std::vector<TextPair>& pairs) {
    splitFields(record, r.separator, r.fields, r.unquoted);
    const int count = static_cast<int>(r.fields.size());
    TextPair pair;
    // x is tested before y, so a row lacking both is reported for x. The pair is added only once
    // both numbers are read.
    if (r.xIndex >= count) return skipRow(r, line, r.xIndex, {}, false);
    if (!readNumber(r.fields[r.xIndex], pair.x)) return skipRow(r, line, r.xIndex, r.fields[r.xIndex], true);
    if (r.yIndex >= count) return skipRow(r, line, r.yIndex, {}, false);
    if (!readNumber(r.fields[r.yIndex], pair.y)) return skipRow(r, line, r.yIndex, r.fields[r.yIndex], true);
    pairs.push_back(pair);
    return true;
}

bool resolveColumn(PairTextReader& r, const std::string& wanted, const char* option, int widest, int& index) {
    // Without the option the default index stays and is not compared with the widest row; readRow
    // deals with rows too short for it.
    if (wanted.empty()) return true;
    const bool number = std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (number) {
        // More than six digits, leading zeros included, count as 1000000, which keeps std::stol
        // from throwing on a number out of range.
        const long n = wanted.size() > 6 ? 1000000 : std::stol(wanted);
        if (n < 1) return fail(r, std::string(option) + " 0: columns are numbered from 1");
        index = static_cast<int>(n - 1);
    } else {
        index = -1;
        // An exact match is tried over all names before the one ignoring case, so "T" finds a
        // column "T" even behind a column "t". Among equal names the first wins.
        for (size_t i = 0; i < r.columnNames.size() && index < 0; ++i)
            if (r.columnNames[i] == wanted) index = static_cast<int>(i);
        for (size_t i = 0; i < r.columnNames.size() && index < 0; ++i)
            if (r.columnNames[i].size() == wanted.size() &&
                std::equal(wanted.begin(), wanted.end(), r.columnNames[i].begin(),
                           [](char a, char b) {
                               return std::tolower(static_cast<unsigned char>(a)) ==
                                      std::tolower(static_cast<unsigned char>(b));
                           }))
                index = static_cast<int>(i);
        if (index < 0 && r.columnNames.empty())
            return fail(r, visibleText(r.fileName) + " has no header line naming its columns: give " + option +
                               " the column's number (1, 2, ...)");
        if (index < 0) {
            std::string names;
            for (const std::string& name : r.columnNames) names += (names.empty() ? "" : ", ") + name;
            return fail(r, visibleText(r.fileName) + " has no column named '" + visibleText(wanted) +
                               "'; its columns are: " + visibleText(names));
        }
    }
    // The index counts from 0, so with rows of at most 3 fields the option's 3 passes as 2, and 4
    // is refused.
    if (index >= widest)
        return fail(r, visibleText(r.fileName) + ": " + option + " " + visibleText(wanted) +
                           ": there is no such column, the rows have at most " + std::to_string(widest) +
                           (widest == 1 ? " column" : " columns"));
    return true;
}

// The dialect from the sample rows, then the sample rows themselves.
bool settle(PairTextReader& r, std::vector<TextPair>& pairs) {
    // From here on takeRecord sends records to readRow instead of the sample. An input without
    // records settles with no pairs and no error.
    r.settled = true;
    if (r.sample.empty()) return true;
    r.separator = detectSeparator(r);
    // Which fields are numbers, row by row.
    const size_t rows = r.sample.size();
    std::vector<std::vector<char>> numeric(rows);
    int widest = 0;
    for (size_t i = 0; i < rows; ++i) {
        splitFields(r.sample[i].second, r.separator, r.fields, r.unquoted);
        // Kept for resolveColumn, which refuses a column that no sample row reaches.
        widest = std::max(widest, static_cast<int>(r.fields.size()));
        ExtendedBits value;
        for (std::string_view f : r.fields) numeric[i].push_back(readNumber(f, value));
    }
    // The header candidate: the last row without any number above the first
    // with two, so an instrument's lines about the measurement may come before it.
    const auto numbersIn = [&](size_t i) { return std::count(numeric[i].begin(), numeric[i].end(), 1); };
    // With the rows "Instrument X", "time,volts", "0,1" and "1,2", the search stops at index 2 and
    // leaves the candidate at index 1.
    size_t first = 0, h = 0;
    for (; first < rows && numbersIn(first) < 2; ++first)
        if (numbersIn(first) == 0) h = first;
    // If no row holds two numbers, the last text row means nothing special, and the first row is
    // the candidate again.
    if (first == rows) h = 0;
    splitFields(r.sample[h].second, r.separator, r.fields, r.unquoted);
    // The names are copied because the fields are views that the next split replaces.
    for (std::string_view f : r.fields) r.columnNames.emplace_back(trim(f));
    // A header is text over a column of numbers: any number below a row of
    // text only, most of the rows below a row that holds numbers too.
    bool header = false;
    // Rows above the candidate take no part in the vote on whether it is a header.
    const size_t below = rows - 1 - h;
    const bool textOnly = std::find(numeric[h].begin(), numeric[h].end(), 1) == numeric[h].end();
    for (size_t j = 0; j < r.columnNames.size() && !header && below > 0; ++j) {
        // Only a cell with text that is no number can act as a column's title.
        if (numeric[h][j] || r.columnNames[j].empty()) continue;
        size_t numbers = 0;
        for (size_t i = h + 1; i < rows; ++i) numbers += j < numeric[i].size() && numeric[i][j];
        // Under a row that also holds numbers, 4 rows below need 3 numbers in the column; under a
        // row of text only, 1 is enough.
        header = textOnly ? numbers > 0 : numbers * 2 > below;
    }
    // Without names, resolveColumn can say that the header is missing, and columnLabel gives the
    // number alone.
    if (!header) r.columnNames.clear();
    // R's write.csv puts the row names first, under an empty name.
    if (header && r.columnNames.size() >= 3 && r.columnNames[0].empty()) r.xIndex = 1, r.yIndex = 2;
    // The options are applied after the defaults, the shift for row names included, so a column
    // the user names takes precedence.
    if (!resolveColumn(r, r.options.xColumn, "--x", widest, r.xIndex) ||
        !resolveColumn(r, r.options.yColumn, "--y", widest, r.yIndex))
        return false;
    // Only the header itself is left out. Lines above it go through readRow like the others, so
    // one without both numbers counts as skipped or, in strict mode, ends the reading.
    for (size_t i = 0; i < rows; ++i)
        if (!(header && i == h) && !readRow(r, r.sample[i].second, r.sample[i].first, pairs)) return false;
    // Swapping with an empty vector gives the memory back, which clear would keep.
    std::vector<std::pair<long, std::string>>().swap(r.sample);
    return true;
}

// One record, its line ends and comment included or not.
bool takeRecord(PairTextReader& r, std::string_view record, long line, std::vector<TextPair>& pairs) {
    size_t hash = find(record, '#', 0);
    // The first '#' is the right one unless the record has quotes; then it is searched again,
    // since a '#' inside a quoted field is text. If none lies outside, the index ends at the
    // record's size and nothing is cut.
    if (hash != npos && find(record, '"', 0) != npos) {
        bool quoted = false;
        for (hash = 0; hash < record.size(); ++hash) {
            if (record[hash] == '"') quoted = !quoted;
            else if (record[hash] == '#' && !quoted) break;
        }
    }
    if (hash != npos) record = record.substr(0, hash);
    record = trim(record);
    if (record.empty()) return true;
    if (r.settled) return readRow(r, record, line, pairs);
    // The sample needs its own copy, because the record is a view into a piece or buffer that does
    // not outlast the call.
    r.sample.emplace_back(line, std::string(record));
    // Blank and comment lines have already returned, so only records with content count towards
    // the sample size.
    return r.sample.size() < SampleRows || settle(r, pairs);
}

bool tooLong(PairTextReader& r) {
    // Names the line where the record began, since an unclosed quote may have swallowed many lines
    // before the limit was reached.
    return fail(r, where(r, r.recordLine) + (r.inQuotes ? ": a quoted field without its closing quote, or one "
                                                          "longer than "
                                                        : ": a line longer than ") +
                       std::to_string(MaxTextLineBytes) + " bytes");
}

size_t quoteCount(std::string_view s) {
    if (find(s, '"', 0) == npos) return 0;
    return static_cast<size_t>(std::count(s.begin(), s.end(), '"'));
}

// UTF-8 text, cut into records at line ends outside quotes.
bool feedText(PairTextReader& r, std::string_view text, std::vector<TextPair>& pairs) {
    size_t at = 0, lf = 0, cr = 0;
    bool lfKnown = false, crKnown = false;
    while (at < text.size()) {
        // The previous piece ended in CR. An LF at the start of this one completes that line end
        // and must not count as another line.
        if (r.afterCr) {
            r.afterCr = false;
            if (text[at] == '\n') {
                ++at;
                continue;
            }
        }
        // Each search runs once over the text, whichever line ends it has.
        if (!lfKnown || (lf != npos && lf < at)) lf = find(text, '\n', at), lfKnown = true;
        if (!crKnown || (cr != npos && cr < at)) cr = find(text, '\r', at), crKnown = true;
        const size_t end = std::min(std::min(lf, cr), text.size());
        const std::string_view part = text.substr(at, end - at);
        // The line number counts finished lines, so the record starts on the next one. It stays
        // fixed while a quoted field runs over further lines.
        if (r.record.empty() && !r.inQuotes) r.recordLine = r.lineNumber + 1;
        // The limit covers the whole record gathered so far, so an unclosed quote cannot make the
        // buffer grow without end.
        if (r.record.size() + part.size() > MaxTextLineBytes) return tooLong(r);
        // Only an odd number of quotes changes the state: 1,"a opens a field, while a doubled
        // quote cancels itself out.
        if (quoteCount(part) % 2) r.inQuotes = !r.inQuotes;
        if (end == text.size()) {
            // No line end yet: the rest waits for the next piece, or for readPairText to take it
            // after the last one.
            r.record.append(part);
            break;
        }
        at = end + 1;
        if (text[end] == '\r') {
            if (at < text.size() && text[at] == '\n') ++at;
            else if (at == text.size()) r.afterCr = true;
        }
        ++r.lineNumber;
        if (r.inQuotes) {
            r.record.append(part);
            // Whatever line end stood inside the quotes, the field receives a single LF.
            r.record += '\n';
        } else if (r.record.empty()) {
            // A record lying wholly within this piece is passed on without being copied.
            if (!takeRecord(r, part, r.recordLine, pairs)) return false;
        } else {
            r.record.append(part);
            const bool ok = takeRecord(r, r.record, r.recordLine, pairs);
            // Cleared only after the call, which works on a view of this buffer.
            r.record.clear();
            if (!ok) return false;
        }
    }
    return true;
}

// Writes one code point as one to four bytes: 0x20AC gives E2 82 AC. The caller passes no
// surrogates and nothing above 0x10FFFF.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 to UTF-8; an unfinished unit or surrogate pair waits in `undecoded`.
std::string decodeUtf16(PairTextReader& r, std::string_view piece, bool last) {
    std::string bytes = r.undecoded;
    bytes.append(piece);
    std::string out;
    out.reserve(bytes.size());
    const bool little = r.encoding == TextEncoding::Utf16Le;
    const auto unit = [&](size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return little ? a | b << 8 : a << 8 | b;
    };
    size_t i = 0;
    while (i + 1 < bytes.size()) {
        const unsigned u = unit(i);
        if (u >= 0xD800 && u < 0xDC00) {
            if (i + 3 >= bytes.size()) {
                // The second half may come with the next piece, so the first one is kept. At the
                // end of the text it is replaced by U+FFFD.
                if (!last) break;
                appendUtf8(out, 0xFFFD);
                i += 2;
                continue;
            }
            const unsigned low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 4;
                continue;
            }
            // Only the lone first half is replaced; the unit after it is decoded on its own in the
            // next round.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u >= 0xDC00 && u < 0xE000 ? 0xFFFD : u);
        }
        i += 2;
    }
    // At most three bytes are carried over: half a unit, or a first surrogate with up to one byte
    // of its partner. After the last piece nothing is kept.
    r.undecoded = last ? std::string() : bytes.substr(i);
    return out;
}

// NUL, which no text holds and records of small numbers always do.
bool plainlyBinary(std::string_view s) { return find(s.substr(0, 4096), '\0', 0) != npos; }

bool notText(PairTextReader& r) {
    // The extension only selects the message; the reading fails in both cases.
    if (hasDataFileExtension(r.fileName))
        return fail(r, visibleText(r.fileName) + " is a data file, not text: fit, rank, plot and export read it "
                                                 "as it is");
    return fail(r, visibleText(r.fileName) + " is not text (it holds NUL bytes); a data file's "
                                             "name must end in .DAT to be read as one");
}

}  // namespace

bool readPairText(PairTextReader& r, std::string_view piece, bool last, std::vector<TextPair>& pairs) {
    if (!r.error.empty()) return false;
    if (r.encoding == TextEncoding::Unknown) {
        // The byte order mark; a first piece too short for one waits.
        std::string held;
        // Short pieces are gathered until three bytes are there: EF alone waits, and BB BF after
        // it completes the mark. The last piece is judged however short it is.
        if (!r.undecoded.empty() || piece.size() < 3) {
            r.undecoded.append(piece);
            if (r.undecoded.size() < 3 && !last) return true;
            held = std::move(r.undecoded);
            // Emptied because decodeUtf16 keeps its own unfinished bytes in the same member.
            r.undecoded.clear();
            piece = held;
        }
        r.encoding = TextEncoding::Utf8;
        size_t mark = 0;
        if (piece.substr(0, 3) == "\xEF\xBB\xBF") mark = 3;
        else if (piece.substr(0, 2) == "\xFF\xFE") r.encoding = TextEncoding::Utf16Le, mark = 2;
        else if (piece.substr(0, 2) == "\xFE\xFF") r.encoding = TextEncoding::Utf16Be, mark = 2;
        // The encoding is now known, so this calls itself only once. The held bytes live until it
        // returns.
        return readPairText(r, piece.substr(mark), last, pairs);
    }
    std::string decoded;
    if (r.encoding != TextEncoding::Utf8) {
        decoded = decodeUtf16(r, piece, last);
        piece = decoded;
    }
    // Tested after decoding, since plain UTF-16 text is full of zero bytes, and only until the
    // columns are settled.
    if (!r.settled && plainlyBinary(piece)) return notText(r);
    if (!feedText(r, piece, pairs)) return false;
    if (!last) return true;
    // A last line without a line end is still a record, and so is one whose quote was never
    // closed.
    if (!r.record.empty() || r.inQuotes) {
        const std::string record = std::move(r.record);
        r.record.clear();
        r.inQuotes = false;
        if (!takeRecord(r, record, r.recordLine, pairs)) return false;
    }
    // Inputs with fewer records than the sample size are settled and read only here.
    return r.settled || settle(r, pairs);
}

// Treats the whole text as a single last piece. After a failure the pairs read before the error
// remain in the vector.
bool parsePairText(std::string_view text, const std::string& fileName, std::vector<TextPair>& pairs,
                   std::string& error, const TextOptions& options) {
    pairs.clear();
    PairTextReader reader;
    reader.fileName = fileName;
    reader.options = options;
    const bool ok = readPairText(reader, text, true, pairs);
    error = reader.error;
    return ok;
}

// Takes an index from 0 and shows it from 1: index 1 under the name volts gives "column 2
// (volts)".
std::string columnLabel(const PairTextReader& r, int index) {
    std::string label = "column " + std::to_string(index + 1);
    if (index < static_cast<int>(r.columnNames.size()) && !r.columnNames[index].empty())
        label += " (" + visibleText(r.columnNames[index]) + ")";
    return label;
}

std::string skippedRowsNote(const PairTextReader& r) {
    if (r.skipped == 0) return {};
    std::string note = visibleText(r.fileName) + ": " + std::to_string(r.skipped) +
                       (r.skipped == 1 ? " row" : " rows") + " skipped, without a number in " +
                       columnLabel(r, r.xIndex) + " or " + columnLabel(r, r.yIndex) +
                       (r.skipped == 1 ? ": line " : ": lines ");
    // Bounded by the limit too, because line numbers past it were not stored.
    for (long i = 0; i < std::min<long>(r.skipped, ShownSkippedLines); ++i)
        note += (i ? ", " : "") + std::to_string(r.skippedLines[i]);
    if (r.skipped > ShownSkippedLines) note += ", ...";
    return note;
}

std::string noPairsMessage(const PairTextReader& r) {
    return visibleText(r.fileName) + " holds no row with numbers in " + columnLabel(r, r.xIndex) + " and " +
           columnLabel(r, r.yIndex) + " (--x and --y choose other columns; --decimal-comma reads 0,5 as one number)";
}

// A byte order mark settles the question at once. Otherwise the bytes must be free of control
// characters other than blanks and line feeds, form UTF-8 sequences and include at least one
// digit, as text without any cannot hold pairs.
bool looksLikeText(std::string_view s) {
    if (s.empty()) return false;
    if (s.substr(0, 3) == "\xEF\xBB\xBF" || s.substr(0, 2) == "\xFF\xFE" || s.substr(0, 2) == "\xFE\xFF") return true;
    bool digit = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b >= '0' && b <= '9') digit = true;
        if (b < 0x80) {
            if ((b < 0x20 && !isBlank(s[i]) && b != '\n') || b == 0x7F) return false;
            continue;
        }
        // A UTF-8 sequence; one cut off at the end of the bytes looked at still counts.
        const int more = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
        // Bytes 80 to C1 cannot start a sequence and gave -1. Those from F5 up fell into the
        // two-byte case above, so they need the second test.
        if (more < 0 || b > 0xF4) return false;
        // Steps over the continuation bytes as it checks them, so the outer loop resumes at the
        // next character.
        for (int k = 1; k <= more && i + 1 < s.size(); ++k, ++i)
            if ((static_cast<unsigned char>(s[i + 1]) & 0xC0) != 0x80) return false;
    }
    return digit;
}
