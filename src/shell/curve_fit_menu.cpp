#include "shell/curve_fit_menu.h"
#include <string>
#include "data/data_file.h"
#include "data/file_names.h"
#include "fitting/catalogue.h"
#include "graph/graph_screen.h"
#include "pc/console.h"
#include "shell/data_alarm.h"
#include "shell/program_state.h"

namespace {
void writeAt(int column, int row, const char* text) {
    gotoXY(column, row);
    writeText(text);
}

// Label and equation of each model, from the catalogue in its order: the
// digit keys in the left column, the letter keys in the right one, from row 5.
void drawModelEntries() {
    int entries[2] = {0, 0};
    for (const ModelDef& m : ModelCatalogue) {
        const int side = m.key >= '0' && m.key <= '9' ? 0 : 1;
        int column = side == 0 ? 3 : 43;
        int row = 5 + 2 * entries[side]++;
        writeAt(column, row, m.menuLabel ? m.menuLabel : "");
        writeAt(column, row + 1, m.menuEquation ? m.menuEquation : "");
    }
}

void drawMenu() {
    hideCursor();
    setTextBackground(Blue);
    setTextColor(Yellow);
    clearScreen();
    writeAt(31, 1, " TARQUENEL");
    drawModelEntries();
    writeAt(43, 19, "(H) BEST FIT");
    writeAt(43, 20, "    CORRELATION COEFFICIENT");
    writeAt(43, 21, "(I) BEST FIT");
    writeAt(43, 22, "    STANDARD ERROR");
    writeAt(31, 25, "(M) MAIN MENU ");
}

// The current file went missing or cannot be read: say so instead of
// fitting an empty set.
void showUnreadableFile() {
    std::string text = "CANNOT READ DATA FILE " + Program.currentDataFile + "!";
    showDataAlarm(static_cast<int>(80 - text.size()) / 2 + 1, text);
}

bool isModelKey(int key) { return key > 0 && key < 256 && findModel(static_cast<char>(key)); }
bool isBackKey(int key) { return key == 3 || key == 27 || key == 32 || key == 'Q' || key == 'M'; }
}  // namespace

void showCurveFitMenu() {
    if (Program.currentDataFile.empty()) return;
    if (!loadDataSet(locateDataFile(Program.currentDataFile), Program.dataSet)) {
        showUnreadableFile();
        return;
    }
    for (;;) {
        drawMenu();
        waitForKey();
        int key = keyChar(readPcKey());
        if (key == 0) continue;   // extended keys are no menu keys
        Program.selectedModelKey = static_cast<char>(key);
        if (isBackKey(key)) return;
        if (key == 'H' || key == 'I') {
            Program.rankByStandardError = key == 'I';
            showBestFitRanking();
        } else if (isModelKey(key) && checkDataConsistency(Program.selectedModelKey)) {
            runGraphScreen(Program.dataSet, Program.selectedModelKey, Program.graphView, Program.curveColor);
        }
    }
}
