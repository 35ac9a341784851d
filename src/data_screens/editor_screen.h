#pragma once
#include <string>

// Edits the current file in place; returns at once when none is current.
void showEditorScreen(const std::string& currentDataFile);
