#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "data_screens/editor_screen.h"
#include "data/data_test_support.h"
#include "another_writer.h"
#include "permissions_bind.h"
#include "shell/program.h"

namespace {
// The current file name the screen is given, kept between cases as the
// program keeps it between screens.
std::string currentFile;

Pairs numbered(int n) {
    Pairs p;
    for (int i = 1; i <= n; ++i) p.push_back({i, -i});
    return p;
}

void openEditorOn(const std::string& name, const Pairs& pairs) {
    writePairs(name, pairs);
    currentFile = name;
    showEditorScreen(currentFile);
}

std::string padded(const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

TEST(EditorScreen, ShowsThePairsUnderTheHeadingAndTheKeysOnTheRedRows) {
    TempFolder folder;
    HeadlessSession s("\"{Esc}\"");
    openEditorOn("E.DAT", {{1.5L, -2.25L}, {1e35L, -1e30L}, {0, 7}});
    const TextScreen& sc = s.screen();
    EXPECT_EQ(cellAt(sc, 23, 1).ch, 'X');
    EXPECT_EQ(cellAt(sc, 65, 1).ch, 'Y');
    for (int col : {1, 23, 80}) {
        EXPECT_EQ(cellAt(sc, col, 1).bg, 2);
        EXPECT_EQ(cellAt(sc, col, 1).fg, 0);
    }
    EXPECT_EQ(textAt(sc, 1, 2, 5), "(1)  ");
    EXPECT_EQ(textAt(sc, 13, 2, 21), "1.500000000000000000 ");
    EXPECT_EQ(textAt(sc, 55, 2, 21), "-2.250000000000000000");
    EXPECT_EQ(cellAt(sc, 13, 2).fg, 14);
    EXPECT_EQ(cellAt(sc, 13, 2).bg, 0);
    // Values too long for their columns turn scientific instead of running on.
    EXPECT_EQ(textAt(sc, 13, 3, 39), "1" + std::string(35, '0') + ".0 ");
    // The Y column runs to the last column, one digit more than before.
    EXPECT_EQ(textAt(sc, 55, 3, 26), "-1.00000000000000000E+0030");
    EXPECT_EQ(textAt(sc, 1, 4, 5), "(3)  ");
    EXPECT_EQ(textAt(sc, 13, 4, 20), "0.000000000000000000");
    EXPECT_EQ(screenLine(sc, 5), std::string(80, ' '));
    EXPECT_EQ(textAt(sc, 50, 22, 19), "ENTER   - EDIT PAIR");
    EXPECT_EQ(textAt(sc, 50, 23, 16), "UP/DOWN - SCROLL");
    EXPECT_EQ(textAt(sc, 50, 24, 14), "ESC     - EXIT");
    for (int row : {22, 23, 24}) {
        EXPECT_EQ(cellAt(sc, 1, row).bg, 4);
        EXPECT_EQ(cellAt(sc, 80, row).bg, 4);
    }
    EXPECT_EQ(cellAt(sc, 50, 22).fg, 14);
    EXPECT_EQ(cellAt(sc, 1, 25).bg, 0);
}

// One 80-bit value from its raw significand and sign-and-exponent fields.
std::string rawValue(unsigned long long significand, unsigned exponentField) {
    std::string bytes;
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((significand >> (8 * i)) & 0xFF);
    bytes += static_cast<char>(exponentField & 0xFF);
    bytes += static_cast<char>(exponentField >> 8);
    return bytes;
}

TEST(EditorScreen, ShowsAnyBitPatternOfAFileWithinItsRow) {
    TempFolder folder;
    {
        std::ofstream out("ODD.DAT", std::ios::binary);
        out << rawValue(0x8000000000000000ULL, 0x7FFF) << rawValue(0x8000000000000000ULL, 0xFFFF)   // +INF, -INF
            << rawValue(0xC000000000000000ULL, 0x7FFF) << rawValue(0x4000000000000001ULL, 0x7FFF)   // NaN, pseudo-NaN
            << rawValue(0x4000000000000000ULL, 0x4000) << rawValue(1, 0)                            // unnormal, denormal
            << rawValue(~0ULL, 0x7FFE) << rawValue(~0ULL, 0xFFFE);                                  // largest finite
    }
    HeadlessSession s("\"{Esc}\"");
    currentFile = "ODD.DAT";
    showEditorScreen(currentFile);
    const TextScreen& sc = s.screen();
    EXPECT_EQ(textAt(sc, 13, 2, 4), "INF ");
    EXPECT_EQ(textAt(sc, 55, 2, 5), "-INF ");
    EXPECT_EQ(textAt(sc, 13, 3, 4), "NAN ");
    EXPECT_EQ(textAt(sc, 55, 3, 4), "NAN ");
    EXPECT_EQ(textAt(sc, 55, 4, 20), "0.000000000000000000");
    EXPECT_THAT(textAt(sc, 13, 5, 27), ::testing::MatchesRegex(" 1\\.189731495357231[0-9][0-9]E\\+4932 "));
    EXPECT_THAT(textAt(sc, 55, 5, 26), ::testing::MatchesRegex("-1\\.18973149535723[0-9][0-9][0-9]E\\+4932"));
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(textAt(sc, 1, row, 5), "(" + std::to_string(row - 1) + ")  ");
    EXPECT_EQ(screenLine(sc, 6), std::string(80, ' '));
}

TEST(EditorScreen, CursorKeysScrollOnlyWithinTheFileWhenItHasMoreThanTwenty) {
    TempFolder folder;
    HeadlessSession s("\"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Esc}\"");
    openEditorOn("E.DAT", numbered(25));
    ASSERT_NE(shownWith(s.display, 1, 21, "(25)  "), nullptr);
    EXPECT_EQ(textAt(*shownWith(s.display, 1, 21, "(25)  "), 1, 2, 5), "(6)  ");
    EXPECT_EQ(shownWith(s.display, 1, 21, "(26)"), nullptr);
    EXPECT_EQ(textAt(s.screen(), 1, 2, 5), "(1)  ");
    EXPECT_EQ(textAt(s.screen(), 1, 21, 6), "(20)  ");

    HeadlessSession t("\"{Down}{Down}{Esc}\"");
    openEditorOn("F.DAT", numbered(20));
    for (const auto& screen : t.display.textScreens) {
        if (textAt(screen, 50, 22, 5) == "ENTER") {
            EXPECT_EQ(textAt(screen, 1, 2, 5), "(1)  ");
        }
    }
}

TEST(EditorScreen, ReplacesAPairByNumberAndAppendsOnePastTheLast) {
    TempFolder folder;
    HeadlessSession s(
        "\"{Enter}\" \"0{Enter}\" \"-1{Enter}\" \"5{Enter}\" \"x{Enter}\" \"2{Enter}\" \"7.5{Enter}\" \"abc{Enter}\""
        "\"{Enter}\" \"4{Enter}\" \"1e2{Enter}\" \"-3{Enter}\" \"{Esc}\"");
    openEditorOn("E.DAT", numbered(3));
    EXPECT_EQ(readPairs("E.DAT"), (Pairs{{1, -1}, {7.5L, 0}, {3, -3}, {100, -3}}));
    const TextScreen* asking = shownWith(s.display, 1, 22, "DATA PAIR # ");
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(cellAt(*asking, 1, 22).fg, 14);
    EXPECT_EQ(cellAt(*asking, 1, 22).bg, 4);
    EXPECT_TRUE(asking->cursorVisible);
    const TextScreen& sc = s.screen();
    EXPECT_EQ(textAt(sc, 13, 3, 20), "7.500000000000000000");
    EXPECT_EQ(textAt(sc, 1, 5, 5), "(4)  ");
    EXPECT_EQ(textAt(sc, 13, 5, 20), "100.0000000000000000");
    EXPECT_EQ(padded(textAt(sc, 1, 22, 49), 49), std::string(49, ' '));
    EXPECT_FALSE(sc.cursorVisible);
}

TEST(EditorScreen, AnEmptyFileTakesOnlyPairOneAndAFullFileGrowsPastTheLimit) {
    TempFolder folder;
    HeadlessSession s("\"{Enter}\" \"2{Enter}\" \"0{Enter}\" \"1{Enter}\" \"3{Enter}\" \"4{Enter}\" \"{Esc}\"");
    openEditorOn("E.DAT", {});
    EXPECT_EQ(readPairs("E.DAT"), (Pairs{{3, 4}}));

    HeadlessSession t("\"{Enter}\" \"252{Enter}\" \"251{Enter}\" \"1{Enter}\" \"2{Enter}\" \"{Esc}\"");
    openEditorOn("F.DAT", numbered(250));
    Pairs pairs = readPairs("F.DAT");
    ASSERT_EQ(pairs.size(), 251u);
    EXPECT_EQ(pairs.back(), std::make_pair(1.0L, 2.0L));
}

TEST(EditorScreen, ShowsWhatTheFileHoldsAfterAnotherProgramShortenedIt) {
    TempFolder folder;
    HookedSession s("\"{Down}{Down}{Down}{Down}{Down}\" \"x\" \"{Esc}\"");
    s.display.when = 6;
    s.display.hook = [] { writePairs("E.DAT", numbered(3)); };
    openEditorOn("E.DAT", numbered(25));
    const TextScreen& sc = s.screen();
    EXPECT_EQ(textAt(sc, 1, 2, 5), "(1)  ");
    EXPECT_EQ(textAt(sc, 1, 4, 5), "(3)  ");
    for (int row = 5; row <= 21; ++row) EXPECT_EQ(screenLine(sc, row), std::string(80, ' ')) << row;
}

TEST(EditorScreen, AFileThatCannotBeOpenedIsReportedAndStaysCurrent) {
    TempFolder folder;
    HeadlessSession s("\"x\"");
    currentFile = "GONE.DAT";
    showEditorScreen(currentFile);
    EXPECT_EQ(currentFile, "GONE.DAT");
    const TextScreen* shown = shownWith(s.display, 1, 22, "CANNOT OPEN GONE.DAT");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(textAt(*shown, 1, 23, 21), "ERROR: FILE NOT FOUND");
    EXPECT_EQ(cellAt(*shown, 1, 22).fg, 14);
    EXPECT_EQ(cellAt(*shown, 1, 22).bg, 4);
    EXPECT_TRUE(cellAt(*shown, 1, 22).blink);
    EXPECT_FALSE(s.display.tones.empty());
    EXPECT_EQ(s.display.keysLeft(), 0u);
}

// A file size limit stands for a full disk: the pair is not half written.
TEST(EditorScreen, APairThatCannotBeWrittenIsReportedAndTheEditorCloses) {
    TempFolder folder;
    writePairs("FULL.DAT", {{1, 2}});
    HeadlessSession s("\"{Enter}\" \"2{Enter}\" \"3{Enter}\" \"4{Enter}\" \"x\"");
    currentFile = "FULL.DAT";
    {
        FileSizeLimit limit(RecordBytes + 5);
        showEditorScreen(currentFile);
    }
    const TextScreen* shown = shownWith(s.display, 1, 22, "PAIR 2 NOT SAVED: DISK WRITE ERROR");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(cellAt(*shown, 1, 22).blink);
    EXPECT_FALSE(s.display.tones.empty());
    EXPECT_EQ(s.display.keysLeft(), 0u);
    EXPECT_EQ(readPairs("FULL.DAT"), (Pairs{{1, 2}}));
    EXPECT_EQ(std::filesystem::file_size("FULL.DAT"), static_cast<uintmax_t>(RecordBytes));
}

// The editor holds the file from its opening until Esc: another program
// that writes it meanwhile is refused, and while another program writes it
// the editor is refused at once, on the red rows, and changes nothing.
TEST(EditorScreen, HoldsTheFileUntilEscAndIsRefusedWhileAnotherProgramWrites) {
    TempFolder folder;
    writePairs("E.DAT", {{1, 2}});
    {
        HookedSession s("\"{Down}\" \"{Esc}\"");
        s.display.when = 2;
        bool heldMeanwhile = false;
        s.display.hook = [&] { heldMeanwhile = inUseForAnotherProgram("E.DAT"); };
        currentFile = "E.DAT";
        showEditorScreen(currentFile);
        EXPECT_TRUE(heldMeanwhile);
        EXPECT_FALSE(inUseForAnotherProgram("E.DAT"));
    }
    AnotherWriter other("E.DAT", AnotherWriter::Writing);
    ASSERT_TRUE(other.holding);
    HeadlessSession s("\"x\" \"{Enter}\" \"1{Enter}\" \"7{Enter}\" \"8{Enter}\" \"{Esc}\"");
    currentFile = "E.DAT";
    showEditorScreen(currentFile);
    EXPECT_EQ(currentFile, "E.DAT");
    const TextScreen* shown = shownWith(s.display, 1, 22, " FILE IS IN USE BY ANOTHER PROGRAM.");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(cellAt(*shown, 2, 22).fg, 14);
    EXPECT_EQ(cellAt(*shown, 2, 22).bg, 4);
    EXPECT_TRUE(cellAt(*shown, 2, 22).blink);
    EXPECT_FALSE(s.display.tones.empty());
    EXPECT_EQ(s.display.keysLeft(), 8u);   // back to the menu after one key
    EXPECT_EQ(readPairs("E.DAT"), (Pairs{{1, 2}}));
}
// The editor reads the file the name reaches, whatever its case, without
// the right to write it; a change is refused, and said to be, only when the
// file is write-protected.
TEST(EditorScreen, ChangesTheFileTheNameReachesWhenItMayBeChanged) {
    const struct {
        const char* name;
        const char* onDisk;   // KEEP.DAT is made read-only
        const char* keys;
        Pairs after;
        bool refused;
        bool asWhoeverRuns = false;   // permissions not made to bind root
    } cases[] = {
        {"lower case on disk", "edit.dat", "\"{Enter}\" \"1{Enter}\" \"7{Enter}\" \"8{Enter}\" \"{Esc}\"", {{7, 8}}, false},
        {"write-protected", "KEEP.DAT", "\"{Enter}\" \"x\" \"{Esc}\"", {{1, 2}}, true},
        {"no write bit, for root too", "KEEP.DAT", "\"{Enter}\" \"x\" \"{Esc}\"", {{1, 2}}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writePairs(c.onDisk, {{1, 2}});
        chmod("KEEP.DAT", 0444);
        std::optional<PermissionsBind> bind;
        if (!c.asWhoeverRuns) bind.emplace();
        HeadlessSession s(c.keys);
        currentFile = c.refused ? "KEEP.DAT" : "EDIT.DAT";
        showEditorScreen(currentFile);
        EXPECT_EQ(readPairs(c.onDisk), c.after);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(".")) files.push_back(entry.path().filename());
        EXPECT_EQ(files, std::vector<std::string>{c.onDisk});
        const TextScreen* shown = shownWith(s.display, 1, 22, "PAIRS CANNOT BE CHANGED:");
        EXPECT_EQ(shown != nullptr, c.refused);
        if (shown) {
            EXPECT_EQ(textAt(*shown, 1, 23, 23), "FILE IS WRITE-PROTECTED");
            EXPECT_EQ(textAt(*shown, 1, 2, 5), "(1)  ");   // the pairs still show
            EXPECT_TRUE(cellAt(*shown, 1, 22).blink);
        }
        // The editor goes on after a refusal until Esc.
        EXPECT_EQ(s.display.keysLeft(), 0u);
        EXPECT_EQ(textAt(s.screen(), 50, 24, 14), "ESC     - EXIT");
    }
}
}  // namespace
