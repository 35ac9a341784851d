#include "data_screens/data_screen_support.h"
#include <cerrno>
#include <sys/stat.h>
#include "data/file_listing.h"
#include "data_screens/file_listing_screen.h"
#include "pc/console.h"
#include "numbers/numbers.h"

void listFilesAndPrompt(const char* prompt) {
    setTextColor(White);
    clearScreen();
    listDataFiles();
    setTextColor(Green);
    showCursor();
    gotoXY(3, 25);
    writeText(prompt);
}

void alertAndWait(int column, int row, const std::string& first, const std::string& second, int colour) {
    hideCursor();
    setTextColor(colour | Blinking);
    gotoXY(column, row);
    writeText(first);
    if (!second.empty()) {
        gotoXY(column, row + 1);
        writeText(second);
    }
    soundOn(880);
    delayMs(250);
    soundOff();
    waitForKey();
    readPcKey();
}

std::string fileErrorText(int errnoValue) { return dosErrorText(dosErrorCode(errnoValue)); }

std::string pairValueText(long double value, int room) {
    std::string text = formatReal(value, 1, decimalsFor(value));
    if (static_cast<int>(text.size()) <= room) return text;
    return formatReal(value, room, -1);
}

bool writeRecordThrough(DataFile& file, const DataRecord& record) {
    if (!writeRecord(file, record)) return false;
    struct stat st {};
    if (fstat(file.fd, &st) != 0) {
        file.error = errno;
        return false;
    }
    if (st.st_nlink == 0) {
        file.error = ENOENT;
        return false;
    }
    return true;
}
