#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "data_screens/load_screen.h"
#include <sys/stat.h>
#include <sys/types.h>
#include "data/data_test_support.h"
#include "permissions_bind.h"
#include "shell/program.h"

namespace {
// The current file name the screen is given, kept between cases as the
// program keeps it between screens.
std::string currentFile;

TEST(LoadScreen, ListsTheFilesInWhiteOnBlackAndLoadsTheTypedOne) {
    TempFolder folder;
    writePairs("SAMPLE.DAT", {{1, 2}});
    writePairs("EMPTY.DAT", {});
    HeadlessSession s("\"SAMPLE{Enter}\"");
    drawMainMenu();
    showLoadScreen(currentFile);
    EXPECT_EQ(currentFile, "SAMPLE.DAT");
    const TextScreen* asking = shownWith(s.display, 3, 25, " ENTER NAME OF FILE TO LOAD: ");
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(cellAt(*asking, 4, 25).fg, 2);
    EXPECT_EQ(cellAt(*asking, 4, 25).bg, 0);
    EXPECT_TRUE(asking->cursorVisible);
    EXPECT_EQ(textAt(*asking, 1, 4, 9), "EMPTY.DAT");
    EXPECT_EQ(textAt(*asking, 1, 5, 10), "SAMPLE.DAT");
    EXPECT_EQ(cellAt(*asking, 1, 5).fg, 15);
    EXPECT_EQ(cellAt(*asking, 1, 5).bg, 0);
    // The Enter that ends the name scrolls the screen up one row.
    EXPECT_EQ(textAt(s.screen(), 3, 24, 29), " ENTER NAME OF FILE TO LOAD: ");
    EXPECT_FALSE(s.screen().cursorVisible);
}

TEST(LoadScreen, AnEmptyFileLoads) {
    TempFolder folder;
    writePairs("EMPTY.DAT", {});
    HeadlessSession s("\"EMPTY{Enter}\"");
    showLoadScreen(currentFile);
    EXPECT_EQ(currentFile, "EMPTY.DAT");
}

TEST(LoadScreen, AMissingFileIsReportedAndLeavesNoFileCurrent) {
    TempFolder folder;
    HeadlessSession s("\"GONE{Enter}\" \"x\"");
    currentFile = "OLD.DAT";
    showLoadScreen(currentFile);
    EXPECT_EQ(currentFile, "");
    const TextScreen* shown = shownWith(s.display, 3, 25, " DISK NOT READY OR FILE DOES NOT EXIST.");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(cellAt(*shown, 4, 25).fg, 2);
    EXPECT_TRUE(cellAt(*shown, 4, 25).blink);
    EXPECT_EQ(s.display.keysLeft(), 0u);
}

TEST(LoadScreen, AnEmptyAnswerClearsTheCurrentFileAndKeysTypedAheadAreDropped) {
    TempFolder folder;
    writePairs("A.DAT", {{1, 2}});
    HeadlessSession s("\"{Ahead}A\" \"{Enter}\"");
    currentFile = "A.DAT";
    showLoadScreen(currentFile);
    EXPECT_EQ(currentFile, "");
}

TEST(LoadScreen, AFailedListingStillAsksForTheName) {
    TempFolder folder;
    std::filesystem::path gone = folder.path / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    HeadlessSession s("\"{Enter}\"");
    showLoadScreen(currentFile);
    const TextScreen* asking = shownWith(s.display, 3, 25, " ENTER NAME OF FILE TO LOAD: ");
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(textAt(*asking, 1, 2, 21), "ERROR: FILE NOT FOUND");
    EXPECT_EQ(cellAt(*asking, 1, 2).fg, 15);
    std::filesystem::current_path(folder.path);
}
// A typed name reaches the file on disk whatever its case and code page,
// and a file that can be read loads, writable or not.
TEST(LoadScreen, LoadsAnyFileThatReadsByTheNameItShowsAs) {
    const struct {
        const char* name;
        const char* onDisk;
        mode_t mode;
        const char* typed;
        const char* current;   // "" when refused
    } cases[] = {
        {"lower case on disk", "growth.DAT", 0644, "GROWTH", "GROWTH.DAT"},
        {"mixed case on disk", "Mixed.Dat", 0644, "MIXED", "MIXED.DAT"},
        {"read-only", "KEEP.DAT", 0444, "KEEP", "KEEP.DAT"},
        {"a UTF-8 name", "donn\xC3\xA9" "es.DAT", 0644, "DONN\x82" "ES", "DONN\x82" "ES.DAT"},
        {"a name shown with a mark", "\xE6\x97\xA5.DAT", 0644, "?", "?.DAT"},
        {"typing stops at 26", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.DAT", 0644, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ.DAT"},
        {"unreadable", "LOCKED.DAT", 0, "LOCKED", ""},
        {"a FIFO", "PIPE.DAT", 0644, "PIPE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (std::string(c.name) == "a FIFO") ASSERT_EQ(mkfifo(c.onDisk, 0644), 0);
        else writePairs(c.onDisk, {{1, 2}});
        if (c.mode != 0644) chmod(c.onDisk, c.mode);
        PermissionsBind bind;
        HeadlessSession s(std::string("\"") + c.typed + "{Enter}\" \"x\"");
        showLoadScreen(currentFile);
        EXPECT_EQ(currentFile, c.current);
        bool refused = *c.current == 0;
        EXPECT_EQ(shownWith(s.display, 3, 25, " DISK NOT READY OR FILE DOES NOT EXIST.") != nullptr, refused);
        EXPECT_EQ(s.display.keysLeft(), refused ? 0u : 1u);
        // What was typed is what the prompt shows.
        std::string shown = std::string(c.current).substr(0, std::string(c.current).size() - 4);
        if (!refused) {
            EXPECT_EQ(textAt(s.screen(), 32, 24, 30), shown + std::string(30 - shown.size(), ' '));
        }
    }
}
}  // namespace
