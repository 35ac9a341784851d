#pragma once
// The graphics screen as plain data: colour numbers 0..15 per pixel.
#include <cstdint>

constexpr int FrameWidth = 640;
constexpr int FrameHeight = 480;

struct Framebuffer {
    uint8_t pixels[FrameHeight][FrameWidth] = {};
    bool dirty = true;                       // changed since last shown
};
