#pragma once
// The text screen's 8 x 16 bitmap font in the PC's code page 437 order, and
// the code page itself (the glyphs are generated at build time).
#include <cstdint>

constexpr int GlyphWidth = 8;
constexpr int GlyphHeight = 16;

// Row r of glyph c; bit 7 is the leftmost pixel.
extern const uint8_t VgaFont[256][GlyphHeight];

// The Unicode character each byte of code page 437 shows (0 shows nothing).
extern const uint16_t Cp437Unicode[256];

// The code page 437 byte for a Unicode character, or -1 when it has none.
// Control codes are never produced: only 32..255.
int cp437FromUnicode(uint32_t u);
