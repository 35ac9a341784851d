#pragma once
#include <string>

// Makes the typed file current when it exists; otherwise none is current.
void showLoadScreen(std::string& currentDataFile);
