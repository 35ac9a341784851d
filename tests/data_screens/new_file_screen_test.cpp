#include <gtest/gtest.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <vector>
#include <string>
#include "data_screens/new_file_screen.h"
#include "data/data_test_support.h"
#include "another_writer.h"
#include "permissions_bind.h"
#include "shell/program.h"

namespace {
// The current file name the screen is given, kept between cases as the
// program keeps it between screens.
std::string currentFile;

// The screen starts in the colours the main menu leaves.
void runFromMenu() {
    drawMainMenu();
    showNewFileScreen(currentFile);
}

bool beeped(const HeadlessDisplay& d) {
    return d.tones.size() >= 2 && d.tones.front() > 0 && d.tones.back() == 0;
}

TEST(NewFileScreen, AnEmptyNameLeavesNoFileCurrent) {
    TempFolder folder;
    HeadlessSession s("\"{Enter}\"");
    currentFile = "OLD.DAT";
    runFromMenu();
    EXPECT_EQ(currentFile, "");
    EXPECT_EQ(textAt(s.screen(), 21, 5, 18), "ENTER FILE NAME : ");
    const Cell& c = cellAt(s.screen(), 21, 5);
    EXPECT_EQ(c.fg, 12);
    EXPECT_EQ(c.bg, 4);
    EXPECT_EQ(cellAt(s.screen(), 80, 25).bg, 4);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST(NewFileScreen, StoresAndListsEveryTypedPairUntilAnEmptyY) {
    TempFolder folder;
    HeadlessSession s(
        "\"DEMO{Enter}\" \"x\""
        "\"1.5{Enter}\" \"-2.25{Enter}\""
        "\"123.25{Enter}\" \"1e3{Enter}\""
        "\"{Enter}\" \"7{Enter}\""          // an empty X is 0
        "\"abc{Enter}\" \"   {Enter}\""     // neither is a number: both 0, entry goes on
        "\"5{Enter}\" \"{Enter}\"");        // an empty Y ends it, without this X
    runFromMenu();
    EXPECT_EQ(currentFile, "DEMO.DAT");
    EXPECT_EQ(readPairs("DEMO.DAT"), (Pairs{{1.5L, -2.25L}, {123.25L, 1000.0L}, {0.0L, 7.0L}, {0.0L, 0.0L}}));
    EXPECT_EQ(fileBytes("DEMO.DAT").size(), 80u);

    const TextScreen* intro = shownWith(s.display, 28, 12, "PRESS ANY KEY TO CONTINUE");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(textAt(*intro, 35, 1, 9), "TARQUENEL");
    EXPECT_EQ(textAt(*intro, 19, 7, 12), "DATA ENTRY: ");
    EXPECT_EQ(textAt(*intro, 19, 10, 43), "THE FILE EDITOR.ENTER BLANKS WHEN FINISHED.");
    EXPECT_EQ(cellAt(*intro, 19, 8).fg, 14);
    EXPECT_EQ(cellAt(*intro, 19, 8).bg, 1);
    EXPECT_TRUE(cellAt(*intro, 28, 12).blink);
    EXPECT_EQ(cellAt(*intro, 28, 12).fg, 15);

    const TextScreen& sc = s.screen();
    struct Row { int row; const char* x; const char* y; };
    const Row rows[] = {
        {2, "1) 1.500000000000000000", "-2.250000000000000000"},
        {3, "2) 123.2500000000000000", "1000.000000000000000"},
        {4, "3) 0.000000000000000000", "7.000000000000000000"},
        {5, "4) 0.000000000000000000", "0.000000000000000000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(textAt(sc, 26, r.row, 28), (std::string(r.x) + std::string(28, ' ')).substr(0, 28));
        EXPECT_EQ(textAt(sc, 54, r.row, 27), (std::string(r.y) + std::string(27, ' ')).substr(0, 27));
        EXPECT_EQ(cellAt(sc, 26, r.row).fg, 15);
        EXPECT_EQ(cellAt(sc, 26, r.row).bg, 1);
    }
    EXPECT_EQ(textAt(sc, 6, 10, 15), "DATA PAIR 5    ");
    EXPECT_EQ(cellAt(sc, 6, 10).fg, 14);
    EXPECT_EQ(cellAt(sc, 4, 11).ch, 'X');
    EXPECT_EQ(cellAt(sc, 4, 12).ch, 'Y');
    EXPECT_EQ(cellAt(sc, 4, 11).fg, 4);
    EXPECT_EQ(cellAt(sc, 4, 11).bg, 7);   // white has only its dim form as a background
    EXPECT_EQ(cellAt(sc, 21, 12).bg, 0);  // the input field
    EXPECT_EQ(cellAt(sc, 22, 12).bg, 1);
}

TEST(NewFileScreen, TheOverwriteQuestionTakesOnlyCapitalYOrN) {
    TempFolder folder;
    writePairs("OLD.DAT", {{1, 2}, {3, 4}});
    // Shift-F6's scan code 89 is "Y": no answer either.
    HeadlessSession s("\"OLD{Enter}\" \"y\" \"{F1}\" \"{Ext-89}\" \"n\" \"N\" \"{Enter}\"");
    runFromMenu();
    const TextScreen* asked = shownWith(s.display, 7, 11, "FILE WITH THAT NAME ALREADY EXISTS, WRITE OVER IT [Y/N] ? ");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(cellAt(*asked, 7, 11).fg, 12);
    EXPECT_EQ(cellAt(*asked, 7, 11).bg, 4);
    EXPECT_EQ(s.display.keysLeft(), 0u);
    EXPECT_EQ(currentFile, "");   // "N", then an empty name
    EXPECT_EQ(fileBytes("OLD.DAT").size(), 40u);
}

TEST(NewFileScreen, YesEmptiesTheOldFileAndAnImmediateEndKeepsItEmptyAndCurrent) {
    TempFolder folder;
    writePairs("OLD.DAT", {{1, 2}, {3, 4}});
    HeadlessSession s("\"OLD{Enter}\" \"Y\" \"x\" \"{Enter}\" \"{Enter}\"");
    runFromMenu();
    EXPECT_EQ(currentFile, "OLD.DAT");
    EXPECT_TRUE(std::filesystem::exists("OLD.DAT"));
    EXPECT_EQ(fileBytes("OLD.DAT").size(), 0u);
}

TEST(NewFileScreen, EntryEndsAfterTheLastPairAndTheListWrapsEveryTwentyFivePairs) {
    TempFolder folder;
    // Pair 1 has the longer Y text: its row must not keep a digit of it
    // once pair 26 is listed there.
    std::string script = "\"MANY{Enter}\" \"x\" \"1{Enter}\" \"-0.123456789012345678{Enter}\"";
    for (int i = 2; i <= 250; ++i) script += " \"" + std::to_string(i) + "{Enter}" + std::to_string(i) + "{Enter}\"";
    HeadlessSession s(script);   // a 251st prompt would run out of keys
    runFromMenu();
    Pairs pairs = readPairs("MANY.DAT");
    ASSERT_EQ(pairs.size(), 250u);
    EXPECT_EQ(pairs[249], std::make_pair(250.0L, 250.0L));
    const TextScreen& sc = s.screen();
    EXPECT_EQ(textAt(sc, 26, 1, 25), "250) 250.0000000000000000");
    EXPECT_EQ(textAt(sc, 26, 25, 25), "249) 249.0000000000000000");
    EXPECT_EQ(textAt(sc, 26, 2, 25), "226) 226.0000000000000000");
    EXPECT_EQ(textAt(sc, 54, 2, 27), "226.0000000000000000       ");
    EXPECT_EQ(currentFile, "MANY.DAT");
}

TEST(NewFileScreen, AFileThatCannotBeCreatedIsReportedAndLeavesNoFileCurrent) {
    struct Case { const char* typed; const char* name; const char* reason; };
    const Case cases[] = {
        {"BAD", "BAD.DAT", "ERROR: FILE ACCESS DENIED"},      // a folder of that name
        {"NONE/X", "NONE/X.DAT", "ERROR: PATH NOT FOUND"},
        {"Z", "Z.DAT", "ERROR: FILE ACCESS DENIED"},          // a link to a device
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TempFolder folder;
        std::filesystem::create_directory("BAD.DAT");
        std::filesystem::create_symlink("/dev/null", "Z.DAT");
        HeadlessSession s(std::string("\"") + c.typed + "{Enter}\" \"x\"");
        runFromMenu();
        EXPECT_EQ(currentFile, "");
        const TextScreen* shown = shownWith(s.display, 7, 11, std::string("CANNOT CREATE FILE ") + c.name);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(textAt(*shown, 7, 12, static_cast<int>(std::string(c.reason).size())), c.reason);
        EXPECT_TRUE(cellAt(*shown, 7, 11).blink);
        EXPECT_EQ(cellAt(*shown, 7, 11).fg, 12);
        EXPECT_EQ(cellAt(*shown, 7, 11).bg, 4);
        EXPECT_TRUE(beeped(s.display));
        EXPECT_EQ(s.display.keysLeft(), 0u);
        EXPECT_TRUE(std::filesystem::is_directory("BAD.DAT"));
        EXPECT_TRUE(std::filesystem::is_symlink("Z.DAT"));
    }
}

// A file size limit stands for a full disk.
TEST(NewFileScreen, APairThatCannotBeWrittenIsReportedAndNotListed) {
    TempFolder folder;
    HeadlessSession s("\"FULL{Enter}\" \"x\" \"1{Enter}\" \"2{Enter}\" \"x\"");
    {
        FileSizeLimit limit(0);
        runFromMenu();
    }
    const TextScreen* shown = shownWith(s.display, 2, 14, "PAIR 1 NOT SAVED:");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(textAt(*shown, 2, 15, 16), "DISK WRITE ERROR");
    EXPECT_TRUE(cellAt(*shown, 2, 14).blink);
    EXPECT_EQ(cellAt(*shown, 2, 14).fg, 15);
    EXPECT_EQ(cellAt(*shown, 2, 14).bg, 1);
    EXPECT_EQ(textAt(*shown, 26, 2, 10), std::string(10, ' '));
    EXPECT_TRUE(beeped(s.display));
    EXPECT_EQ(s.display.keysLeft(), 0u);
    EXPECT_EQ(currentFile, "FULL.DAT");
    EXPECT_EQ(std::filesystem::file_size("FULL.DAT"), 0u);
}

// Entry holds the file from its creation on; a file another program is
// writing is not written over, and the name is asked for again.
TEST(NewFileScreen, HoldsTheFileItCreatesAndLeavesOneAnotherProgramWrites) {
    TempFolder folder;
    {
        // Keys: DEMO Enter (5), then the instructions' wait.
        HookedSession s("\"DEMO{Enter}\" \"x\" \"{Enter}{Enter}\"");
        s.display.when = 6;
        bool heldMeanwhile = false;
        s.display.hook = [&] { heldMeanwhile = inUseForAnotherProgram("DEMO.DAT"); };
        runFromMenu();
        EXPECT_TRUE(heldMeanwhile);
        EXPECT_FALSE(inUseForAnotherProgram("DEMO.DAT"));
    }
    AnotherWriter other("X.DAT", AnotherWriter::Creating);
    ASSERT_TRUE(other.holding);
    writePairs("X.DAT", {{1, 2}, {3, 4}, {5, 6}});   // what the other program has typed
    HeadlessSession s("\"X{Enter}\" \"Y\" \"{Enter}\"");
    runFromMenu();
    EXPECT_EQ(currentFile, "");
    const TextScreen* shown = shownWith(s.display, 7, 11, " FILE IS IN USE BY ANOTHER PROGRAM.");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(cellAt(*shown, 8, 11).fg, 12);
    EXPECT_EQ(cellAt(*shown, 8, 11).bg, 4);
    EXPECT_TRUE(cellAt(*shown, 8, 11).blink);
    EXPECT_TRUE(beeped(s.display));
    EXPECT_EQ(shownWith(s.display, 7, 11, "FILE WITH THAT NAME ALREADY EXISTS"), nullptr);
    EXPECT_EQ(s.display.keysLeft(), 0u);
    EXPECT_EQ(readPairs("X.DAT"), (Pairs{{1, 2}, {3, 4}, {5, 6}}));
}

TEST(NewFileScreen, AFileRemovedDuringEntryKeepsNothingReportedAsSaved) {
    TempFolder folder;
    // Keys: DEMO Enter (5), the instructions (1), pair 1 (4); the file goes
    // away just before pair 2 is typed.
    HookedSession s("\"DEMO{Enter}\" \"x\" \"1{Enter}2{Enter}\" \"3{Enter}4{Enter}\" \"x\"");
    s.display.when = 11;
    s.display.hook = [] { std::filesystem::remove("DEMO.DAT"); };
    runFromMenu();
    EXPECT_EQ(textAt(s.screen(), 26, 2, 4), "1) 1");
    const TextScreen* shown = shownWith(s.display, 2, 14, "PAIR 2 NOT SAVED:");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(textAt(*shown, 2, 15, 14), "FILE NOT FOUND");
    EXPECT_EQ(textAt(*shown, 26, 3, 10), std::string(10, ' '));
    EXPECT_EQ(s.display.keysLeft(), 0u);
}
// The name reaches the file on disk whatever its case; a new one is created
// as typed, in UTF-8; a write-protected one is not written over.
TEST(NewFileScreen, WritesTheFileTheNameReachesAndOnlyWhenItMayBeChanged) {
    const struct {
        const char* name;
        const char* onDisk;      // with one pair; KEEP.DAT is made read-only
        const char* keys;
        const char* current;
        std::vector<std::string> files;   // the folder afterwards
        Pairs written;           // what the file named first holds afterwards
        const char* message;
        bool asWhoeverRuns = false;   // permissions not made to bind root
    } cases[] = {
        {"lower case on disk", "growth.DAT", "\"GROWTH{Enter}\" \"Y\" \"x\" \"5{Enter}6{Enter}\" \"{Enter}{Enter}\"",
         "GROWTH.DAT", {"growth.DAT"}, {{5, 6}}, nullptr},
        {"a new name in UTF-8", nullptr, "\"\xA4" "AME{Enter}\" \"x\" \"{Enter}{Enter}\"", "\xA4" "AME.DAT",
         {"\xC3\xB1" "AME.DAT"}, {}, nullptr},
        {"typing stops at 26", nullptr, "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234{Enter}\" \"x\" \"{Enter}{Enter}\"",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ.DAT", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ.DAT"}, {}, nullptr},
        {"write-protected", "KEEP.DAT", "\"KEEP{Enter}\" \"x\" \"{Enter}\"", "", {"KEEP.DAT"}, {{1, 2}},
         "FILE WITH THAT NAME IS WRITE-PROTECTED,"},
        {"no write bit, for root too", "KEEP.DAT", "\"KEEP{Enter}\" \"x\" \"{Enter}\"", "", {"KEEP.DAT"}, {{1, 2}},
         "FILE WITH THAT NAME IS WRITE-PROTECTED,", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.onDisk) writePairs(c.onDisk, {{1, 2}});
        chmod("KEEP.DAT", 0444);
        std::optional<PermissionsBind> bind;
        if (!c.asWhoeverRuns) bind.emplace();
        HeadlessSession s(c.keys);
        runFromMenu();
        EXPECT_EQ(currentFile, c.current);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(".")) files.push_back(entry.path().filename());
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(readPairs(c.files.front()), c.written);
        if (c.message) {
            const TextScreen* shown = shownWith(s.display, 7, 11, c.message);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(textAt(*shown, 7, 12, 26), "IT CANNOT BE WRITTEN OVER.");
            EXPECT_TRUE(cellAt(*shown, 7, 11).blink);
            EXPECT_TRUE(beeped(s.display));
        }
        EXPECT_EQ(s.display.keysLeft(), 0u);
    }
}

// A field takes as many characters as it shows: a longer number is not
// stored cut short while the rest stays on the screen.
TEST(NewFileScreen, AFieldTakesAtMostSixteenCharacters) {
    TempFolder folder;
    HeadlessSession s("\"D{Enter}\" \"x\" \"123456789012345678901234567890{Enter}1{Enter}\" \"{Enter}{Enter}\"");
    runFromMenu();
    EXPECT_EQ(readPairs("D.DAT"), (Pairs{{1234567890123456.0L, 1}}));
    EXPECT_EQ(textAt(s.screen(), 6, 11, 20), std::string(16, ' ') + "    ");
    const TextScreen* typed = shownWith(s.display, 6, 11, "1234567890123456");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(textAt(*typed, 22, 11, 14), std::string(14, ' '));
}
}  // namespace

// A long value is shortened by one rule for every pair: pair 1 and pair 10
// show 1e30 alike, with the most digits the X column holds beside a
// three-digit pair number.
TEST(NewFileScreen, ALongValueLooksTheSameWhicheverPairItIs) {
    TempFolder folder;
    std::string keys = "\"LONG{Enter}\" \"x\"";
    for (int i = 1; i <= 10; ++i) keys += i == 1 || i == 10 ? "\"1e30{Enter}\" \"1{Enter}\"" : "\"1{Enter}\" \"1{Enter}\"";
    keys += "\"{Enter}\" \"{Enter}\"";
    HeadlessSession s(keys);
    runFromMenu();
    ASSERT_EQ(readPairs("LONG.DAT").size(), 10u);
    const std::string first = textAt(s.screen(), 29, 2, 24), tenth = textAt(s.screen(), 30, 11, 24);
    EXPECT_EQ(first.substr(0, 22), tenth.substr(0, 22));
    EXPECT_NE(first.find("E+0030"), std::string::npos) << first;
}
