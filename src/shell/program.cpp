/*
 * Runs the main menu as a loop: draw the menu, wait for an accepted key, hand control to one
 * screen, and draw again when it returns. The file screens receive the current file's name from
 * the shared record, and that name decides which menu entries show and work.
 */
#include "shell/program.h"
#include "data_screens/editor_screen.h"
#include "data_screens/erase_screen.h"
#include "data_screens/load_screen.h"
#include "data_screens/new_file_screen.h"
#include "shell/curve_fit_menu.h"
#include "shell/program_state.h"
#include "pc/console.h"
#include "shell/title_screens.h"

ProgramState Program;

void drawMainMenu() {
    hideCursor();
    setTextBackground(Red);
    setTextColor(White);
    clearScreen();
    setTextBackground(Blue);
    gotoXY(26, 1);
    writeText("  TARQUENEL VERSION 3.15  ");
    setTextBackground(Red);
    setTextColor(Yellow);
    gotoXY(27, 5);
    writeText(" (1) CREATE NEW DATA FILE");
    gotoXY(27, 7);
    writeText(" (2) LOAD DATA FILE ");
    // Without a current file, entries 3 and 5 are written red on red and so stay invisible. Entry
    // 4 comes after them, once yellow is set again.
    if (Program.currentDataFile.empty()) setTextColor(Red);
    gotoXY(27, 9);
    writeText(" (3) EDIT DATA FILE ");
    gotoXY(27, 13);
    writeText(" (5) CURVE FIT MENU ");
    setTextColor(Yellow);
    gotoXY(27, 11);
    writeText(" (4) ERASE FILE ");
    gotoXY(27, 15);
    writeText(" (6) EXIT PROGRAM");
    gotoXY(26, 21);
    writeText(" CURRENT DATA FILE IS: ");
    if (Program.currentDataFile.empty()) {
        setTextColor(LightBlue + Blinking);
        writeText("-NONE-");
    } else {
        setTextColor(LightBlue);
        writeText(Program.currentDataFile);
    }
    setTextColor(LightRed);
}

int readMainMenuChoice() {
    for (;;) {
        waitForKey();
        // A whole extended key is read, so its scan code never acts as a
        // menu key (Alt+N's 49 is "1").
        int key = keyChar(readPcKey());
        // Keys 3 and 27 (Ctrl+C and Esc) have no case in runProgram, so they reach its default
        // branch and quit just as '6' does.
        if (key == 3 || key == 27 || (key >= '1' && key <= '6')) return key;
    }
}

int runProgram() {
    Program.currentDataFile.clear();
    Program.quitRequested = false;
    setNumLock();
    if (!registerFontsAndDrivers()) return 1;
    showTitleScreen();
    while (!Program.quitRequested) {
        drawMainMenu();
        switch (readMainMenuChoice()) {
        case '1': showNewFileScreen(Program.currentDataFile); break;
        case '2': showLoadScreen(Program.currentDataFile); break;
        case '3':
            // The key is accepted even while its entry is invisible, so the name is tested again
            // here.
            if (!Program.currentDataFile.empty()) showEditorScreen(Program.currentDataFile);
            break;
        case '4': showEraseScreen(Program.currentDataFile); break;
        case '5':
            if (!Program.currentDataFile.empty()) showCurveFitMenu();
            break;
        default:
            Program.quitRequested = true;
            showClosingScreen();
            break;
        }
    }
    // The menu hid the cursor and changed the colours; both are set for the shell before leaving.
    setTextColor(LightGray);
    showCursor();
    return 0;
}
