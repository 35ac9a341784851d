#pragma once

// Both read the program state's pairs; the menu loads them from the current file.
void showCurveFitMenu();
void showBestFitRanking();
