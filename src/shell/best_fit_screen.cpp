#include "fitting/best_fit_ranking.h"
#include "shell/curve_fit_menu.h"
#include "shell/program_state.h"
#include "pc/console.h"

// The ranked list, in the colours the curve-fit menu has set.
void showBestFitRanking() {
    Ranking ranking;
    rankModels(Program.dataSet, Program.rankByStandardError, ranking);
    if (Program.dataSet.count < 3) return;
    clearScreen();
    gotoXY(35, 1);
    writeText("BEST FIT");
    gotoXY(28, 2);
    writeText(Program.rankByStandardError ? "    STANDARD ERROR" : "CORRELATION COEFFICIENT");
    for (int k = 0; k < ranking.count; ++k) {
        gotoXY(23, k + 6);
        writeText(ranking.entries[k].name);
        gotoXY(50, k + 6);
        writeReal(ranking.entries[k].score, 5, 6);
    }
    waitForKey();
}
