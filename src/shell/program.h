#pragma once

// The whole interactive program; returns the exit code.
int runProgram();
void drawMainMenu();
int readMainMenuChoice();
