#pragma once
// The graphics screen drawn as character cells from its drawing, for
// terminals that show no images: every text as characters where it stands,
// lines, curves and circles as dots (braille, 2 x 4 a cell), each cell in
// the colour of the most important thing in it.
#include <cstdint>
#include <vector>
#include "pc/graphics_calls.h"

struct GraphCell {
    char32_t ch = ' ';
    uint8_t fg = 7;      // 0..15
    uint8_t bg = 0;      // 0..7
    bool blink = false;
    bool operator==(const GraphCell&) const = default;
};

struct CellPicture {
    int columns = 0, rows = 0;
    std::vector<GraphCell> cells;   // row by row
    const GraphCell& at(int column, int row) const { return cells[static_cast<size_t>(row * columns + column)]; }
};

// Where a picture of the 80 x 25 shape goes on a terminal of columns x rows
// cells: the largest such area that fits, centred (0-based origin).
struct CellArea {
    int columns = 0, rows = 0;
    int left = 0, top = 0;
};
CellArea graphArea(int columns, int rows);

// Dots a cell: braille 2 x 4, or half blocks 1 x 2 for fonts without
// braille (the Linux console's hold code page 437's blocks).
enum class DotShape { Braille, HalfBlocks };

// The drawing on columns x rows cells whose height is cellAspect times their
// width. The plot (lines, curves, circles, numbers) keeps the screen's 4:3 on
// the glass, centred; the words spread over the whole picture, so the title
// and coefficients use the margins beside the plot.
void drawingToCells(const Drawing& drawing, int columns, int rows, CellPicture& out,
                    DotShape shape = DotShape::Braille, double cellAspect = 2.0);
