#include "platform/console.h"
#include "shell/title_screens.h"

// Placeholder until the graphics device can draw the title.
bool registerFontsAndDrivers() { return true; }
void showTitleScreen() {
    hideCursor();
    setCapsLock();
}
