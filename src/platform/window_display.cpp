#include "platform/window_display.h"

// Placeholder until the window display is built.
bool windowAvailable() { return false; }
std::unique_ptr<Display> createWindowDisplay() { return nullptr; }
