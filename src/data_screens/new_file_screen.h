#pragma once
#include <string>

// Creates the typed file, which becomes current, and takes its pairs.
void showNewFileScreen(std::string& currentDataFile);
