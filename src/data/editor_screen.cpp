#include "data/editor_screen.h"

// Placeholder until this screen is built: the main menu redraws.
void showEditorScreen() {}
