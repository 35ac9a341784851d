#include "fitting/curve_fit_menu.h"

char SelectedModelKey = 0;
bool RankByStandardError = false;

// Placeholder until the curve-fit menu is built: the main menu redraws.
void showCurveFitMenu() {}
bool checkDataConsistency(char) { return false; }
void showBestFitRanking() {}
