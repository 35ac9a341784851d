#include "data/erase_screen.h"

// Placeholder until this screen is built: the main menu redraws.
void showEraseScreen() {}
