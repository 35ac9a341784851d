#pragma once
// The list of graph hotkeys that key H shows, one per screen row.
#include <cstdint>

constexpr int HotkeyHelpRows = 25;
extern const char* const HotkeyHelpTexts[HotkeyHelpRows];

// Leaves graphics, shows the list until a key is pressed, and comes back to
// graphMode. The key stays unread.
void showHotkeyHelp(int16_t graphMode);
