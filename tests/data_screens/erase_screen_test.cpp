#include <gtest/gtest.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <vector>
#include <string>
#include "data_screens/erase_screen.h"
#include "data/data_test_support.h"
#include "another_writer.h"
#include "permissions_bind.h"
#include "shell/program.h"

namespace {
// The current file name the screen is given, kept between cases as the
// program keeps it between screens.
std::string currentFile;

TEST(EraseScreen, ErasesTheTypedFileAndLeavesNoFileCurrent) {
    TempFolder folder;
    writePairs("A.DAT", {{1, 2}});
    writePairs("B.DAT", {{1, 2}});
    HeadlessSession s("\"A{Enter}\"");
    currentFile = "B.DAT";
    drawMainMenu();
    showEraseScreen(currentFile);
    EXPECT_EQ(currentFile, "");
    EXPECT_FALSE(std::filesystem::exists("A.DAT"));
    EXPECT_TRUE(std::filesystem::exists("B.DAT"));
    const TextScreen* asking = shownWith(s.display, 3, 25, " ENTER NAME OF FILE TO ERASE: ");
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(cellAt(*asking, 4, 25).fg, 2);
    EXPECT_EQ(cellAt(*asking, 4, 25).bg, 4);   // as the main menu left it
    EXPECT_EQ(textAt(*asking, 1, 4, 5), "A.DAT");
    EXPECT_EQ(cellAt(*asking, 1, 4).fg, 15);
    EXPECT_EQ(cellAt(*asking, 1, 4).bg, 4);
}

TEST(EraseScreen, AFailedEraseIsReportedAndLeavesNoFileCurrent) {
    TempFolder folder;
    writePairs("A.DAT", {{1, 2}});
    HeadlessSession s("\"GONE{Enter}\" \"x\"");
    currentFile = "A.DAT";
    drawMainMenu();
    showEraseScreen(currentFile);
    EXPECT_EQ(currentFile, "");
    const TextScreen* shown = shownWith(s.display, 3, 25, " FILE DOES NOT EXIST.");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(cellAt(*shown, 4, 25).fg, 14);
    EXPECT_TRUE(cellAt(*shown, 4, 25).blink);
    EXPECT_EQ(s.display.keysLeft(), 0u);
    EXPECT_TRUE(std::filesystem::exists("A.DAT"));
}

TEST(EraseScreen, AnEmptyAnswerClearsTheCurrentFile) {
    TempFolder folder;
    writePairs("A.DAT", {{1, 2}});
    HeadlessSession s("\"{Enter}\"");
    currentFile = "A.DAT";
    showEraseScreen(currentFile);
    EXPECT_EQ(currentFile, "");
    EXPECT_TRUE(std::filesystem::exists("A.DAT"));
}

TEST(EraseScreen, KeysTypedAheadReachTheName) {
    TempFolder folder;
    writePairs("A.DAT", {{1, 2}});
    HeadlessSession s("\"{Ahead}A\" \"{Enter}\"");
    showEraseScreen(currentFile);
    EXPECT_FALSE(std::filesystem::exists("A.DAT"));
}
// Only the *.DAT file the name shows as is erased, and only when the user
// may change it; every refusal says why.
TEST(EraseScreen, ErasesOnlyTheDataFileTheNameReachesWhenItMayBeChanged) {
    const struct {
        const char* name;
        std::vector<const char*> onDisk;   // KEEP.DAT is made read-only, the folder "locked" too
        const char* typed;
        const char* erased;                // nullptr: nothing is
        const char* message;               // nullptr: none
        bool asWhoeverRuns = false;        // permissions not made to bind root
        bool heldByAnother = false;        // another program writes the first file
    } cases[] = {
        {"lower case on disk", {"run.dat"}, "RUN", "run.dat", nullptr},
        {"the exact name first", {"growth.DAT", "GROWTH.DAT"}, "GROWTH", "GROWTH.DAT", nullptr},
        {"a 30-character name of a text file", {"THESIS_CHAPTER_3_RESULTS_V2.TX"}, "THESIS_CHAPTER_3_RESULTS_V2.TX",
         nullptr, " FILE DOES NOT EXIST."},
        {"missing", {}, "GONE", nullptr, " FILE DOES NOT EXIST."},
        {"write-protected", {"KEEP.DAT"}, "KEEP", nullptr, " FILE IS WRITE-PROTECTED, NOT ERASED."},
        {"in a folder that cannot be changed", {"locked/IN.DAT"}, "LOCKED/IN", nullptr,
         " FILE CANNOT BE ERASED: FILE ACCESS DENIED."},
        {"no write bit, for root too", {"KEEP.DAT"}, "KEEP", nullptr, " FILE IS WRITE-PROTECTED, NOT ERASED.", true},
        {"written by another program", {"BUSY.DAT"}, "BUSY", nullptr, " FILE IS IN USE BY ANOTHER PROGRAM.", false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::filesystem::create_directory("locked");
        for (const char* name : c.onDisk) writePairs(name, {{1, 2}});
        chmod("KEEP.DAT", 0444);
        chmod("locked", 0555);
        {
            std::optional<AnotherWriter> other;
            if (c.heldByAnother) other.emplace(c.onDisk.front(), AnotherWriter::Editing);
            std::optional<PermissionsBind> bind;
            if (!c.asWhoeverRuns) bind.emplace();
            HeadlessSession s(std::string("\"") + c.typed + "{Enter}\" \"x\"");
            currentFile = "OLD.DAT";
            showEraseScreen(currentFile);
            EXPECT_EQ(currentFile, "");
            for (const char* name : c.onDisk)
                EXPECT_EQ(std::filesystem::exists(name), c.erased == nullptr || std::string(name) != c.erased) << name;
            if (c.message) {
                const TextScreen* shown = shownWith(s.display, 3, 25, c.message);
                ASSERT_NE(shown, nullptr);
                EXPECT_TRUE(cellAt(*shown, 4, 25).blink);
                EXPECT_EQ(cellAt(*shown, 4, 25).fg, 14);
            }
            EXPECT_EQ(s.display.keysLeft(), c.message ? 0u : 1u);
        }
        chmod("locked", 0755);
    }
}
}  // namespace
