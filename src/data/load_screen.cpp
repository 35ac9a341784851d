#include "data/load_screen.h"

// Placeholder until this screen is built: the main menu redraws.
void showLoadScreen() {}
