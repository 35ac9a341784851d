#pragma once
// The interactive graph of one fit of the DataSet.
void runGraphScreen(char modelKey);
