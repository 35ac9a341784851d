#pragma once
#include <string>

// Erases the typed file; no file is current afterwards.
void showEraseScreen(std::string& currentDataFile);
