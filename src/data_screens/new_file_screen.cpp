#include "data_screens/new_file_screen.h"
#include <cerrno>
#include "data/data_file.h"
#include "data_screens/data_screen_support.h"
#include "data/file_listing.h"
#include "data/file_names.h"
#include "pc/console.h"
#include "numbers/numbers.h"

namespace {
// Asks for the name until the user gives one to (over)write, and finds its
// path on disk. False: none.
bool askFileName(std::string& currentDataFile, std::string& path) {
    for (;;) {
        clearScreen();
        showCursor();
        gotoXY(21, 5);
        writeText("ENTER FILE NAME : ");
        currentDataFile = readLine(MaxTypedNameLength);
        if (currentDataFile.empty()) return false;
        currentDataFile = makeDataFileName(currentDataFile);
        hideCursor();
        path = locateDataFile(currentDataFile);
        if (!dataFileExists(path)) return true;
        if (dataFileWriteProtected(path)) {
            // No question that only one answer could follow.
            clearScreen();
            alertAndWait(7, 11, "FILE WITH THAT NAME IS WRITE-PROTECTED,", "IT CANNOT BE WRITTEN OVER.", LightRed);
            continue;
        }
        if (dataFileInUse(path)) {
            clearScreen();
            alertAndWait(7, 11, FileInUseText, "", LightRed);
            continue;
        }
        int key = 0;
        do {
            clearScreen();
            gotoXY(7, 11);
            writeText("FILE WITH THAT NAME ALREADY EXISTS, WRITE OVER IT [Y/N] ? ");
            waitForKey();
            key = keyChar(readPcKey());
        } while (key != 'Y' && key != 'N');
        if (key == 'Y') return true;
    }
}

void showInstructions() {
    setTextColor(Yellow);
    setTextBackground(Blue);
    clearScreen();
    gotoXY(35, 1);
    writeText("TARQUENEL");
    gotoXY(19, 7);
    writeText("DATA ENTRY: ");
    gotoXY(19, 8);
    writeText("PRESS RETURN AFTER YOU HAVE ENTERED A NUMBER");
    gotoXY(19, 9);
    writeText("IF YOU MAKE A MISTAKE IT CAN BE CORRECTED WITH");
    gotoXY(19, 10);
    writeText("THE FILE EDITOR.ENTER BLANKS WHEN FINISHED.");
    setTextColor(White + Blinking);
    gotoXY(28, 12);
    writeText("PRESS ANY KEY TO CONTINUE");
    setTextColor(Yellow);
    waitForKey();
}

// Lists pair `count` on its row of the right half, over whatever was there.
void listPair(int count, long double x, long double y) {
    int row = count % 25 + 1;
    setTextColor(White);
    gotoXY(26, row);
    clearToLineEnd();
    writeInteger(count);
    writeText(") ");
    // The room of the widest pair number, for every pair: a value looks
    // the same whichever pair it is.
    const int xRoom = 53 - 26 - static_cast<int>(std::to_string(MaxPairs).size()) - 2;
    writeText(pairValueText(x, xRoom));
    gotoXY(54, row);
    writeText(pairValueText(y, 26));
    setTextColor(Yellow);
}

// Reads pairs into the open file until an empty Y or the last pair.
void enterPairs(DataFile& file) {
    clearScreen();
    setTextColor(Red);
    setTextBackground(White);
    gotoXY(4, 11);
    writeText("X");
    gotoXY(4, 12);
    writeText("Y");
    setTextColor(Yellow);
    setTextBackground(Blue);
    flushKeyboard();
    int count = 0;
    for (;;) {
        showCursor();
        gotoXY(6, 10);
        writeText("DATA PAIR ");
        writeInteger(count + 1);
        writeText("    ");
        setTextBackground(Black);
        gotoXY(6, 11);
        writeText("                ");
        gotoXY(6, 12);
        writeText("                ");
        gotoXY(6, 11);
        std::string xText = readLine(16);
        gotoXY(6, 12);
        std::string yText = readLine(16);
        setTextBackground(Blue);
        hideCursor();
        long double x = 0, y = 0;
        int xError = 0, yError = 0;
        parseReal(xText, x, xError);
        parseReal(yText, y, yError);
        if (yError == 1) return;
        if (!writeRecordThrough(file, {x, y})) {
            alertAndWait(2, 14, "PAIR " + std::to_string(count + 1) + " NOT SAVED:", fileErrorText(file.error), White);
            return;
        }
        ++count;
        listPair(count, x, y);
        if (count == MaxPairs) return;
    }
}
}  // namespace

void showNewFileScreen(std::string& currentDataFile) {
    std::string path;
    if (!askFileName(currentDataFile, path)) return;
    DataFile file;
    if (!createDataFile(file, path)) {
        // A missing folder on the way is what DOS called a path not found.
        int code = file.error == ENOENT ? 3 : dosErrorCode(file.error);
        std::string name = currentDataFile;
        currentDataFile.clear();
        clearScreen();
        if (file.error == DataFileInUse) alertAndWait(7, 11, FileInUseText, "", LightRed);
        else alertAndWait(7, 11, "CANNOT CREATE FILE " + name, "ERROR: " + dosErrorText(code), LightRed);
        return;
    }
    showInstructions();
    enterPairs(file);
    closeDataFile(file);
}
