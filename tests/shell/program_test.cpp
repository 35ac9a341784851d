/*
 * Covers the program from its starting state through the main menu to the closing screen. Some
 * tests draw the menu or read one choice directly; others run runProgram from a key script, where
 * the first key is spent on the title screen and a later one must end the program. The menu's look
 * depends on the global Program.currentDataFile, so tests that draw it set that name first.
 */
#include <gtest/gtest.h>
#include "data/data_file.h"
#include "shell/program.h"
#include "shell/title_screens.h"
#include "test_support.h"
#include "shell/program_state.h"

namespace {
struct Expected { int column, row; const char* text; int fg; bool blink; };

// The program starts with no file current and the curve in light green,
// the colour that then lasts across graph screens.
TEST(ProgramState, StartingValues) {
    // A fresh local object is examined, since the global Program may carry changes from earlier
    // tests.
    const ProgramState start;
    EXPECT_TRUE(start.currentDataFile.empty());
    EXPECT_EQ(start.curveColor, 10);
    EXPECT_EQ(start.dataSet.count, 0);
    EXPECT_FALSE(start.quitRequested);
}

TEST(MainMenu, DrawsEveryTextInItsColoursWithNoFileCurrent) {
    HeadlessSession s;
    Program.currentDataFile.clear();
    drawMainMenu();
    const Expected rows[] = {
        {26, 1, "  TARQUENEL VERSION 3.15  ", 15, false},
        {27, 5, " (1) CREATE NEW DATA FILE", 14, false},
        {27, 7, " (2) LOAD DATA FILE ", 14, false},
        {27, 9, " (3) EDIT DATA FILE ", 4, false},
        {27, 11, " (4) ERASE FILE ", 14, false},
        {27, 13, " (5) CURVE FIT MENU ", 4, false},
        {27, 15, " (6) EXIT PROGRAM", 14, false},
        {26, 21, " CURRENT DATA FILE IS: ", 14, false},
        {49, 21, "-NONE-", 9, true},
    };
    for (const auto& e : rows) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(textAt(s.screen(), e.column, e.row, static_cast<int>(std::string(e.text).size())), e.text);
        // Most of these texts begin with a blank, so the cell one to the right is sampled, where a
        // wrong foreground would show.
        const Cell& c = cellAt(s.screen(), e.column + 1, e.row);
        // Rows 9 and 13 have foreground 4 on background 4: editing and fitting need a file, so
        // without one their lines are on the screen but cannot be seen.
        EXPECT_EQ(c.fg, e.fg);
        EXPECT_EQ(c.blink, e.blink);
        EXPECT_EQ(c.bg, e.row == 1 ? 1 : 4);
    }
    EXPECT_EQ(cellAt(s.screen(), 1, 1).bg, 4);
    EXPECT_EQ(cellAt(s.screen(), 80, 25).bg, 4);
    EXPECT_FALSE(s.screen().cursorVisible);
}

TEST(MainMenu, ShowsTheCurrentFileAndItsEntries) {
    HeadlessSession s;
    Program.currentDataFile = "SAMPLE.DAT";
    drawMainMenu();
    EXPECT_EQ(textAt(s.screen(), 49, 21, 10), "SAMPLE.DAT");
    EXPECT_EQ(cellAt(s.screen(), 49, 21).fg, 9);
    EXPECT_FALSE(cellAt(s.screen(), 49, 21).blink);
    // Column 29 holds the digit in (3) and (5). With a file current both turn from 4 to yellow 14
    // and become visible.
    EXPECT_EQ(cellAt(s.screen(), 29, 9).fg, 14);
    EXPECT_EQ(cellAt(s.screen(), 29, 13).fg, 14);
    // There is no fixture to tidy up here, so the name is cleared by hand before the next test
    // runs.
    Program.currentDataFile.clear();
}

TEST(MainMenu, IgnoresOtherKeysAndTypedAheadOnes) {
    // Letters, an extended key and a typed-ahead "6" are passed over.
    HeadlessSession s("\"x{F1}{Up}7\" \"{Ahead}6\" \"2\"");
    // The answer 2 proves that the 6 typed ahead was dropped; had it been kept, it would have been
    // returned first.
    EXPECT_EQ(readMainMenuChoice(), '2');
    EXPECT_EQ(s.display.keysLeft(), 0u);
}

TEST(MainMenu, ExtendedKeysNeverActAsTheirScanCodes) {
    // Each scan code here equals an accepted key: Alt+N 49 "1", Alt+M 50 "2",
    // 51..54 "3".."6", 27 Esc, 3 Ctrl-C.
    HeadlessSession s("\"{Alt-N}{Alt-M}{Ext-51}{Ext-52}{Ext-53}{Ext-54}{Ext-27}{Ext-3}\" \"4\"");
    // An extended key arrives with a scan code instead of a character. Were the two confused,
    // Alt+N would come back as 1 before the real 4 was reached.
    EXPECT_EQ(readMainMenuChoice(), '4');
    EXPECT_EQ(s.display.keysLeft(), 0u);
}

class ExitKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(ExitKeys, EndWithTheClosingScreenAndCodeZero) {
    // The first key ends the title screen.
    HeadlessSession s(std::string("\" \" \"") + GetParam() + "\"");
    EXPECT_EQ(runProgram(), 0);
    const TextScreen& sc = s.screen();
    EXPECT_EQ(screenLine(sc, 1).substr(0, 38), "                             TARQUENEL");
    EXPECT_EQ(screenLine(sc, 3).substr(0, 49), "                    Version 3.15  January 28 1993");
    // The closing texts are compared through closingText itself, so this checks where they are
    // placed and not how they are spelt.
    EXPECT_EQ(textAt(sc, 27, 17, 13), closingText(1));
    EXPECT_EQ(textAt(sc, 27, 18, 15), closingText(2));
    EXPECT_EQ(textAt(sc, 27, 19, 12), closingText(3));
    std::string row6 = screenLine(sc, 6);
    EXPECT_NE(row6.find(closingText(1) + "."), std::string::npos);
    EXPECT_EQ(sc.cursorColumn, 1);
    EXPECT_EQ(sc.cursorRow, 21);
    // The menu hides the cursor, so leaving must show it again, with the colours back at grey (7)
    // on black (0).
    EXPECT_TRUE(sc.cursorVisible);
    EXPECT_EQ(cellAt(sc, 30, 1).fg, 7);
    EXPECT_EQ(cellAt(sc, 30, 1).bg, 0);
}
INSTANTIATE_TEST_SUITE_P(All, ExitKeys, ::testing::Values("6", "{Esc}", "{Ctrl-C}"));

TEST(MainMenu, KeysThreeAndFiveOnlyRedrawWithoutAFile) {
    HeadlessSession s("\"3\" \"5\" \"6\"");
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(s.display.keysLeft(), 0u);
}

TEST(ScrambledTexts, HaveTheirLengths) {
    EXPECT_EQ(titleBottomLine().size(), 21u);
    // These lengths are the widths the closing screen test reads at rows 17 to 19: 13, 15 and 12.
    EXPECT_EQ(closingText(1).size(), 13u);
    EXPECT_EQ(closingText(2).size(), 15u);
    EXPECT_EQ(closingText(3).size(), 12u);
}
}  // namespace
