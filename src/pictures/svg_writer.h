#pragma once
// Recorded graphics device calls replayed as an SVG picture: lines and
// curves as paths, circles, texts, each viewport a clipped group, in the
// PC colours on the black screen.
#include <string>
#include <vector>
#include "pc/graphics_device.h"

// The picture the calls draw since the last clear, on a width x height
// screen, shown at shownWidth x shownHeight (0: the screen's size).
std::string svgFromCalls(const std::vector<GraphicsCall>& calls, int width, int height, int shownWidth = 0,
                         int shownHeight = 0);
