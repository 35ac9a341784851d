#include <gtest/gtest.h>
#include <string>
#include "graph/graph_keys.h"
#include "graph/graph_screen.h"
#include "graph/graph_view.h"
#include "graph/hotkey_help.h"
#include "pc/console.h"
#include "pc/graphics_device.h"
#include "test_support.h"

TEST(HotkeyHelp, TwentyFiveRowsExactlyAsStored) {
    const std::pair<int, size_t> lengths[] = {{1, 29}, {4, 37}, {7, 69}, {8, 41}, {17, 65},
                                              {18, 39}, {22, 33}, {25, 40}};
    for (auto [row, length] : lengths) EXPECT_EQ(std::string(HotkeyHelpTexts[row - 1]).size(), length) << row;

    HeadlessSession s("\"{F3}\"");
    enterGraphMode(2);
    showHotkeyHelp(2);
    EXPECT_TRUE(graphicsVisible());
    ASSERT_FALSE(s.display.textScreens.empty());
    const TextScreen& t = s.display.textScreens.back();
    for (int r = 1; r <= 25; ++r) {
        std::string text = HotkeyHelpTexts[r - 1];
        // Column 1 blank, the text from column 2, blanks to the end: no
        // scrolling, nothing past column 70.
        std::string expected = " " + text + std::string(79 - text.size(), ' ');
        EXPECT_EQ(screenLine(t, r), expected) << r;
    }
    EXPECT_EQ(screenLine(t, 7).substr(1, 69), " F7           -  TOGGLES GRAPHING ALONG X RANGE (POLYNOMIAL FIT ONLY)");
    EXPECT_EQ(screenLine(t, 25).substr(1, 40), " ((/))        -  SHRINKS/EXPANDS SCREEN ");
    EXPECT_FALSE(t.cursorVisible);
}

TEST(HotkeyHelp, SameScreenWhateverTheView) {
    // From the graph key H; the key that ends the help does not toggle the grid.
    std::string first;
    for (char key : {'1', '6', 'E'}) {
        HeadlessSession s("\"H\" \"{F1}\"");
        GraphView v;
        initGraphView(2, 1, 4, 8, v);
        v.modelKey = key, v.showTitles = key != '6', v.zoom = key == 'E' ? 8 : 1;
        int16_t colour = 10;
        enterGraphMode(2);
        runGraphReport(handleGraphKey(v, colour), GraphFrameInputs{nullptr, nullptr, 0, key, colour}, v);
        EXPECT_TRUE(v.showGrid);
        ASSERT_FALSE(s.display.textScreens.empty());
        std::string dump = screenDump(s.display.textScreens.back());
        if (first.empty()) first = dump;
        EXPECT_EQ(dump, first) << key;
    }
}
