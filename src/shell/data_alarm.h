#pragma once
#include <string>

// The data alarm: a beep, then the text blinking red on white at the column
// of row 12 until a key.
void showDataAlarm(int column, const std::string& text);
// True when the program's pairs suit the model; otherwise the alarm, and false.
bool checkDataConsistency(char modelKey);
