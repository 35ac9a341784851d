#pragma once
// Reading pictures of cells in the text graph's tests, and drawing into one.
#include <string>
#include "display/terminal/drawing_cells.h"
#include "pc/graphics_device.h"

// The text of one row of a picture, as plain characters (dots as '#').
inline std::string rowText(const CellPicture& p, int row) {
    std::string s;
    for (int c = 0; c < p.columns; ++c) {
        const char32_t ch = p.at(c, row).ch;
        s += ch < 0x80 ? static_cast<char>(ch) : '#';
    }
    return s;
}

// The column of a picture, top to bottom, as plain characters.
inline std::string columnText(const CellPicture& p, int column) {
    std::string s;
    for (int r = 0; r < p.rows; ++r) {
        const char32_t ch = p.at(column, r).ch;
        s += ch < 0x80 ? static_cast<char>(ch) : '#';
    }
    return s;
}

// What the device draws in body, as cells; of a shape that makes the plot
// fill the picture unless cellAspect says otherwise, so that pixel x lands in
// column x * columns / 640.
template <class Body>
CellPicture cellsOf(Body body, int columns = 80, int rows = 25, DotShape shape = DotShape::Braille,
                    double cellAspect = 0) {
    enterGraphMode(VgaHighMode);
    body();
    CellPicture p;
    if (cellAspect <= 0) cellAspect = 3.0 * columns / (4.0 * rows);
    drawingToCells(deviceFramebuffer().drawing, columns, rows, p, shape, cellAspect);
    leaveGraphMode();
    return p;
}

inline void text(int x, int y, const char* s) { drawText(static_cast<int16_t>(x), static_cast<int16_t>(y), s); }
