// What every subcommand shares: messages that never drive the terminal, and
// no success reported when the output was lost.
#include "cli_test_support.h"

namespace {

using Strings = std::vector<std::string>;

TEST(CliMessages, ControlBytesAndBrokenUtf8AreShownEscaped) {
    struct Case { std::string text, shown; };
    // Splitting a literal ends a hex escape before a digit that follows it, as with the 1 after
    // \x92. The explicit length 7 carries the zero byte into the string, where a plain literal
    // would stop at it. In the last row C0 AF is an overlong form, ED A0 80 a surrogate and F5
    // lies beyond U+10FFFF, so their bytes are shown escaped one by one.
    const Case cases[] = {
        {"plain text, 1.5e3", "plain text, 1.5e3"},
        {"\x1B]0;title\x07\x1B[2J", "\\x1B]0;title\\x07\\x1B[2J"},
        {std::string("a\0b\tc\r\x7F", 7), "a\\x00b\\x09c\\x0D\\x7F"},
        {"\xE2\x88\x92" "1 \xC3\xA9 \xF0\x9F\x98\x80", "\xE2\x88\x92" "1 \xC3\xA9 \xF0\x9F\x98\x80"},
        {"\xC2\x9B" "2J \x9B" "2J", "\\xC2\\x9B2J \\x9B2J"},   // the C1 introducer, encoded and raw
        {"\xE2\x88", "\\xE2\\x88"},                           // cut short
        {"\xC0\xAF \xED\xA0\x80 \xF5\x80\x80\x80", "\\xC0\\xAF \\xED\\xA0\\x80 \\xF5\\x80\\x80\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(visibleText(c.text), c.shown);
}

class CliOutput : public CliDataFileTest {};

TEST_F(CliOutput, ALineOfTheInputIsQuotedEscaped) {
    writeText("bad.csv", "1,2\n3,\x1B]0;owned\x07\x1B[2J\n");
    CliResult r = runCli({"import", "--strict", "bad.csv"});
    EXPECT_EQ(r.code, 1);
    // The whole message is compared, so a raw escape byte anywhere in it fails the test. The 2
    // after the file name is the line of the refused row.
    EXPECT_EQ(r.err, "tarquenel: bad.csv:2: no number in column 2: \\x1B]0;owned\\x07\\x1B[2J"
                     " (--strict refuses such a row; without it, it is skipped)\n");
}

TEST_F(CliOutput, AnOutputThatCannotBeWrittenIsAnError) {
    useData("1,5.1\n2,6.9\n3,9.2\n4,11.1\n");
    const Strings commands[] = {
        {"fit", "T.DAT", "1"}, {"fit", "T.DAT", "1", "--json"}, {"rank", "T.DAT"}, {"export", "T.DAT"},
        {"import", "--force", "t.csv", "U"}, {"plot", "--help"},
    };
    for (const Strings& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        char* errText = nullptr;
        size_t errSize = 0;
        CliStreams io;
        // /dev/full opens normally but fails writes with ENOSPC. Short output can sit in the stdio
        // buffer, so the loss may show only at a flush; the exit code is checked before fclose,
        // hence the command has to flush and test the stream itself.
        io.out = std::fopen("/dev/full", "w");
        io.err = open_memstream(&errText, &errSize);
        ASSERT_NE(io.out, nullptr);
        EXPECT_EQ(runCliCommand(args, io), CliBadData);
        std::fclose(io.out);
        std::fclose(io.err);
        EXPECT_NE(std::string(errText, errSize).find("cannot write the output: No space left on device"),
                  std::string::npos) << std::string(errText, errSize);
        std::free(errText);
    }
}

}  // namespace
