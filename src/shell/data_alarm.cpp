/*
 * Takes over the whole screen for a message, so the caller must redraw afterwards, as the
 * curve-fit menu's loop does; a failed check returns only after the key press.
 */
#include "shell/data_alarm.h"
#include "fitting/consistency_check.h"
#include "pc/console.h"
#include "shell/program_state.h"

void showDataAlarm(int column, const std::string& text) {
    setTextBackground(White);
    setTextColor(Red + Blinking);
    clearScreen();
    soundOn(430);
    delayMs(500);
    soundOff();
    gotoXY(column, 12);
    writeText(text);
    waitForKey();
}

bool checkDataConsistency(char modelKey) {
    if (dataSuitsModel(modelKey, Program.dataSet)) return true;
    showDataAlarm(21, "DATA INCONSISTENT WITH SELECTED CURVE FIT!");
    return false;
}
