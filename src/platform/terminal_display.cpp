#include "platform/terminal_display.h"

// Placeholder until the terminal display is built.
std::unique_ptr<Display> createTerminalDisplay(TerminalGraphics) { return nullptr; }
