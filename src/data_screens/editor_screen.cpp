#include "data_screens/editor_screen.h"
#include <algorithm>
#include <cerrno>
#include "data/data_file.h"
#include "data_screens/data_screen_support.h"
#include "data/file_names.h"
#include "pc/console.h"
#include "numbers/numbers.h"

namespace {
constexpr int WindowPairs = 20;

void clearRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        gotoXY(1, row);
        clearToLineEnd();
    }
}

// A failure on the red rows, then back to the main menu.
void editorAlert(const std::string& first, const std::string& second) {
    setTextBackground(Red);
    clearRows(22, 24);
    alertAndWait(1, 22, first, second, Yellow);
}

void drawWindow(DataFile& file, long top, long shown) {
    setTextBackground(Green);
    setTextColor(Black);
    gotoXY(1, 1);
    clearToLineEnd();
    gotoXY(23, 1);
    writeText("X");
    gotoXY(65, 1);
    writeText("Y");
    setTextBackground(Black);
    setTextColor(Yellow);
    // Rows are cleared first: the file may have become shorter meanwhile.
    clearRows(2, WindowPairs + 1);
    for (long j = 1; j <= shown; ++j) {
        int row = static_cast<int>(j) + 1;
        gotoXY(1, row);
        writeText("(" + std::to_string(top + j) + ")  ");
        DataRecord r;
        if (!seekRecord(file, top + j - 1) || !readRecord(file, r)) {
            gotoXY(13, row);
            writeText("CANNOT READ THIS PAIR: " + fileErrorText(file.error));
            continue;
        }
        gotoXY(13, row);
        writeText(pairValueText(r.x, 54 - 13));
        gotoXY(55, row);
        writeText(pairValueText(r.y, 80 - 55 + 1));   // up to the last column: no list row is the 25th
    }
    setTextBackground(Red);
    clearRows(22, 24);
    gotoXY(50, 22);
    writeText("ENTER   - EDIT PAIR");
    gotoXY(50, 23);
    writeText("UP/DOWN - SCROLL");
    gotoXY(50, 24);
    writeText("ESC     - EXIT");
}

long askPairNumber(long n) {
    for (;;) {
        gotoXY(1, 22);
        writeText("                             ");
        gotoXY(1, 22);
        writeText("DATA PAIR # ");
        long k = 0;
        int error = 0;
        parseInteger(readLine(255), k, error);
        if (error == 0 && k >= 1 && k <= n + 1) return k;
    }
}

long double askValue(int row, const char* label) {
    gotoXY(1, row);
    writeText(label);
    long double value = 0;
    int error = 0;
    parseReal(readLine(255), value, error);
    return value;
}

// A file the editor could open only for reading: a change is refused, and
// said to be, when it is tried.
bool mayChange(const DataFile& file) {
    if (file.writable) return true;
    const int error = file.readOnlyReason;
    bool denied = error == EACCES || error == EPERM;
    editorAlert("PAIRS CANNOT BE CHANGED:", denied ? "FILE IS WRITE-PROTECTED" : fileErrorText(error));
    return false;
}

// Replaces or appends one pair. False when it could not be written.
bool editPair(DataFile& file, long n) {
    showCursor();
    long k = askPairNumber(n);
    long double x = askValue(23, "X: ");
    long double y = askValue(24, "Y: ");
    bool saved = seekRecord(file, k - 1) && writeRecordThrough(file, {x, y});
    hideCursor();
    if (!saved) editorAlert("PAIR " + std::to_string(k) + " NOT SAVED: " + fileErrorText(file.error), "");
    return saved;
}
}  // namespace

void showEditorScreen(const std::string& currentDataFile) {
    if (currentDataFile.empty()) return;
    setTextBackground(Black);
    setTextColor(Yellow);
    clearScreen();
    const std::string path = locateDataFile(currentDataFile);
    DataFile file;
    if (!openDataFileForEditing(file, path)) {
        if (file.error == DataFileInUse) editorAlert(FileInUseText, "");
        else editorAlert("CANNOT OPEN " + currentDataFile, "ERROR: " + fileErrorText(file.error));
        return;
    }
    long top = 0;
    for (;;) {
        long n = recordCount(file);
        if (n < 0) {
            closeDataFile(file);
            editorAlert("CANNOT READ " + currentDataFile, "ERROR: " + fileErrorText(file.error));
            return;
        }
        // Another program may have shortened the file since the last redraw.
        top = n > WindowPairs ? std::min(top, n - WindowPairs) : 0;
        drawWindow(file, top, std::min<long>(n, WindowPairs));
        flushKeyboard();
        Key key = readPcKey();
        if (key == Key::Esc) break;
        if (key == Key::Enter) {
            if (mayChange(file) && !editPair(file, n)) break;
        } else if (isExtended(key)) {
            if (n > WindowPairs && key == Key::Up) --top;
            if (n > WindowPairs && key == Key::Down) ++top;
            top = std::max(top, 0L);
            if (n > WindowPairs) top = std::min(top, n - WindowPairs);
        }
    }
    closeDataFile(file);
}
