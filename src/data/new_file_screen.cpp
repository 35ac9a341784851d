#include "data/new_file_screen.h"

// Placeholder until this screen is built: the main menu redraws.
void showNewFileScreen() {}
