#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "data/load_screen.h"
#include "data_test_support.h"
#include "shell/program.h"

namespace {
TEST(LoadScreen, ListsTheFilesInWhiteOnBlackAndLoadsTheTypedOne) {
    TempFolder folder;
    writePairs("SAMPLE.DAT", {{1, 2}});
    writePairs("EMPTY.DAT", {});
    HeadlessSession s("\"SAMPLE{Enter}\"");
    drawMainMenu();
    showLoadScreen();
    EXPECT_EQ(CurrentDataFile, "SAMPLE.DAT");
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
    showLoadScreen();
    EXPECT_EQ(CurrentDataFile, "EMPTY.DAT");
}

TEST(LoadScreen, AMissingFileIsReportedAndLeavesNoFileCurrent) {
    TempFolder folder;
    HeadlessSession s("\"GONE{Enter}\" \"x\"");
    CurrentDataFile = "OLD.DAT";
    showLoadScreen();
    EXPECT_EQ(CurrentDataFile, "");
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
    CurrentDataFile = "A.DAT";
    showLoadScreen();
    EXPECT_EQ(CurrentDataFile, "");
}

TEST(LoadScreen, AFailedListingStillAsksForTheName) {
    TempFolder folder;
    std::filesystem::path gone = folder.path / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    HeadlessSession s("\"{Enter}\"");
    showLoadScreen();
    const TextScreen* asking = shownWith(s.display, 3, 25, " ENTER NAME OF FILE TO LOAD: ");
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(textAt(*asking, 1, 2, 21), "ERROR: FILE NOT FOUND");
    EXPECT_EQ(cellAt(*asking, 1, 2).fg, 15);
    std::filesystem::current_path(folder.path);
}
}  // namespace
