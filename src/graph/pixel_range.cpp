#include "graph/pixel_range.h"
#include "platform/graphics_device.h"

// Placeholder until the range tests are built.
bool inPlotRange(int32_t px, int32_t py) { return px >= -32766 && px <= 32766 && py >= -32766 && py <= 32766; }
bool inScreenWindow(int32_t px, int32_t py) { return px >= -319 && px <= 959 && py >= -239 && py <= 719; }
void clippedMoveTo(int32_t, int32_t) {}
void clippedLineTo(int32_t, int32_t) {}
void plotMoveTo(int32_t, int32_t) {}
void plotLineTo(int32_t, int32_t) {}
