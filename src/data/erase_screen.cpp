#include "data/erase_screen.h"
#include "data/data_file.h"
#include "data/data_screen_support.h"
#include "platform/console.h"
#include "shell/program.h"

// The background stays as the main menu left it.
void showEraseScreen() {
    listFilesAndPrompt(" ENTER NAME OF FILE TO ERASE: ");
    CurrentDataFile = readLine(MaxFileNameLength);
    hideCursor();
    if (CurrentDataFile.empty()) return;
    CurrentDataFile = makeDataFileName(CurrentDataFile);
    if (!eraseDataFile(CurrentDataFile)) {
        setTextColor(14 + 128);
        gotoXY(3, 25);
        writeText(" FILE DOES NOT EXIST.");
        waitForKey();
    }
    CurrentDataFile.clear();
}
