#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "numbers/decimal_conversion.h"
#include "shell/text_data.h"

namespace {

bool sameBits(const ExtendedBits& a, const ExtendedBits& b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}

std::string shown(const std::vector<TextPair>& pairs) {
    std::string s;
    for (const TextPair& p : pairs) s += extendedToWrittenDecimal(p.x) + "," + extendedToWrittenDecimal(p.y) + " ";
    return s;
}

// The dialect comes from the file: separator, decimal comma, header, columns.
TEST(PairTextReader, ReadsTheFilesOwnDialect) {
    struct Case {
        std::string text;
        TextOptions options;
        const char* pairs;
        long skipped;
    };
    const Case cases[] = {
        {"0,5;863,63\n1,5;900\n", {}, "0.5,863.63 1.5,900 ", 0},
        {"0,5\t863,63\n1\t2\n", {}, "0.5,863.63 1,2 ", 0},
        {"1,5\n2,6\n", {}, "1,5 2,6 ", 0},                                    // commas separate
        {"0,5 863,63\n1 2\n", {"", "", true, false}, "0.5,863.63 1,2 ", 0},   // --decimal-comma
        {"\"1.5\",\"2,5\"\n\"-3\",\"4e1\"\n", {}, "1.5,2.5 -3,40 ", 0},
        {"1,2,\n3,4,\n", {}, "1,2 3,4 ", 0},                                   // a trailing separator
        {"1,2,0.1\n3,4,0.2\n", {}, "1,2 3,4 ", 0},                             // a third column
        {"x1,y1\n1,2\n", {}, "1,2 ", 0},                                       // digits in a header
        {"time (s),counts (1/s)\n1,2\n", {}, "1,2 ", 0},
        {"1,2\nx,y\n3,4\n", {}, "1,2 3,4 ", 1},                                // text below the first row
        {"x,y\n1,NA\n2,\n3,3\n4;4\n", {}, "3,3 ", 3},
        {"a,b,c\n1,2,3\n", {"c", "a", false, false}, "3,1 ", 0},
        {"a,b,c\n1,2,3\n", {"2", "3", false, false}, "2,3 ", 0},
        {"1,2 # a note\n# a comment\n\n  \n3,4\n", {}, "1,2 3,4 ", 0},
        {"\"a#b\",\"c\"\n1,2\n", {}, "1,2 ", 0},                               // '#' inside quotes
        {"x\ty\r\n1\t2\r\n", {}, "1,2 ", 0},
        {"x y\r1 2\r3 4", {}, "1,2 3,4 ", 0},
        {"1,2\n\n", {}, "1,2 ", 0},
    };
    for (const Case& c : cases) {
        std::vector<TextPair> pairs;
        std::string error;
        EXPECT_TRUE(parsePairText(c.text, "f", pairs, error, c.options)) << c.text << error;
        EXPECT_EQ(shown(pairs), c.pairs) << c.text;
        PairTextReader reader;
        reader.options = c.options;
        pairs.clear();
        readPairText(reader, c.text, true, pairs);
        EXPECT_EQ(reader.skipped, c.skipped) << c.text;
    }
}

TEST(PairTextReader, LineNumbersCountEveryLineEnd) {
    // CRLF is one line end, CR alone one, and a quoted line end belongs to its field.
    PairTextReader reader;
    reader.fileName = "f";
    std::vector<TextPair> pairs;
    readPairText(reader, "x,y\r\n1,2\r\r\"a\nb\",1\r\n3,x\n", true, pairs);
    ASSERT_EQ(reader.skipped, 2);
    EXPECT_EQ(reader.skippedLines[0], 4);
    EXPECT_EQ(reader.skippedLines[1], 6);
    EXPECT_EQ(skippedRowsNote(reader), "f: 2 rows skipped, without a number in column 1 (x) or column 2 (y): lines 4, 6");
}

TEST(PairTextReader, TextAndRecordsAreToldApart) {
    EXPECT_TRUE(looksLikeText("x,y\n1,2\n"));
    EXPECT_TRUE(looksLikeText("Zeit;Z\xC3\xA4hlrate\n0,5;1\n"));
    EXPECT_TRUE(looksLikeText(std::string("\xFF\xFE" "1\0", 4)));
    EXPECT_FALSE(looksLikeText(std::string("\0\0\0\0\0\0\0\x80\xFF\x3F", 10)));
    EXPECT_FALSE(looksLikeText("\xCD\xCC\xCC\xCC\xCC\xCC\xCC\xCC\xFB\x3F"));   // 0.1 as a record
    EXPECT_FALSE(looksLikeText("no digits here\n"));
    EXPECT_FALSE(looksLikeText(""));
}

TEST(PairTextReader, PiecesOfAnySizeReadAsTheWholeText) {
    const std::string texts[] = {
        "\xEF\xBB\xBF" "x;y\r\n# c\n\n1,2;2.5\r\n  -3 ; 4e1 # n\r\r0.5;-0.25\n7;8",
        "\"a\r\nb\",\"c\"\"\"\n1,2\n\"3\",\"4\"\n5 six\n",
        std::string("\xFF\xFE" "x\0,\0y\0\r\0\n\0" "1\0,\0" "2\0\n\0", 20),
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

}  // namespace
