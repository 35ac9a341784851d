#include "data_screens/erase_screen.h"
#include <cerrno>
#include "data/data_file.h"
#include "data_screens/data_screen_support.h"
#include "data/file_names.h"
#include "pc/console.h"

namespace {
// Why an erase failed, in the words the user sees.
std::string eraseFailureText(int error) {
    if (error == ENOENT || error == ENOTDIR || error == EISDIR) return " FILE DOES NOT EXIST.";
    if (error == EPERM) return " FILE IS WRITE-PROTECTED, NOT ERASED.";
    if (error == DataFileInUse) return FileInUseText;
    return " FILE CANNOT BE ERASED: " + fileErrorText(error) + ".";
}
}  // namespace

// The background stays as the main menu left it.
void showEraseScreen(std::string& currentDataFile) {
    listFilesAndPrompt(" ENTER NAME OF FILE TO ERASE: ");
    currentDataFile = readLine(MaxTypedNameLength);
    hideCursor();
    if (currentDataFile.empty()) return;
    currentDataFile = makeDataFileName(currentDataFile);
    if (!eraseDataFile(locateDataFile(currentDataFile))) {
        const int error = errno;
        setTextColor(Yellow + Blinking);
        gotoXY(3, 25);
        writeText(eraseFailureText(error));
        waitForKey();
    }
    currentDataFile.clear();
}
