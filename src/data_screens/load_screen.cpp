#include "data_screens/load_screen.h"
#include "data/data_file.h"
#include "data_screens/data_screen_support.h"
#include "data/file_names.h"
#include "pc/console.h"

void showLoadScreen() {
    setTextBackground(Black);
    listFilesAndPrompt(" ENTER NAME OF FILE TO LOAD: ");
    flushKeyboard();
    CurrentDataFile = readLine(MaxTypedNameLength);
    if (CurrentDataFile.empty()) return;
    hideCursor();
    CurrentDataFile = makeDataFileName(CurrentDataFile);
    if (dataFileExists(locateDataFile(CurrentDataFile))) return;
    setTextColor(Green + Blinking);
    gotoXY(3, 25);
    writeText(" DISK NOT READY OR FILE DOES NOT EXIST.");
    waitForKey();
    CurrentDataFile.clear();
}
