#include "cli_test_support.h"

#include <algorithm>
#include <sys/stat.h>
#include "numbers/decimal_conversion.h"

namespace {

using Strings = std::vector<std::string>;

long double valueAt(const std::string& bytes, size_t index) {
    return decodeExtended(reinterpret_cast<const unsigned char*>(bytes.data()) + index * 10);
}

bool sameBits(const ExtendedBits& a, const ExtendedBits& b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}

class CliImport : public CliFolderTest {};

TEST_F(CliImport, ReadsEverySeparatorAndSkipsHeaderCommentsAndBlankLines) {
    writeText("lab.csv",
              "time (s); level\r\n"
              "# measured on Monday\n"
              "\n"
              "1,2.5\r\n"
              "  -3 ; 4e1   # a note\n"
              "0.5\t-0.25\n"
              "7   8\n"
              "+.1E+1 , -6.\n"
              "\t \n");
    CliResult r = runCli({"import", "lab.csv"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "lab.DAT: 5 pairs\n");
    const std::string bytes = readBytes("lab.DAT");
    ASSERT_EQ(bytes.size(), 5u * RecordBytes);
    const long double expected[] = {1, 2.5L, -3, 40, 0.5L, -0.25L, 7, 8, 1, -6};
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(valueAt(bytes, i), expected[i]) << i;
    EXPECT_EQ(files(), (Strings{"lab.DAT", "lab.csv"}));
    // Column names with digits in them are a header too.
    writeText("named.csv", "x1,y1\n3,4\n");
    r = runCli({"import", "named.csv"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "named.DAT: 1 pair\n");
    // A byte order mark before a first line of data does not make it a header.
    writeText("bom.csv", "\xEF\xBB\xBF" "1,2\n3,4\n");
    EXPECT_EQ(runCli({"import", "bom.csv"}).out, "bom.DAT: 2 pairs\n");
}

TEST_F(CliImport, ValuesAreTheCorrectlyRoundedOnes) {
    writeText("in.txt", "0.1 1e-4950\n18446744073709551617,-1e5000\nnan inf\n");
    ASSERT_EQ(runCli({"import", "in.txt", "OUT"}).code, 0);
    const std::string bytes = readBytes("OUT.DAT");
    ASSERT_EQ(bytes.size(), 3u * RecordBytes);
    const char* texts[] = {"0.1", "1e-4950", "18446744073709551617", "-1e5000", "nan", "inf"};
    for (size_t i = 0; i < 6; ++i) {
        ExtendedBits want, got = extendedBits(valueAt(bytes, i));
        ASSERT_TRUE(decimalToExtended(texts[i], want));
        EXPECT_EQ(got.significand, want.significand) << texts[i];
        EXPECT_EQ(got.signExponent, want.signExponent) << texts[i];
    }
    EXPECT_EQ(valueAt(bytes, 0), 0.1L);
}

TEST_F(CliImport, ALineThatIsNoPairNamesFileAndLineAndWritesNothing) {
    struct Case { std::string text; const char* where; };
    const Case cases[] = {
        {"1,2\n3\n", "bad.csv:2: not a pair of numbers: 3"},
        {"x,y\n1,2\nfoo,bar\n", "bad.csv:3:"},
        {"1,2,3\n", "bad.csv:1:"},
        {"1;;2\n", "bad.csv:1:"},
        {"1 2 3\n", "bad.csv:1:"},
        {"# c\n\n1,2\n4,1e\n", "bad.csv:4:"},
        {"x,y\nx,y\n", "bad.csv:2:"},
        {"1.5,2,\n", "bad.csv:1:"},
        {"12,3O\n", "bad.csv:1:"},
        // A first line with a field that is or looks like a number is data,
        // even when it fails: never taken for a header.
        {"\xE2\x88\x92" "1,2\n3,4\n", "bad.csv:1: not a pair of numbers: \xE2\x88\x92" "1,2"},
        {",2\n3,4\n", "bad.csv:1: not a pair of numbers: ,2"},
        {"e5,1\n3,4\n", "bad.csv:1:"},
        {"(1),(2)\n3,4\n", "bad.csv:1:"},
        {"1,2\n" + std::string(MaxTextLineBytes + 1, '0') + "\n", "bad.csv:2: a line longer than 65536 bytes"},
        {std::string(MaxTextLineBytes + 1, '\0'), "bad.csv:1: a line longer"},
        // Shown, never obeyed, and not cut short at a NUL.
        {std::string("1,2\nab\0cd,1\n", 13), "bad.csv:2: not a pair of numbers: ab\\x00cd,1\n"},
        {"\x1b[2J,1\n", "bad.csv:1: not a pair of numbers: \\x1B[2J,1\n"},
    };
    for (const Case& c : cases) {
        writeText("bad.csv", c.text);
        CliResult r = runCli({"import", "bad.csv"});
        EXPECT_EQ(r.code, 1) << c.text;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        EXPECT_EQ(files(), Strings{"bad.csv"}) << c.text;
    }
    writeText("empty.csv", "x,y\n# nothing yet\n");
    EXPECT_EQ(runCli({"import", "empty.csv"}).code, 1);
    EXPECT_EQ(runCli({"import", "missing.csv"}).code, 1);
    EXPECT_EQ(runCli({"import", "bad.csv", "no/such/folder/X"}).code, 1);
    // Refused at once; a FIFO would otherwise wait for a writer forever.
    ASSERT_EQ(mkdir("sub.csv", 0700), 0);
    ASSERT_EQ(mkfifo("fifo.csv", 0600), 0);
    for (const char* input : {"sub.csv", "fifo.csv", "/dev/zero"})
        for (const char* command : {"import", "export"}) {
            CliResult r = runCli({command, input});
            EXPECT_EQ(r.code, 1) << command << " " << input;
            EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        }
    rmdir("sub.csv");
    unlink("fifo.csv");
    EXPECT_EQ(runCli({"import", "-"}).code, 2);   // standard input needs a name
    EXPECT_EQ(files(), (Strings{"bad.csv", "empty.csv"}));
}

TEST(PairTextReader, PiecesOfAnySizeReadAsTheWholeText) {
    const std::string texts[] = {
        "\xEF\xBB\xBF" "x;y\r\n# c\n\n1,2.5\r\n  -3 ; 4e1 # n\n0.5\t-0.25\n7   8",
        "1,2\n3,4\n5 six\n",
        "a,b\nc,d\n",
    };
    for (const std::string& text : texts) {
        std::vector<TextPair> whole;
        std::string wholeError;
        const bool wholeOk = parsePairText(text, "f", whole, wholeError);
        for (size_t size = 1; size <= 8; ++size) {
            PairTextReader reader;
            reader.fileName = "f";
            std::vector<TextPair> pairs;
            bool ok = true;
            for (size_t at = 0; ok && at < text.size(); at += size)
                ok = readPairText(reader, std::string_view(text).substr(at, size), false, pairs);
            if (ok) ok = readPairText(reader, "", true, pairs);
            EXPECT_EQ(ok, wholeOk) << size << ": " << text;
            EXPECT_EQ(reader.error, wholeError) << size;
            ASSERT_EQ(pairs.size(), whole.size()) << size << ": " << text;
            for (size_t i = 0; i < pairs.size(); ++i)
                EXPECT_TRUE(sameBits(pairs[i].x, whole[i].x) && sameBits(pairs[i].y, whole[i].y)) << size << " pair " << i;
        }
    }
}

TEST_F(CliImport, KeepsAnExistingFileUnlessForced) {
    writeText("a.csv", "1,2\n");
    writeText("A.DAT", "old");
    CliResult r = runCli({"import", "a.csv", "A.DAT"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("A.DAT exists already"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes("A.DAT"), "old");
    EXPECT_EQ(runCli({"import", "--force", "a.csv", "A"}).code, 0);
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
    EXPECT_EQ(readBytes("big.DAT").size(), 300u * RecordBytes);
}

TEST_F(CliImport, WrongUsageIsCodeTwo) {
    for (const Strings& args : {Strings{"import"}, Strings{"import", "a", "b", "c"}, Strings{"import", "--fast", "a"},
                                Strings{"export"}, Strings{"export", "a", "b"}})
        EXPECT_EQ(runCli(args).code, 2) << args.size();
}

TEST_F(CliImport, ExportThenImportGivesBackTheSameFile) {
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
    EXPECT_NE(exported.out.find("inf,-inf\nnan,raw(ffff:c000000000001234)\n"), std::string::npos) << exported.out;
    EXPECT_NE(exported.err.find("incomplete record"), std::string::npos);
    writeText("copy.csv", exported.out);
    ASSERT_EQ(runCli({"import", "copy.csv"}).code, 0);
    EXPECT_EQ(readBytes("copy.DAT"), bytes.substr(0, 140));
    EXPECT_EQ(runCli({"export", "NONE.DAT"}).code, 1);
}

}  // namespace
