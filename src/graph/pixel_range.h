#pragma once
// Range tests that keep every pixel coordinate handed to the 16-bit
// graphics device inside its range, and the clipped moves built on them.
#include <cstdint>

bool inPlotRange(int32_t px, int32_t py);      // -32766..32766 both
bool inScreenWindow(int32_t px, int32_t py);   // -319..959, -239..719
void clippedMoveTo(int32_t px, int32_t py);
void clippedLineTo(int32_t px, int32_t py);
void plotMoveTo(int32_t px, int32_t py);
void plotLineTo(int32_t px, int32_t py);
