#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "data/erase_screen.h"
#include "data_test_support.h"
#include "shell/program.h"

namespace {
TEST(EraseScreen, ErasesTheTypedFileAndLeavesNoFileCurrent) {
    TempFolder folder;
    writePairs("A.DAT", {{1, 2}});
    writePairs("B.DAT", {{1, 2}});
    HeadlessSession s("\"A{Enter}\"");
    CurrentDataFile = "B.DAT";
    drawMainMenu();
    showEraseScreen();
    EXPECT_EQ(CurrentDataFile, "");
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
    CurrentDataFile = "A.DAT";
    drawMainMenu();
    showEraseScreen();
    EXPECT_EQ(CurrentDataFile, "");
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
    CurrentDataFile = "A.DAT";
    showEraseScreen();
    EXPECT_EQ(CurrentDataFile, "");
    EXPECT_TRUE(std::filesystem::exists("A.DAT"));
}

TEST(EraseScreen, KeysTypedAheadReachTheName) {
    TempFolder folder;
    writePairs("A.DAT", {{1, 2}});
    HeadlessSession s("\"{Ahead}A\" \"{Enter}\"");
    showEraseScreen();
    EXPECT_FALSE(std::filesystem::exists("A.DAT"));
}
}  // namespace
