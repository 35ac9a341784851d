#pragma once
#include <string>
// Ends the program with exit code 1 (after a message) when a font or a
// display driver cannot be registered; returns false in that case.
bool registerFontsAndDrivers();
void showTitleScreen();
void showClosingScreen();

// The texts kept scrambled, each character code doubled.
std::string titleBottomLine();
std::string closingText(int which);   // 1, 2 or 3
