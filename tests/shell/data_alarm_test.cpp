/*
 * Checks the gate before a fit: data the chosen model cannot take bring up a blinking message with
 * a beep and return false, while suitable data pass without touching the display.
 */
#include <gtest/gtest.h>
#include <string>
#include "fitting/pair_file_fixture.h"
#include "shell/data_alarm.h"
#include "test_support.h"
#include "shell/program_state.h"

namespace {
TEST(ConsistencyCheck, RejectionScreenBlinksBeepsAndLeavesTheKey) {
    HeadlessSession s("\"{Ahead}x\" \"k\"");
    // The first abscissa is 0, which has no logarithm, so the power model on key 2 must refuse the
    // set.
    Program.dataSet = pairSet({{0, 1}, {1, 2}, {2, 3}});
    EXPECT_FALSE(checkDataConsistency('2'));
    EXPECT_EQ(s.display.tones, (std::vector<int>{430, 0}));
    EXPECT_EQ(s.display.clock, 500u);
    const TextScreen& sc = s.display.textScreens.back();
    const std::string text = "DATA INCONSISTENT WITH SELECTED CURVE FIT!";
    EXPECT_EQ(textAt(sc, 21, 12, static_cast<int>(text.size())), text);
    // Position 20 counted from 0 is column 21, so nothing stands before the message.
    EXPECT_EQ(screenLine(sc, 12).find_first_not_of(' '), 20u);
    const Cell& c = cellAt(sc, 21, 12);
    EXPECT_EQ(c.fg, 4);
    EXPECT_TRUE(c.blink);
    EXPECT_EQ(c.bg, 7);   // white background shows as light grey on the text screen
    EXPECT_EQ(cellAt(sc, 1, 1).bg, 7);
    // The typed-ahead key was flushed; the awaited one is still there to read.
    EXPECT_TRUE(keyPressed());
    // Getting k rather than x shows which key was flushed.
    EXPECT_EQ(readKey(), 'k');
}

TEST(ConsistencyCheck, SuitableDataPassQuietly) {
    HeadlessSession s;
    Program.dataSet = pairSet({{1, 1}, {2, 2}, {3, 4}});
    EXPECT_TRUE(checkDataConsistency('2'));
    EXPECT_TRUE(s.display.tones.empty());
    EXPECT_TRUE(s.display.textScreens.empty());
}
}  // namespace
