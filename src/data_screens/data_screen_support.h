#pragma once
// Small pieces the data file screens share: the listing with a name prompt,
// failure alerts, the error text of a file operation, pair values that fit
// their columns, and checked writes.
#include <string>
#include "data/data_file.h"

// The data files listed in white on a cleared screen, then `prompt` in green
// at column 3 of row 25 with the cursor shown after it.
void listFilesAndPrompt(const char* prompt);
// A short beep, then the two lines at (column, row) and (column, row + 1) in
// `colour`, blinking, then a key. An empty second line is not written.
void alertAndWait(int column, int row, const std::string& first, const std::string& second, int colour);
// What a screen says when another program is writing the file.
constexpr char FileInUseText[] = " FILE IS IN USE BY ANOTHER PROGRAM.";
// The DOS-style text for a system errno.
std::string fileErrorText(int errnoValue);
// A data value as the lists show it (width 1, decimalsFor decimals); one too
// long for the `room` columns it has is shown in scientific form instead, so
// that it never runs into the next column or row.
std::string pairValueText(long double value, int room);
// writeRecord, and false also when the file was removed meanwhile: the data
// would then be lost when the file closes.
bool writeRecordThrough(DataFile& file, const DataRecord& record);
