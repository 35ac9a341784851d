#pragma once
// Turning the framebuffer into what a terminal can show.
#include <cstdint>
#include <string>
#include <vector>
#include "pc/framebuffer.h"

// Sixel image of the frame scaled to width x height pixels. Enlarging
// repeats pixels; shrinking keeps thin lines: a pixel merged with its
// neighbour shows the drawn colour rather than the background.
std::string encodeSixel(const Framebuffer& frame, int width, int height);
// Image rows firstRow .. firstRow + rowCount - 1 of that image alone, as a
// sixel of its own (to be placed where those rows stand).
std::string encodeSixelRows(const Framebuffer& frame, int width, int height, int firstRow, int rowCount);
// Which rows of an image `height` high the scaling above draws from frame
// rows marked in frameRowChanged (FrameHeight entries).
void changedImageRows(const bool* frameRowChanged, int height, std::vector<bool>& changed);
// Sixel image of width x height colour numbers (0..15), row by row, as they are.
std::string encodeSixelPixels(const uint8_t* pixels, int width, int height);
// Kitty graphics protocol: the frame as image `id` (a 640 x 480 PNG in the
// exact PC colours), replacing an earlier image of that id, scaled by the
// terminal over columns x rows cells from the cursor, which stays where it is.
std::string encodeKitty(const Framebuffer& frame, int id, int columns, int rows);


// The frame at width x height by the sixel encoder's scaling rule, one
// colour number per pixel, row by row.
std::vector<uint8_t> scaleFrame(const Framebuffer& frame, int width, int height);
