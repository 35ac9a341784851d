#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include "data_screens/file_listing_screen.h"
#include "data/data_test_support.h"

namespace {
void touch(const std::string& name, size_t bytes) {
    std::ofstream out(name, std::ios::binary);
    out << std::string(bytes, 'x');
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(FileListing, ListsTheDataFilesOfAnyCaseWithSizesAndTotal) {
    TempFolder folder;
    touch("b.dat", 40);
    touch("A.DAT", 20);
    touch("c.Dat", 0);
    touch("notes.txt", 5);
    touch("DATA", 5);
    touch(".hidden.dat", 5);
    std::filesystem::create_directory("FOLDER.DAT");
    HeadlessSession s;
    listDataFiles();
    const TextScreen& sc = s.screen();
    EXPECT_EQ(trimmed(screenLine(sc, 1)), "");
    EXPECT_EQ(trimmed(screenLine(sc, 2)), " Directory of " + std::filesystem::current_path().string());
    EXPECT_EQ(trimmed(screenLine(sc, 3)), "");
    const std::regex entry(R"(([^ ]+) +(\d+)  \d{4}-\d\d-\d\d  \d\d:\d\d)");
    const char* names[] = {"A.DAT", "b.dat", "c.Dat"};
    const char* sizes[] = {"20", "40", "0"};
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        std::string line = trimmed(screenLine(sc, 4 + i));
        ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
        EXPECT_EQ(m[1], names[i]);
        EXPECT_EQ(m[2], sizes[i]);
        EXPECT_EQ(line.find(' ' + std::string(sizes[i]) + "  "), 43 - std::string(sizes[i]).size() - 1);
    }
    EXPECT_THAT(trimmed(screenLine(sc, 7)), ::testing::MatchesRegex(" +3 file\\(s\\) +60 bytes"));
    EXPECT_EQ(trimmed(screenLine(sc, 8)), "");
    EXPECT_EQ(sc.cursorRow, 8);
    EXPECT_EQ(cellAt(sc, 2, 4).fg, 7);
}

// Names on disk are UTF-8; the screen shows code page 437, and a mark for
// what it cannot show, one row per file whatever the name holds.
TEST(FileListing, ShowsUtf8NamesInTheScreensCharacters) {
    TempFolder folder;
    touch("a\nb.DAT", 1);
    touch("donn\xC3\xA9" "es.DAT", 2);
    touch("\xE6\x97\xA5\xE6\x9C\xAC.DAT", 3);
    touch("\xFF.DAT", 4);
    HeadlessSession s;
    listDataFiles();
    const char* shown[] = {"a?b.DAT", "donn\x82" "es.DAT", "??.DAT", "?.DAT"};
    for (int i = 0; i < 4; ++i) {
        std::string line = screenLine(s.screen(), 4 + i);
        EXPECT_EQ(line.substr(0, line.find(' ')), shown[i]);
        EXPECT_EQ(line[42], '1' + i) << line;   // the size column stays in place
    }
    EXPECT_THAT(trimmed(screenLine(s.screen(), 8)), ::testing::MatchesRegex(" +4 file\\(s\\) +10 bytes"));
}

TEST(FileListing, AnEmptyFolderListsNoFiles) {
    TempFolder folder;
    HeadlessSession s;
    listDataFiles();
    EXPECT_THAT(trimmed(screenLine(s.screen(), 4)), ::testing::MatchesRegex(" +0 file\\(s\\) +0 bytes"));
}

TEST(FileListing, PausesAfterEachFullScreenAndTakesTheKey) {
    TempFolder folder;
    for (int i = 10; i < 60; ++i) touch("F" + std::to_string(i) + ".DAT", 20);
    // 3 heading lines, 50 files and the summary: two full screens, then the rest.
    HeadlessSession s("\"x\" \"{Down}\"");
    listDataFiles();
    std::vector<const TextScreen*> pauses;
    for (const auto& screen : s.display.textScreens) {
        if (textAt(screen, 1, 25, 31) == "Press any key to continue . . .") pauses.push_back(&screen);
    }
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(textAt(*pauses[0], 1, 4, 7), "F10.DAT");
    EXPECT_EQ(textAt(*pauses[0], 1, 24, 7), "F30.DAT");
    EXPECT_EQ(textAt(*pauses[1], 1, 1, 7), "F31.DAT");
    EXPECT_EQ(textAt(*pauses[1], 1, 24, 7), "F54.DAT");
    EXPECT_EQ(s.display.keysLeft(), 0u);
    const TextScreen& sc = s.screen();
    EXPECT_EQ(textAt(sc, 1, 23, 7), "F59.DAT");
    EXPECT_THAT(trimmed(screenLine(sc, 24)), ::testing::MatchesRegex(" +50 file\\(s\\) +1000 bytes"));
    EXPECT_EQ(trimmed(screenLine(sc, 25)), "");
    EXPECT_EQ(sc.cursorRow, 25);
}

TEST(FileListing, AScreenThatIsJustFullNeedsNoKey) {
    TempFolder folder;
    for (int i = 10; i < 30; ++i) touch("F" + std::to_string(i) + ".DAT", 20);
    HeadlessSession s;   // no keys: a pause would fail the test
    listDataFiles();
    EXPECT_EQ(textAt(s.screen(), 1, 23, 7), "F29.DAT");
    EXPECT_EQ(s.screen().cursorRow, 25);
}

TEST(FileListing, ALineOfExactlyOneRowLeavesNoBlankRow) {
    TempFolder folder;
    std::string longName = std::string(44, 'L') + ".DAT";   // the entry is 80 columns
    touch(longName, 20);
    touch("M.DAT", 20);
    HeadlessSession s;
    listDataFiles();
    EXPECT_EQ(textAt(s.screen(), 1, 4, 48), longName);
    EXPECT_NE(screenLine(s.screen(), 4).back(), ' ');
    EXPECT_EQ(textAt(s.screen(), 1, 5, 5), "M.DAT");
}

TEST(FileListing, AFolderThatCannotBeReadShowsTheErrorOnRowTwo) {
    TempFolder folder;
    touch("A.DAT", 20);
    std::filesystem::path gone = std::filesystem::current_path() / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    HeadlessSession s;
    listDataFiles();
    EXPECT_EQ(trimmed(screenLine(s.screen(), 2)), "ERROR: FILE NOT FOUND");
    for (int row : {1, 3, 4}) EXPECT_EQ(trimmed(screenLine(s.screen(), row)), "");
    std::filesystem::current_path(folder.path);
}
}  // namespace
