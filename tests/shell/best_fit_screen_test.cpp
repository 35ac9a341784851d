#include <gtest/gtest.h>
#include <string>
#include "fitting/best_fit_ranking.h"
#include "fitting/pair_file_fixture.h"
#include "numbers/numbers.h"
#include "shell/curve_fit_menu.h"
#include "test_support.h"
#include "shell/program_state.h"

namespace {
TEST(RankingScreenTest, ShowsNamesAndScoresAndLeavesTheKey) {
    HeadlessSession s("\"{Ahead}z\" \"k\"");
    Program.dataSet = pairSet({{1, 2.1L}, {2, 3.9L}, {3, 6.5L}, {4, 7.7L}, {5, 10.4L}});
    Program.rankByStandardError = true;
    showBestFitRanking();
    Ranking r;
    rankModels(Program.dataSet, true, r);
    ASSERT_EQ(r.count, 15);
    const TextScreen& sc = s.display.textScreens.back();
    EXPECT_EQ(textAt(sc, 35, 1, 8), "BEST FIT");
    EXPECT_EQ(textAt(sc, 28, 2, 18), "    STANDARD ERROR");
    for (int k = 0; k < 15; ++k) {
        std::string name = r.entries[k].name;
        std::string score = formatReal(r.entries[k].score, 5, 6);
        EXPECT_EQ(screenLine(sc, k + 6), std::string(22, ' ') + name + std::string(27 - name.size(), ' ') +
                                             score + std::string(31 - score.size(), ' '));
    }
    EXPECT_EQ(screenLine(sc, 21), std::string(80, ' '));
    EXPECT_TRUE(keyPressed());
    EXPECT_EQ(readKey(), 'k');
    Program.rankByStandardError = false;
}

TEST(RankingScreenTest, FewerThanThreePairsShowNothing) {
    HeadlessSession s;
    Program.dataSet = pairSet({{1, 1}, {2, 2}});
    showBestFitRanking();
    EXPECT_TRUE(s.display.textScreens.empty());
}
}  // namespace
