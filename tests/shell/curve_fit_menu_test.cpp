/*
 * Drives the curve fit menu with scripted keys in a headless session and then inspects the text
 * screens, tones and leftover keys the session recorded. The fixture writes a four-pair T.DAT and
 * makes it current, and the menu loads that file into the global Program.dataSet when it opens. A
 * script has to end with a key that leaves the menu, since showCurveFitMenu returns only then or
 * when there is no readable file. Tests check both what was drawn and what the keys left behind in
 * Program.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "shell/curve_fit_menu.h"
#include "fitting/pair_file_fixture.h"
#include "permissions_bind.h"
#include "shell/program.h"
#include "test_support.h"
#include "shell/program_state.h"

namespace {
struct Placed { int column, row; const char* text; };

// Columns and rows count from 1. The left half starts at column 3 with keys 1 to 9, the right half
// at column 43 with A to I, and a formula or criterion stands one row below its key.
const Placed MenuTexts[] = {
    {31, 1, " TARQUENEL"}, {31, 25, "(M) MAIN MENU "},
    {3, 5, "(1) LINEAR FIT "}, {43, 5, "(A) RECIPROCAL LOGARITHM FIT"},
    {3, 6, "    Y=A+B*X"}, {43, 6, "    Y=1/(A+B*LN(X))"},
    {3, 7, "(2) POWER FIT "}, {43, 7, "(B) MODIFIED POWER FIT"},
    {3, 8, "    Y=A*X^B"}, {43, 8, "    Y=A*B^X"},
    {3, 9, "(3) EXPONENTIAL FIT"}, {43, 9, "(C) SUPER GEOMETRIC FIT"},
    {3, 10, "    Y=A*e^(B*X)"}, {43, 10, "    Y=A*X^(B*X)"},
    {3, 11, "(4) LOGARITHM FIT"}, {43, 11, "(D) RECIPROCAL HYPERBOLA"},
    {3, 12, "    Y=A+B*LN(X)"}, {43, 12, "    Y=X/(A+B*X)"},
    {3, 13, "(5) QUADRATIC FIT"}, {43, 13, "(E) RECIPROCAL QUADRATIC"},
    {3, 14, "    Y=A+B*X+C*X^2"}, {43, 14, "    Y=1/(A+B*X+C*X^2)"},
    {3, 15, "(6) POLYNOMIAL FIT"}, {43, 15, "(F) ROOT"},
    {3, 16, "    Y=A+B*X+C*X^2..."}, {43, 16, "    Y=A^(1/X)"},
    {3, 17, "(7) HYPERBOLIC FIT"}, {43, 17, "(G) RECIPROCAL LINE"},
    {3, 18, "    Y=A+B/X"}, {43, 18, "    Y=1/(A+B*X)"},
    {3, 19, "(8) MODIFIED GEOMETRIC FIT"}, {43, 19, "(H) BEST FIT"},
    {3, 20, "    Y=A*X^(B/X)"}, {43, 20, "    CORRELATION COEFFICIENT"},
    {3, 21, "(9) MODIFED EXPONENTIAL FIT"}, {43, 21, "(I) BEST FIT"},
    {3, 22, "    Y=A*e^(B/X)"}, {43, 22, "    STANDARD ERROR"},
};

bool isMenu(const TextScreen& sc) { return textAt(sc, 31, 1, 10) == " TARQUENEL"; }

class CurveFitMenu : public PairFileTest {
protected:
    void SetUp() override {
        PairFileTest::SetUp();
        // The abscissas and ordinates are positive, so models that take logarithms or reciprocals
        // accept this file; tests of a rejection write their own.
        writePairs("T.DAT", {{1, 2}, {2, 3}, {3, 5}, {4, 4}});
        Program.currentDataFile = "T.DAT";
        Program.rankByStandardError = false;
    }
    void TearDown() override {
        Program.currentDataFile.clear();
        PairFileTest::TearDown();
    }
};

TEST_F(CurveFitMenu, DrawsBothColumnsYellowOnBlue) {
    HeadlessSession s("\"M\"");
    showCurveFitMenu();
    const TextScreen& sc = s.display.textScreens.back();
    // Every character the menu writes is in the table, so the rest stays blank.
    TextScreen expected;
    // The expected screen starts as blanks in yellow (14) on blue (1) without blinking, and only
    // characters are laid over it, so a wrong colour behind a blank is caught too.
    for (auto& row : expected.cells)
        for (auto& cell : row) cell = Cell{' ', 14, 1, false};
    // The table counts from 1 and the cells from 0: the text at column 31, row 25 starts in
    // cells[24][30].
    for (const Placed& p : MenuTexts)
        for (size_t i = 0; p.text[i]; ++i) expected.cells[p.row - 1][p.column - 1 + i].ch = p.text[i];
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE(row);
        // The row is compared as text first, which gives a readable failure; the cell by cell
        // check then adds the colours and stops at the first mismatch.
        EXPECT_EQ(screenLine(sc, row), screenLine(expected, row));
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(cellAt(sc, col, row), cellAt(expected, col, row));
    }
    EXPECT_FALSE(sc.cursorVisible);
}

TEST_F(CurveFitMenu, LoadsTheFileEachTimeItOpens) {
    HeadlessSession s("\"M\" \"M\"");
    showCurveFitMenu();
    EXPECT_EQ(Program.dataSet.count, 4);
    // The file shrinks from four pairs to three between the openings. The arrays are used from
    // index 1, so y[3] is the last pair's 5, and x[4], which held 4 before, must be back at 0
    // rather than keep the old pair.
    writePairs("T.DAT", {{1, 2}, {2, 3}, {3, 5}});
    showCurveFitMenu();
    EXPECT_EQ(Program.dataSet.count, 3);
    EXPECT_EQ(Program.dataSet.y[3], 5.0L);
    EXPECT_EQ(Program.dataSet.x[4], 0.0L);
}

// As the load screen found it: whatever the case on disk, read-only too.
TEST_F(CurveFitMenu, ReadsTheFileTheNameReaches) {
    std::filesystem::rename("T.DAT", "t.dat");
    std::filesystem::permissions("t.dat", std::filesystem::perms::owner_read);
    PermissionsBind bind;
    HeadlessSession s("\"M\"");
    // Program.currentDataFile still says T.DAT while the folder holds t.dat, so a count of 4 means
    // the load matched the name without regard to case.
    showCurveFitMenu();
    EXPECT_EQ(Program.dataSet.count, 4);
    EXPECT_TRUE(isMenu(s.display.textScreens.back()));
}

class BackKeys : public CurveFitMenu, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackKeys, ReturnToTheMainMenu) {
    // The parameter is spliced into the key script, so a name in braces stands for one key. No
    // keys left means it was read.
    HeadlessSession s(std::string("\"") + GetParam() + "\"");
    showCurveFitMenu();
    EXPECT_EQ(s.display.keysLeft(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Keys, BackKeys, ::testing::Values("M", "Q", "{Space}", "{Esc}", "{Ctrl-C}"));

TEST_F(CurveFitMenu, IgnoresOtherKeys) {
    // Small letters, other letters and digits' neighbours, and extended keys
    // whose scan codes equal menu keys (Up is 72 "H", Right 77 "M", F9 67 "C").
    HeadlessSession s("\"mhqaJ0:{Enter}{Tab}\" \"{Up}{Right}{F7}{F9}{Ctrl-B}\" \"{Alt-N}{PgUp}{PgDn}{Alt-D}\" \"Q\"");
    showCurveFitMenu();
    EXPECT_EQ(s.display.keysLeft(), 0u);
    EXPECT_TRUE(s.display.tones.empty());
    // An ignored key may redraw the menu but must not bring up anything else, so the whole record
    // of screens is checked, not just the last.
    for (const TextScreen& sc : s.display.textScreens) ASSERT_TRUE(isMenu(sc)) << screenDump(sc);
    EXPECT_FALSE(Program.rankByStandardError);
}

TEST_F(CurveFitMenu, RankingKeysSetTheCriterionAndShowTheRanking) {
    HeadlessSession s("\"I\" \"x\" \"H\" \"x\" \"M\"");
    showCurveFitMenu();
    EXPECT_EQ(s.display.keysLeft(), 0u);
    int standardError = 0, correlation = 0;
    for (const TextScreen& sc : s.display.textScreens) {
        if (textAt(sc, 35, 1, 8) != "BEST FIT") continue;
        // Both criteria are read as 23 characters from column 28; the shorter one is padded with 4
        // blanks before and 5 after, so it also wipes out the longer one.
        std::string criterion = textAt(sc, 28, 2, 23);
        if (criterion == "    STANDARD ERROR     ") ++standardError;
        if (criterion == "CORRELATION COEFFICIENT") ++correlation;
        EXPECT_EQ(cellAt(sc, 35, 1).fg, 14);
        EXPECT_EQ(cellAt(sc, 35, 1).bg, 1);
    }
    EXPECT_EQ(standardError, 1);
    EXPECT_EQ(correlation, 1);
    EXPECT_FALSE(Program.rankByStandardError);
    EXPECT_EQ(Program.selectedModelKey, 'M');
}

TEST_F(CurveFitMenu, RejectedModelShowsTheMessageThenTheMenuAgain) {
    // The abscissa 0 has no logarithm, which the power fit on key 2 needs, so the model is refused
    // before any graph.
    writePairs("T.DAT", {{0, 2}, {1, 3}, {2, 5}});
    HeadlessSession s("\"2\" \"x\" \"M\"");
    showCurveFitMenu();
    EXPECT_EQ(s.display.keysLeft(), 0u);
    EXPECT_EQ(s.display.tones, (std::vector<int>{430, 0}));
    // At least the menu, the message and the menu again; this also keeps the size - 2 index below
    // in range.
    ASSERT_GE(s.display.textScreens.size(), 3u);
    const auto& screens = s.display.textScreens;
    EXPECT_EQ(textAt(screens[screens.size() - 2], 21, 12, 8), "DATA INC");
    EXPECT_TRUE(isMenu(screens.back()));
    EXPECT_EQ(Program.selectedModelKey, 'M');
}

TEST_F(CurveFitMenu, AcceptedModelOpensTheGraphThenTheMenuAgain) {
    // "1" opens the graph, whose Esc brings the menu back; "M" leaves it.
    HeadlessSession s("\"1\" \"{Esc}\" \"M\"");
    showCurveFitMenu();
    EXPECT_EQ(s.display.keysLeft(), 0u);
    // Presented frames show that the graph was really drawn, while the last checks make sure the
    // display is back in text mode.
    EXPECT_GT(s.display.framesPresented, 0);
    EXPECT_TRUE(s.display.tones.empty());
    EXPECT_FALSE(graphicsVisible());
    EXPECT_TRUE(isMenu(s.display.textScreens.back()));
}

struct Unreadable { const char* name; void (*make)(); };
// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of its
// two pointers.
void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }

class UnreadableFile : public CurveFitMenu, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableFile, SaysSoAndReturnsWithoutFitting) {
    GetParam().make();
    // One pair is planted beforehand, so the final count of 0 proves that a failed load empties
    // the data set instead of leaving earlier data to be fitted.
    Program.dataSet = pairSet({{7, 7}});
    HeadlessSession s("\"{Ahead}M\" \"x\"");
    showCurveFitMenu();
    EXPECT_EQ(s.display.tones, (std::vector<int>{430, 0}));
    ASSERT_FALSE(s.display.textScreens.empty());
    const TextScreen& sc = s.display.textScreens.back();
    const std::string row = screenLine(sc, 12);
    EXPECT_NE(row.find("CANNOT READ DATA FILE T.DAT!"), std::string::npos) << row;
    size_t first = row.find_first_not_of(' ');
    // find_first_not_of counts from 0 and cellAt from 1, hence the + 1.
    EXPECT_EQ(cellAt(sc, static_cast<int>(first) + 1, 12).fg, 4);
    EXPECT_TRUE(cellAt(sc, static_cast<int>(first) + 1, 12).blink);
    EXPECT_FALSE(isMenu(sc));
    // The awaited key stays for the main menu, whose own wait discards it.
    EXPECT_EQ(s.display.keysLeft(), 0u);
    EXPECT_TRUE(keyPressed());
    EXPECT_EQ(Program.dataSet.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFile, ::testing::Values(
    Unreadable{"Removed", [] { std::filesystem::remove("T.DAT"); }},
    Unreadable{"Folder", [] {
        // A folder under the file's name covers the case where the name exists but cannot be read
        // as a file.
        std::filesystem::remove("T.DAT");
        std::filesystem::create_directory("T.DAT");
    }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CurveFitMenu, DoesNothingWithoutACurrentFile) {
    // T.DAT is still in the folder; only the name is cleared, so the menu must return before it
    // draws or waits for a key.
    Program.currentDataFile.clear();
    HeadlessSession s;
    showCurveFitMenu();
    EXPECT_TRUE(s.display.textScreens.empty());
}
}  // namespace
