#pragma once
extern char SelectedModelKey;
extern bool RankByStandardError;

void showCurveFitMenu();
bool checkDataConsistency(char modelKey);
void showBestFitRanking();
