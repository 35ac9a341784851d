/*
 * Runs the command line's import and export on small text and data files and checks the exit code,
 * both output streams and the bytes of the .DAT file that results. Such a file is a run of 10-byte
 * extended values, two to a pair, and expected numbers are brought into the same bit form so that
 * comparisons are exact. Exit code 1 stands for input or files that cannot be used, 2 for a
 * command line that is wrong in itself. Several tests list the folder at the end, so extra files
 * they make have to be removed before that check.
 */
#include "cli_test_support.h"

#include <algorithm>
#include <sys/stat.h>
#include "numbers/decimal_conversion.h"

namespace {

using Strings = std::vector<std::string>;

// The index counts values, not pairs: pair n holds values 2n and 2n + 1, so value 3 starts at byte
// 30. Nothing is checked here, so callers assert the size of the bytes first.
long double valueAt(const std::string& bytes, size_t index) {
    return decodeExtended(reinterpret_cast<const unsigned char*>(bytes.data()) + index * 10);
}

// Comparing the bits lets a NaN equal itself and tells -0 from 0, which == on the values would
// not.
bool sameBits(const ExtendedBits& a, const ExtendedBits& b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}

class CliImport : public CliFolderTest {};

// Files as spreadsheets, instruments and R write them: each imports, its
// skipped rows are named, and the subcommands read it as it is.
TEST_F(CliImport, FilesAsProgramsWriteThemImportAndFit) {
    struct Case {
        const char* file;
        std::vector<std::string> options;
        size_t pairs;
        const char* first[2];
        const char* last[2];
        const char* note;   // on standard error; empty: none
    };
    // With no options the R file is read from columns 2 and 3, as its note shows. With --x
    // response --y 1 the same file gives x from column 3 and y from column 1, so its first pair
    // becomes 2.5, 2.
    const Case cases[] = {
        {"libreoffice.csv", {}, 3, {"0.5", "863.63"}, {"3", "950.5"},
         "1 row skipped, without a number in column 1 (time (s)) or column 2 (counts (1/s)): line 4"},
        {"libreoffice_de.csv", {}, 3, {"0.5", "863.63"}, {"2.5", "930.2"}, ""},
        {"spreadsheet_utf8.csv", {}, 3, {"1", "2"}, {"3", "6.25"}, ""},
        {"spreadsheet_utf8_de.csv", {}, 3, {"1", "0.5"}, {"3", "2.125"}, ""},
        {"r_write_csv.csv", {}, 2, {"1", "2.5"}, {"2", "4.75"}, "1 row skipped, without a number in column 2 (dose) or column 3 (response): line 2"},
        {"r_write_csv.csv", {"--x", "response", "--y", "1"}, 2, {"2.5", "2"}, {"4.75", "3"}, ": line 2"},
        {"instrument_tabs.txt", {}, 3, {"400", "0.1234"}, {"402", "0.1388"}, ""},
        {"instrument_tabs.txt", {"--y=StdDev"}, 3, {"400", "0.001"}, {"402", "0.002"}, ""},
        {"instrument_preamble.txt", {"--y", "signal (v)"}, 3, {"0", "1.25"}, {"1", "1.75"},
         "2 rows skipped, without a number in column 1 (Time (s)) or column 2 (Signal (V)): lines 1, 2"},
        {"instrument_blanks.txt", {}, 3, {"0", "1.25e-3"}, {"0.2", "1.75e-3"}, ""},
        {"unicode_text.txt", {}, 2, {"1", "2"}, {"3", "4"}, ""},
        {"classic_mac.csv", {}, 2, {"1", "2"}, {"3", "4"}, ""},
        {"quoted.csv", {"--y", "value, mV"}, 2, {"1.5", "2.5"}, {"2.5", "3"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string source = std::string(TQ_SOURCE_DIR) + "/tests/shell/text_files/" + c.file;
        // The output name OUT gets the ending .DAT. Every case writes the same file, so without
        // --force the second one would be refused.
        Strings args = {"import", "--force", source, "OUT"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliResult r = runCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "OUT.DAT: " + std::to_string(c.pairs) + " pairs\n");
        if (*c.note) EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
        else EXPECT_EQ(r.err, "");
        const std::string bytes = readBytes("OUT.DAT");
        // This has to stop the test on a mismatch, since the reads below index up to the last
        // pair.
        ASSERT_EQ(bytes.size(), c.pairs * RecordBytes);
        for (size_t k = 0; k < 2; ++k) {
            ExtendedBits first, last;
            // The expected texts are converted straight to extended bits; a double literal such as
            // 863.63 would already have lost the low bits.
            ASSERT_TRUE(decimalToExtended(c.first[k], first) && decimalToExtended(c.last[k], last));
            EXPECT_TRUE(sameBits(extendedBits(valueAt(bytes, k)), first)) << k;
            // With 3 pairs, 2 * 3 - 2 + k picks values 4 and 5, the x and y of the last pair.
            EXPECT_TRUE(sameBits(extendedBits(valueAt(bytes, 2 * c.pairs - 2 + k)), last)) << k;
        }
        // The subcommands read the text itself, with the same options.
        Strings fit = {"fit", source, "1"};
        fit.insert(fit.end(), c.options.begin(), c.options.end());
        r = runCli(fit);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("pairs                     " + std::to_string(c.pairs)), std::string::npos) << r.out;
    }
}

TEST_F(CliImport, ValuesAreTheCorrectlyRoundedOnes) {
    // The values sit at the edges of the format: 1e-4950 is below the smallest normal number,
    // 18446744073709551617 is 2^64 + 1 and needs 65 bits where the significand has 64, and -1e5000
    // is beyond the largest finite value.
    writeText("in.txt", "0.1 1e-4950\n18446744073709551617 -1e5000\nnan inf\n");
    ASSERT_EQ(runCli({"import", "in.txt", "OUT"}).code, 0);
    const std::string bytes = readBytes("OUT.DAT");
    ASSERT_EQ(bytes.size(), 3u * RecordBytes);
    const char* texts[] = {"0.1", "1e-4950", "18446744073709551617", "-1e5000", "nan", "inf"};
    for (size_t i = 0; i < 6; ++i) {
        // Two values stand on each input line, so value i of the file belongs to texts[i] when
        // read row by row.
        ExtendedBits want, got = extendedBits(valueAt(bytes, i));
        ASSERT_TRUE(decimalToExtended(texts[i], want));
        EXPECT_EQ(got.significand, want.significand) << texts[i];
        EXPECT_EQ(got.signExponent, want.signExponent) << texts[i];
    }
    // The compiler rounds this literal on its own, so an error common to the import and
    // decimalToExtended would still show here.
    EXPECT_EQ(valueAt(bytes, 0), 0.1L);
}

// A file that cannot be read as wanted says what was wrong and what to do,
// with code 1 and nothing written.
TEST_F(CliImport, AMalformedFileNamesTheFaultAndWritesNothing) {
    struct Case {
        std::string text;
        Strings options;
        const char* message;
    };
    const Case cases[] = {
        {"x,y\nfoo,bar\n", {}, "holds no row with numbers in column 1 and column 2 (--x and --y"},
        {"a,b\n1,2\n", {"--y", "3"}, "--y 3: there is no such column, the rows have at most 2 columns"},
        {"a,b\n1,2\n", {"--x", "c"}, "no column named 'c'; its columns are: a, b"},
        {"1,2\n3,4\n", {"--x", "a"}, "has no header line naming its columns: give --x the column's number"},
        {"1,2\n3,4\n", {"--x", "0"}, "--x 0: columns are numbered from 1"},
        {"x,y\n1,2\n3,NA\n", {"--strict"}, "bad.csv:3: no number in column 2 (y): NA (--strict"},
        {"x,y\n1,2\n3\n", {"--strict"}, "bad.csv:3: the row has no column 2 (y)"},
        {"x;y\n1;2\n;4\n", {"--strict"}, "bad.csv:3: column 1 (x) is empty"},
        {std::string("\0\0\x80\xFF?@", 6), {}, "bad.csv is not text (it holds NUL bytes); a data file's name must end in .DAT"},
        {"1,2\n" + std::string(MaxTextLineBytes + 1, '0') + "\n", {}, "bad.csv:2: a line longer than 65536 bytes"},
        {"1,2\n\"3,4\n" + std::string(MaxTextLineBytes, '5'), {}, "bad.csv:2: a quoted field without its closing quote"},
    };
    for (const Case& c : cases) {
        writeText("bad.csv", c.text);
        Strings args = {"import", "bad.csv"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliResult r = runCli(args);
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Only the input may be left: no output and no half-written file beside it.
        EXPECT_EQ(files(), Strings{"bad.csv"}) << c.message;
    }
    // Ten bytes for x and ten for y make one whole record. The explicit length again keeps the NUL
    // bytes of the literal.
    writeText("REC.DAT", std::string("\0\0\0\0\0\0\0\x80\xFF\x3F", 10) + std::string(10, '\0'));
    const CliResult records = runCli({"import", "REC.DAT", "OTHER"});
    EXPECT_EQ(records.code, 1);
    EXPECT_NE(records.err.find("REC.DAT is a data file, not text: fit, rank, plot and export read it"),
              std::string::npos) << records.err;
    // From here on the folder has to hold bad.csv alone again for the listing at the end.
    unlink("REC.DAT");
    EXPECT_EQ(runCli({"import", "missing.csv"}).code, 1);
    EXPECT_EQ(runCli({"import", "bad.csv", "no/such/folder/X"}).code, 1);
    // Refused at once; a FIFO would otherwise wait for a writer forever.
    ASSERT_EQ(mkdir("sub.csv", 0700), 0);
    ASSERT_EQ(mkfifo("fifo.csv", 0600), 0);
    // A folder, a FIFO and a device stand for what is not a regular file. /dev/zero has no end, so
    // reading it to the end would never finish.
    for (const char* input : {"sub.csv", "fifo.csv", "/dev/zero"})
        for (const char* command : {"import", "export"}) {
            CliResult r = runCli({command, input});
            EXPECT_EQ(r.code, 1) << command << " " << input;
            EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        }
    rmdir("sub.csv");
    unlink("fifo.csv");
    EXPECT_EQ(runCli({"import", "-"}).code, 2);   // standard input needs a name
    // A name of nothing but the ending would be a hidden file.
    for (const char* name : {"", ".DAT", "sub/"}) EXPECT_EQ(runCli({"import", "bad.csv", name}).code, 2) << name;
    EXPECT_EQ(files(), (Strings{"bad.csv"}));
}

TEST_F(CliImport, SkippedRowsAreCountedAndTheFirstFewNamed) {
    std::string text = "x,y\n";
    for (int i = 1; i <= 10; ++i) text += i % 2 ? std::to_string(i) + "," + std::to_string(i) + "\n" : "-,\n";
    writeText("gaps.csv", text);
    // Without an output name the input's own is used with its ending replaced, so gaps.csv becomes
    // gaps.DAT.
    CliResult r = runCli({"import", "gaps.csv"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "gaps.DAT: 5 pairs\n");
    // The whole text is compared, which also shows that the header line is not counted among the
    // skipped rows.
    EXPECT_EQ(r.err, "tarquenel: note: gaps.csv: 5 rows skipped, without a number in column 1 (x) or column 2 (y): "
                     "lines 3, 5, 7, 9, 11\n");
    writeText("gaps.csv", text + "-,\n");
    r = runCli({"import", "--force", "gaps.csv"});
    EXPECT_NE(r.err.find("6 rows"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("lines 3, 5, 7, 9, 11, ...\n"), std::string::npos) << r.err;
}

TEST_F(CliImport, KeepsAnExistingFileUnlessForced) {
    writeText("a.csv", "1,2\n");
    writeText("A.DAT", "old");
    CliResult r = runCli({"import", "a.csv", "A.DAT"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("A.DAT exists already"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes("A.DAT"), "old");
    // A and A.DAT name the same output, so this run replaces the file that the first one had to
    // leave alone.
    EXPECT_EQ(runCli({"import", "--force", "a.csv", "A"}).code, 0);
    // Exactly one record means that the three old bytes were replaced and not added to.
    EXPECT_EQ(readBytes("A.DAT").size(), size_t(RecordBytes));
    EXPECT_EQ(files(), (Strings{"A.DAT", "a.csv"}));
}

TEST_F(CliImport, MoreThanTheScreensUseIsWrittenWithANote) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += std::to_string(i) + "," + std::to_string(i * i) + "\n";
    writeText("big.csv", text);
    CliResult r = runCli({"import", "big.csv"});
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("300 pairs"), std::string::npos);
    EXPECT_NE(r.out.find("use the first 250"), std::string::npos);
    // The limit of 250 only leads to a note; all 300 pairs have to be in the file.
    EXPECT_EQ(readBytes("big.DAT").size(), 300u * RecordBytes);
}

TEST_F(CliImport, WrongUsageIsCodeTwo) {
    // No test file named a, b or c is written here. Code 2 instead of 1 shows that the arguments
    // are judged before a file is looked for.
    for (const Strings& args : {Strings{"import"}, Strings{"import", "a", "b", "c"}, Strings{"import", "--fast", "a"}, Strings{"import", "a", "--x"},
                                Strings{"export"}, Strings{"export", "a", "b"}})
        EXPECT_EQ(runCli(args).code, 2) << args.size();
}

TEST_F(CliImport, ExportThenImportGivesBackTheSameFile) {
    // The two arrays run in parallel: entry i of both makes one value, and 14 values make 7 pairs.
    // The first two print as 1 and 0.1, entries 4 and 5 as inf and -inf, and entries 6 and 7 as
    // nan and a raw form.
    const uint16_t exps[] = {0x3FFF, 0x3FFB, 0x0000, 0x0000, 0x7FFF, 0xFFFF, 0x7FFF, 0xFFFF, 0x8000, 0x43FE,
                             0x7FFE, 0x4000, 0x0001, 0xBFFF};
    const uint64_t sigs[] = {0x8000000000000000ull, 0xCCCCCCCCCCCCCCCDull, 1, 0x7FFFFFFFFFFFFFFFull,
                             0x8000000000000000ull, 0x8000000000000000ull, 0xC000000000000000ull,
                             0xC000000000001234ull, 0, 0xF0F0F0F0F0F0F0F1ull, 0xFFFFFFFFFFFFFFFFull,
                             0x1234, 0x8000000000000000ull, 0xAAAAAAAAAAAAAAABull};
    std::string bytes;
    for (size_t i = 0; i < 14; ++i) {
        unsigned char raw[10];
        ExtendedBits b;
        b.signExponent = exps[i];
        b.significand = sigs[i];
        encodeExtended(fromExtendedBits(b), raw);
        bytes.append(reinterpret_cast<char*>(raw), 10);
    }
    bytes += "tail";   // an incomplete record is left out
    writeText("ORIG.DAT", bytes);
    CliResult exported = runCli({"export", "ORIG"});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out.substr(0, exported.out.find('\n')), "1,0.1");
    // The word nan alone cannot carry the bits of this second NaN, so export spells out sign and
    // exponent, then the significand, in hex. Import has to read that form back for the byte
    // comparison below to hold.
    EXPECT_NE(exported.out.find("inf,-inf\nnan,raw(ffff:c000000000001234)\n"), std::string::npos) << exported.out;
    // The four bytes left over are reported on standard error, while the exit code stays 0 and the
    // CSV on standard output stays usable.
    EXPECT_NE(exported.err.find("incomplete record"), std::string::npos);
    writeText("copy.csv", exported.out);
    ASSERT_EQ(runCli({"import", "copy.csv"}).code, 0);
    // 14 values of 10 bytes are 140 bytes, which is the original without its tail.
    EXPECT_EQ(readBytes("copy.DAT"), bytes.substr(0, 140));
    EXPECT_EQ(runCli({"export", "NONE.DAT"}).code, 1);
}

// Export prints what people write, from a data file or straight from a text
// file, and refuses a data file that holds text.
TEST_F(CliImport, ExportWritesNumbersAsPeopleWriteThem) {
    // The semicolon separates the columns here, so the comma is a decimal sign: 2,6e2 is 260 and
    // 123456,5 is 123456.5.
    writeText("w.csv", "x;y\n7e2;2,6e2\n0,03;-1e-7\n1e25;123456,5\n");
    CliResult r = runCli({"export", "w.csv"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string written = "700,260\n0.03,-1e-07\n1e+25,123456.5\n";
    EXPECT_EQ(r.out, written);
    ASSERT_EQ(runCli({"import", "w.csv", "W"}).code, 0);
    // Going through a data file must give the same text as exporting the CSV directly.
    EXPECT_EQ(runCli({"export", "W"}).out, written);
    // The ending makes this a data file by name, and only its content shows that it is text.
    writeText("TEXT.DAT", "1,2\n3,4\n");
    r = runCli({"export", "TEXT.DAT"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("TEXT.DAT holds text, not data records"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'tarquenel import TEXT.DAT NAME'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
