#pragma once
#include <string>

extern std::string CurrentDataFile;   // at most 30 characters, ".DAT" included; empty: none
extern bool QuitRequested;

// The whole interactive program; returns the exit code.
int runProgram();
void drawMainMenu();
int readMainMenuChoice();
