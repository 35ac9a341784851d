#pragma once
// The software rasteriser behind the graphics device: draws into a
// Framebuffer under a RasterState. Coordinates are relative to the viewport
// and already 16-bit at the device; 32 bits here leave room for the offset.
#include <cstdint>
#include <string_view>
#include "platform/framebuffer.h"

struct RasterState {
    int viewLeft = 0, viewTop = 0, viewRight = FrameWidth - 1, viewBottom = FrameHeight - 1;
    bool clip = true;
    uint8_t colour = 15;
    bool dashed = false;
    int thickness = 1;             // 1 or 3
    int font = 2;                  // 1 triplex, 2 small
    bool vertical = false;         // text reading upwards
    int size = 4;                  // 1..10
    int justifyH = 0;              // 0 left, 1 centre, 2 right
    int justifyV = 2;              // 0 bottom, 1 centre, 2 top
};

// Pixels of the dash pattern, one bit per pixel along the line from its start.
constexpr uint16_t DashPattern = 0xFFC0;   // 10 on, 6 off

void rasterClear(Framebuffer& frame);
void rasterLine(Framebuffer& frame, const RasterState& s, int32_t x0, int32_t y0, int32_t x1,
                int32_t y1);
void rasterCircle(Framebuffer& frame, const RasterState& s, int32_t cx, int32_t cy, int32_t r);
void rasterText(Framebuffer& frame, const RasterState& s, int32_t x, int32_t y,
                std::string_view text);

// Text metrics of the current font and size, in pixels.
struct TextMetrics {
    int capHeight;   // rows a capital covers
    int descent;     // rows below the baseline row reached by descenders
    int width;       // along the text direction
};
TextMetrics textMetrics(const RasterState& s, std::string_view text);
