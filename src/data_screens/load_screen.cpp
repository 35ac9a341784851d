#include "data_screens/load_screen.h"
#include "data/data_file.h"
#include "data_screens/data_screen_support.h"
#include "data/file_names.h"
#include "pc/console.h"

void showLoadScreen(std::string& currentDataFile) {
    setTextBackground(Black);
    listFilesAndPrompt(" ENTER NAME OF FILE TO LOAD: ");
    flushKeyboard();
    currentDataFile = readLine(MaxTypedNameLength);
    if (currentDataFile.empty()) return;
    hideCursor();
    currentDataFile = makeDataFileName(currentDataFile);
    if (dataFileExists(locateDataFile(currentDataFile))) return;
    setTextColor(Green + Blinking);
    gotoXY(3, 25);
    writeText(" DISK NOT READY OR FILE DOES NOT EXIST.");
    waitForKey();
    currentDataFile.clear();
}
