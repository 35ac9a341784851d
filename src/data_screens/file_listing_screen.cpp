#include "data_screens/file_listing_screen.h"
#include <string>
#include <vector>
#include "data/file_listing.h"
#include "pc/console.h"

namespace {
int rowsOf(const std::string& line) {
    return line.empty() ? 1 : static_cast<int>((line.size() + ScreenColumns - 1) / ScreenColumns);
}

// A line that ends exactly at column 80 has already moved the cursor on.
void emitLine(const std::string& line) {
    writeText(line);
    if (line.empty() || whereX() != 1) writeLineEnd();
}

void pauseForKey() {
    writeText("Press any key to continue . . .");
    waitForKey();
    readPcKey();
    writeLineEnd();
}
}  // namespace

void listDataFiles() {
    int error = 0;
    std::vector<std::string> lines = dataFileListingLines(error);
    if (error) {
        gotoXY(1, 2);
        writeText("ERROR: " + dosErrorText(dosErrorCode(error)));
        return;
    }
    // Rows left above the bottom row, where the pause prompt goes.
    int room = ScreenRows - whereY();
    int used = 0;
    for (const auto& line : lines) {
        int rows = rowsOf(line);
        if (used + rows > room && used > 0) {
            pauseForKey();
            room = ScreenRows - 1;
            used = 0;
        }
        emitLine(line);
        used += rows;
    }
}
