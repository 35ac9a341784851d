#pragma once
// Turning the framebuffer into what a terminal can show.
#include <string>
#include "platform/framebuffer.h"

// Sixel image of the frame scaled to width x height pixels.
std::string encodeSixel(const Framebuffer& frame, int width, int height);
// Kitty graphics protocol: the frame as image `id`, replacing an earlier
// image of that id, shown over columns x rows cells.
std::string encodeKitty(const Framebuffer& frame, int id, int columns, int rows);
// Unicode symbols with colours, columns x rows cells (chafa).
std::string encodeSymbols(const Framebuffer& frame, int columns, int rows);
