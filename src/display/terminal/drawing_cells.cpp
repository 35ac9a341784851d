#include "display/terminal/drawing_cells.h"
#include "display/terminal/cell_texts.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include "pc/raster.h"
#include "pc/text_screen.h"

namespace {
// What a dot belongs to, least important first: a cell shows the colour of
// the most important layer in it.
enum Layer { GridLayer, AxisLayer, MarkerLayer, CurveLayer, LayerCount };

// Texts with capitals taller than this (the title screen's name) keep
// their strokes; every other text becomes characters.
constexpr int StrokedCapHeight = 40;

// Braille dot bits by column (0, 1) and row (0..3) within a cell.
constexpr uint8_t BrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

struct Canvas {
    int columns = 0, rows = 0;        // the plot area, in cells
    int left = 0, top = 0;            // its place in the picture
    double wordsPerPixelX = 0, wordsPerPixelY = 0;   // the whole picture: where words go
    DotShape shape = DotShape::Braille;
    int perX = 2, perY = 4;           // dots a cell across and down
    int dotsX = 0, dotsY = 0;
    double dotsPerPixelX = 0, dotsPerPixelY = 0;
    double cellsPerPixelX = 0, cellsPerPixelY = 0;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;   // dots, inclusive
    std::vector<uint8_t> bits[LayerCount];
    std::vector<uint8_t> colour[LayerCount];
};

void setClip(Canvas& cv, const RasterState& r, int maxX, int maxY) {
    int left = 0, top = 0, right = maxX, bottom = maxY;
    if (r.clip) {
        left = std::max(left, r.viewLeft);
        top = std::max(top, r.viewTop);
        right = std::min(right, r.viewRight);
        bottom = std::min(bottom, r.viewBottom);
    }
    cv.clipLeft = static_cast<int>(std::floor((left + 0.5) * cv.dotsPerPixelX));
    cv.clipTop = static_cast<int>(std::floor((top + 0.5) * cv.dotsPerPixelY));
    cv.clipRight = static_cast<int>(std::floor((right + 0.5) * cv.dotsPerPixelX));
    cv.clipBottom = static_cast<int>(std::floor((bottom + 0.5) * cv.dotsPerPixelY));
}

// Sets a dot known to lie on the canvas.
void setDot(Canvas& cv, Layer layer, uint8_t colour, int64_t i, int64_t j) {
    const size_t cell = static_cast<size_t>(j / cv.perY * cv.columns + i / cv.perX);
    cv.bits[layer][cell] |= cv.shape == DotShape::Braille ? BrailleBit[i & 1][j & 3] : static_cast<uint8_t>(1 << (j & 1));
    cv.colour[layer][cell] = colour;
}

void dot(Canvas& cv, Layer layer, uint8_t colour, int64_t i, int64_t j) {
    if (i < cv.clipLeft || i > cv.clipRight || j < cv.clipTop || j > cv.clipBottom) return;
    if (i < 0 || j < 0 || i >= cv.dotsX || j >= cv.dotsY) return;
    setDot(cv, layer, colour, i, j);
}

struct Pen {
    Layer layer;
    uint8_t colour;
    bool dashed = false;
    bool thick = false, thicker = false;
    bool sparse = false;   // every second dot only
};

// A segment between screen pixels, clipped to the screen first so that a
// far end costs nothing, then stepped dot by dot.
void segment(Canvas& cv, const Pen& pen, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0, t1 = 1;
    const double lo[2] = {-1.0, -1.0};
    const double hi[2] = {cv.dotsX / cv.dotsPerPixelX, cv.dotsY / cv.dotsPerPixelY};
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo[0], hi[0] - x0, y0 - lo[1], hi[1] - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return;
    const double majorPixels = std::max(std::fabs(dx), std::fabs(dy));
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double ax = (x0 + t0 * dx + 0.5) * cv.dotsPerPixelX, ay = (y0 + t0 * dy + 0.5) * cv.dotsPerPixelY;
    const double bx = (x0 + t1 * dx + 0.5) * cv.dotsPerPixelX, by = (y0 + t1 * dy + 0.5) * cv.dotsPerPixelY;
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(bx - ax), std::fabs(by - ay)))) + 1;
    for (int s = 0; s <= steps; ++s) {
        const double f = static_cast<double>(s) / steps;
        if (pen.dashed) {
            const int64_t k = std::llround((t0 + (t1 - t0) * f) * majorPixels);
            if (!(DashPattern & (0x8000u >> (k & 15)))) continue;
        }
        const int64_t i = static_cast<int64_t>(std::floor(ax + (bx - ax) * f));
        const int64_t j = static_cast<int64_t>(std::floor(ay + (by - ay) * f));
        if (pen.sparse && ((i + j) & 1)) continue;
        dot(cv, pen.layer, pen.colour, i, j);
        // A thick line is two dots wide where its pixels are finer than the
        // dots, three where they are not.
        if (pen.thick) {
            if (xMajor) dot(cv, pen.layer, pen.colour, i, j + 1);
            else dot(cv, pen.layer, pen.colour, i + 1, j);
        }
        if (pen.thicker) {
            if (xMajor) dot(cv, pen.layer, pen.colour, i, j - 1);
            else dot(cv, pen.layer, pen.colour, i - 1, j);
        }
    }
}

// Grid lines are kept as rules and drawn last, lighter than the rest: at
// most one a few cells, and only their crossings as single dots, so that
// the grid reads as graph paper behind the curve.
struct GridRule {
    bool vertical;
    int64_t at, from, to;   // dots: the column (or row) and the extent along it
    uint8_t colour;
    int clipLeft, clipTop, clipRight, clipBottom;
};
constexpr int GridGapColumns = 3;
constexpr int GridGapRows = 2;

void addRule(std::vector<GridRule>& rules, const Canvas& cv, uint8_t colour, double x0, double y0, double x1, double y1) {
    const bool vertical = x0 == x1;
    const double along0 = vertical ? std::min(y0, y1) : std::min(x0, x1);
    const double along1 = vertical ? std::max(y0, y1) : std::max(x0, x1);
    const double k = vertical ? cv.dotsPerPixelY : cv.dotsPerPixelX;
    const double across = ((vertical ? x0 : y0) + 0.5) * (vertical ? cv.dotsPerPixelX : cv.dotsPerPixelY);
    // Rules beside the canvas draw nothing; leaving them out bounds the crossings.
    if (!(across >= 0 && across < (vertical ? cv.dotsX : cv.dotsY))) return;
    rules.push_back({vertical, static_cast<int64_t>(std::floor(across)),
                     static_cast<int64_t>(std::floor(std::max(along0, -1.0) * k + 0.5 * k)),
                     static_cast<int64_t>(std::floor(std::min(along1, 1e6) * k + 0.5 * k)), colour, cv.clipLeft,
                     cv.clipTop, cv.clipRight, cv.clipBottom});
}

std::vector<const GridRule*> thinned(const std::vector<GridRule>& rules, bool vertical, int64_t gap) {
    std::vector<const GridRule*> all;
    for (const GridRule& r : rules)
        if (r.vertical == vertical) all.push_back(&r);
    std::stable_sort(all.begin(), all.end(), [](const GridRule* a, const GridRule* b) { return a->at < b->at; });
    std::vector<const GridRule*> kept;
    for (const GridRule* r : all)
        if (kept.empty() || r->at - kept.back()->at >= gap) kept.push_back(r);
    return kept;
}

void gridDot(Canvas& cv, const GridRule& a, const GridRule* b, int64_t i, int64_t j) {
    auto inside = [&](const GridRule& r) {
        return i >= r.clipLeft && i <= r.clipRight && j >= r.clipTop && j <= r.clipBottom;
    };
    if (!inside(a) || (b && !inside(*b)) || i < 0 || j < 0 || i >= cv.dotsX || j >= cv.dotsY) return;
    setDot(cv, GridLayer, b ? b->colour : a.colour, i, j);
}

void drawGrid(Canvas& cv, const std::vector<GridRule>& rules) {
    const std::vector<const GridRule*> columns = thinned(rules, true, GridGapColumns * cv.perX),
                                       rows = thinned(rules, false, GridGapRows * cv.perY);
    if (!columns.empty() && !rows.empty()) {
        for (const GridRule* c : columns)
            for (const GridRule* r : rows)
                if (r->from <= c->at && c->at <= r->to && c->from <= r->at && r->at <= c->to)
                    gridDot(cv, *c, r, c->at, r->at);
        return;
    }
    // Rules of one direction only: dotted lines, a dot every other cell.
    for (const GridRule* r : columns.empty() ? rows : columns) {
        const int64_t step = 2 * (r->vertical ? cv.perY : cv.perX);
        const int64_t limit = r->vertical ? cv.dotsY : cv.dotsX;
        for (int64_t a = std::max<int64_t>(r->from, 0) / step * step; a <= std::min(r->to, limit); a += step)
            if (a >= r->from) gridDot(cv, *r, nullptr, r->vertical ? r->at : a, r->vertical ? a : r->at);
    }
}

// A circle smaller than a few dots is filled, so that a data point stays a
// visible mark at any size.
void circle(Canvas& cv, uint8_t colour, double cx, double cy, double r) {
    const double x = (cx + 0.5) * cv.dotsPerPixelX, y = (cy + 0.5) * cv.dotsPerPixelY;
    const double rx = r * cv.dotsPerPixelX, ry = r * cv.dotsPerPixelY;
    if (std::min(rx, ry) < 1.5) {
        const double ex = std::max(rx, 0.5), ey = std::max(ry, 0.5);
        for (int64_t j = static_cast<int64_t>(std::floor(y - ey)); j <= static_cast<int64_t>(std::floor(y + ey)); ++j)
            for (int64_t i = static_cast<int64_t>(std::floor(x - ex)); i <= static_cast<int64_t>(std::floor(x + ex)); ++i) {
                const double u = (static_cast<double>(i) + 0.5 - x) / (ex + 0.5),
                         v = (static_cast<double>(j) + 0.5 - y) / (ey + 0.5);
                if (u * u + v * v <= 1) dot(cv, MarkerLayer, colour, i, j);
            }
        dot(cv, MarkerLayer, colour, static_cast<int64_t>(std::floor(x)), static_cast<int64_t>(std::floor(y)));
        return;
    }
    const int samples = static_cast<int>(std::ceil(8 * std::max(rx, ry))) + 8;
    for (int s = 0; s < samples; ++s) {
        const double a = 2 * 3.14159265358979323846 * s / samples;
        dot(cv, MarkerLayer, colour, static_cast<int64_t>(std::floor(x + rx * std::cos(a))),
            static_cast<int64_t>(std::floor(y + ry * std::sin(a))));
    }
}


// A data point less than two cells high would be a smudge of dots that the
// curve through it swallows: it becomes one marker character in its own
// colour, drawn over the curve.
struct PointMark {
    int column, row;
    uint8_t colour;
};

// The marks in drawing order, and which plot cells hold one (a graph has
// hundreds of points: a look-up per neighbour, not a search of the list).
struct PointMarks {
    std::vector<PointMark> list;
    std::vector<uint8_t> taken;   // columns x rows of the plot area
};

bool asMarker(const Canvas& cv, double r) { return r * cv.cellsPerPixelY < 1.0; }

// Two points in one cell would show as one: the later takes the free
// neighbour nearest to where it lies, so that every point keeps its mark.
void addMarker(PointMarks& marks, const Canvas& cv, uint8_t colour, double cx, double cy) {
    // Clipped as its centre dot would be.
    const double i = std::floor((cx + 0.5) * cv.dotsPerPixelX), j = std::floor((cy + 0.5) * cv.dotsPerPixelY);
    if (i < cv.clipLeft || i > cv.clipRight || j < cv.clipTop || j > cv.clipBottom) return;
    if (i < 0 || j < 0 || i >= cv.dotsX || j >= cv.dotsY) return;
    const int column = static_cast<int>(i) / cv.perX, row = static_cast<int>(j) / cv.perY;
    auto taken = [&](int c, int r) { return marks.taken[static_cast<size_t>(r * cv.columns + c)] != 0; };
    auto add = [&](int c, int r) {
        marks.list.push_back({c, r, colour});
        marks.taken[static_cast<size_t>(r * cv.columns + c)] = 1;
    };
    if (!taken(column, row)) {
        add(column, row);
        return;
    }
    // Neighbours by distance from the point's place within its cell.
    const double fx = (cx + 0.5) * cv.cellsPerPixelX - column - 0.5, fy = (cy + 0.5) * cv.cellsPerPixelY - row - 0.5;
    int best = -1;
    double bestDistance = 0;
    constexpr int Around[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int k = 0; k < 8; ++k) {
        const int c = column + Around[k][0], r = row + Around[k][1];
        if (c < 0 || r < 0 || c >= cv.columns || r >= cv.rows || taken(c, r)) continue;
        // Rows are about twice as far apart as columns on the glass.
        const double dx = Around[k][0] - fx, dy = 2 * (Around[k][1] - fy);
        const double d = dx * dx + dy * dy;
        if (best < 0 || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    if (best >= 0) add(column + Around[best][0], row + Around[best][1]);
}

struct StrokeContext {
    Canvas* canvas;
    Pen pen;
};

void strokeSink(void* context, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    auto* c = static_cast<StrokeContext*>(context);
    segment(*c->canvas, c->pen, static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1),
            static_cast<double>(y1));
}

// Where a text's characters go. Along the text the cells keep the text's
// anchored end (its start, centre or end by the justification); a text
// starting late in a cell starts in the next, so that a label beside an
// axis leaves the axis visible. Across it: the row or column holding the
// middle of its capitals.
void addText(TextLayout& layout, Canvas& cv, const DeviceState& s, int32_t x, int32_t y, const std::string& text) {
    const RasterState& r = s.raster;
    const TextBox box = textBox(r, text);
    const int cap = box.metrics.capHeight;
    const double ax = r.viewLeft + x, ay = r.viewTop + y;
    if (cap > StrokedCapHeight) {
        StrokeContext c{&cv, {CurveLayer, r.colour}};
        textStrokes(r, x, y, text, strokeSink, &c);
        return;
    }
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const size_t last = text.find_last_not_of(' ');
    const int length = static_cast<int>(text.size());

    int clipLeft = 0, clipTop = 0, clipRight = s.maxX, clipBottom = s.maxY;
    if (r.clip) {
        clipLeft = std::max(clipLeft, r.viewLeft);
        clipTop = std::max(clipTop, r.viewTop);
        clipRight = std::min(clipRight, r.viewRight);
        clipBottom = std::min(clipBottom, r.viewBottom);
    }
    TextItem t;
    t.chars = text.substr(first, last - first + 1);
    const bool number = isNumberText(t.chars);
    // Numbers belong to the plot and stand where its dots are; words (titles,
    // coefficients) spread over the whole picture, margins included.
    const double kx = number ? cv.cellsPerPixelX : cv.wordsPerPixelX;
    const double ky = number ? cv.cellsPerPixelY : cv.wordsPerPixelY;
    const int offX = number ? cv.left : 0, offY = number ? cv.top : 0;
    for (char& c : t.chars)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    t.vertical = r.vertical;
    t.colour = r.colour;
    t.number = number;
    if (t.number) t.value = std::strtod(t.chars.c_str(), nullptr);
    if (!r.vertical) {
        const double left = ax + box.along, right = left + box.metrics.width;
        t.series = std::llround(left);
        t.across = ay + box.across + (cap - 1) / 2.0;
        if (t.across < clipTop || t.across > clipBottom + 1 || left > clipRight || right < clipLeft) return;
        t.fixed = static_cast<int>(std::floor(t.across * ky)) + offY;
        const double k = kx;
        t.begin = offX + (r.justifyH == 1 ? static_cast<int>(std::lround((left + right) / 2 * k - length / 2.0))
                          : r.justifyH == 2 ? static_cast<int>(std::lround(right * k)) - length
                                            : static_cast<int>(std::ceil(left * k - 0.25)));
    } else if (t.number) {
        // A number along an axis reads across, as people write them: it
        // stands centred under its grid line, on the row below the axis
        // line it is drawn from (or above it, clear of the data points).
        const double bottom = ay - box.along, top = bottom - box.metrics.width;
        t.across = ax + box.across + (cap - 1) / 2.0;
        if (t.across < clipLeft || t.across > clipRight + 1 || top > clipBottom || bottom < clipTop) return;
        t.vertical = false;
        t.series = std::llround(ay);
        const int axisRow = static_cast<int>(std::floor((ay + 0.5) * ky)) + offY;
        t.fixed = axisRow + 1;
        t.otherFixed = axisRow - 1;
        t.begin = offX + static_cast<int>(std::floor((t.across + 0.5) * kx)) - static_cast<int>(t.chars.size()) / 2;
        layout.add(std::move(t));
        return;
    } else {
        // Reading upwards, the text starts at its bottom end; as characters
        // it runs down, first character on top.
        const double bottom = ay - box.along, top = bottom - box.metrics.width;
        t.series = std::llround(bottom);
        t.across = ax + box.across + (cap - 1) / 2.0;
        if (t.across < clipLeft || t.across > clipRight + 1 || top > clipBottom || bottom < clipTop) return;
        t.fixed = static_cast<int>(std::floor(t.across * kx)) + offX;
        const double k = ky;
        t.begin = offY + (r.justifyH == 1 ? static_cast<int>(std::lround((top + bottom) / 2 * k - length / 2.0))
                          : r.justifyH == 2 ? static_cast<int>(std::lround(top * k))
                                            : static_cast<int>(std::lround(bottom * k)) - length);
    }
    t.begin += static_cast<int>(first);
    layout.add(std::move(t));
}

Pen linePen(const RasterState& r, GraphicsOp op) {
    Pen p{CurveLayer, r.colour};
    p.dashed = r.dashed;
    if (r.dashed) p.layer = AxisLayer;                       // markers such as the zoom window
    else if (op == GraphicsOp::Line) p.layer = r.colour >= 8 ? AxisLayer : GridLayer;
    p.sparse = p.layer == GridLayer;                         // the grid in a lighter hand
    return p;
}
}  // namespace

CellArea graphArea(int columns, int rows) {
    CellArea a;
    a.columns = std::min(columns, rows * ScreenColumns / ScreenRows);
    a.rows = std::min(rows, columns * ScreenRows / ScreenColumns);
    a.columns = std::max(a.columns, 0);
    a.rows = std::max(a.rows, 0);
    a.left = (columns - a.columns) / 2;
    a.top = (rows - a.rows) / 2;
    return a;
}

void drawingToCells(const Drawing& drawing, int columns, int rows, CellPicture& out, DotShape shape,
                    double cellAspect) {
    static Canvas cv;
    const size_t pictureCells = static_cast<size_t>(std::max(columns, 0) * std::max(rows, 0));
    out.columns = columns;
    out.rows = rows;
    out.cells.assign(pictureCells, GraphCell{});
    if (pictureCells == 0) return;
    const double width = drawing.start.maxX + 1, height = drawing.start.maxY + 1;
    // The plot keeps the frame's shape on the glass: as many columns as
    // rows x cell height / cell width x 4 / 3 (fewer rows on a wide cell).
    if (!(cellAspect > 0.1 && cellAspect < 10)) cellAspect = 2.0;
    const double aspect = width / height;
    cv.columns = std::clamp(static_cast<int>(std::lround(rows * cellAspect * aspect)), 1, columns);
    cv.rows = std::clamp(static_cast<int>(std::lround(columns / cellAspect / aspect)), 1, rows);
    cv.left = (columns - cv.columns) / 2;
    cv.top = (rows - cv.rows) / 2;
    cv.wordsPerPixelX = columns / width;
    cv.wordsPerPixelY = rows / height;
    const size_t cells = static_cast<size_t>(cv.columns * cv.rows);
    cv.shape = shape;
    cv.perX = shape == DotShape::Braille ? 2 : 1;
    cv.perY = shape == DotShape::Braille ? 4 : 2;
    cv.dotsX = cv.perX * cv.columns;
    cv.dotsY = cv.perY * cv.rows;
    cv.cellsPerPixelX = cv.columns / width;
    cv.cellsPerPixelY = cv.rows / height;
    cv.dotsPerPixelX = cv.perX * cv.cellsPerPixelX;
    cv.dotsPerPixelY = cv.perY * cv.cellsPerPixelY;
    for (int l = 0; l < LayerCount; ++l) {
        cv.bits[l].assign(cells, 0);
        cv.colour[l].assign(cells, 0);
    }
    TextLayout layout(columns, rows);
    std::vector<GridRule> rules;
    PointMarks marks;
    marks.taken.assign(cells, 0);

    DeviceState s = drawing.start;
    setClip(cv, s.raster, s.maxX, s.maxY);
    for (const GraphicsCall& c : drawing.calls) {
        const Mark m = applyCall(s, c);
        const RasterState& r = s.raster;
        switch (m.kind) {
        case MarkKind::Viewport: setClip(cv, r, s.maxX, s.maxY); break;
        case MarkKind::Segment: {
            Pen pen = linePen(r, c.op);
            if (pen.layer == GridLayer && (m.x1 == m.x2 || m.y1 == m.y2)) {
                addRule(rules, cv, r.colour, r.viewLeft + m.x1, r.viewTop + m.y1, r.viewLeft + m.x2, r.viewTop + m.y2);
                break;
            }
            pen.thick = r.thickness >= 3;
            pen.thicker = pen.thick && 3 * std::min(cv.dotsPerPixelX, cv.dotsPerPixelY) >= 2;
            segment(cv, pen, r.viewLeft + m.x1, r.viewTop + m.y1, r.viewLeft + m.x2, r.viewTop + m.y2);
            break;
        }
        case MarkKind::Circle:
            if (m.x2 < 0) break;
            if (asMarker(cv, m.x2)) addMarker(marks, cv, r.colour, r.viewLeft + m.x1, r.viewTop + m.y1);
            else circle(cv, r.colour, r.viewLeft + m.x1, r.viewTop + m.y1, m.x2);
            break;
        case MarkKind::Text: addText(layout, cv, s, m.x1, m.y1, c.text); break;
        case MarkKind::Reset:
        case MarkKind::Clear:
        case MarkKind::None: break;
        }
    }
    drawGrid(cv, rules);
    std::vector<uint8_t> marked(pictureCells, 0);
    for (const PointMark& p : marks.list) marked[static_cast<size_t>((p.row + cv.top) * columns + p.column + cv.left)] = 1;
    layout.avoid(std::move(marked));

    for (size_t i = 0; i < cells; ++i) {
        const int column = static_cast<int>(i) % cv.columns + cv.left, row = static_cast<int>(i) / cv.columns + cv.top;
        GraphCell& cell = out.cells[static_cast<size_t>(row * columns + column)];
        uint8_t bits = 0;
        for (int l = CurveLayer; l > GridLayer; --l) {
            if (!cv.bits[l][i]) continue;
            if (!bits) cell.fg = cv.colour[l][i];
            bits |= cv.bits[l][i];
        }
        // The grid shows only where nothing else is.
        const bool gridOnly = !bits && cv.bits[GridLayer][i];
        if (gridOnly) {
            bits = cv.bits[GridLayer][i];
            cell.fg = cv.colour[GridLayer][i];
        }
        if (!bits) continue;
        if (shape == DotShape::Braille) cell.ch = static_cast<char32_t>(0x2800 + bits);
        else if (gridOnly) cell.ch = 0x00B7;   // a half block would weigh as much as the curve
        else cell.ch = bits == 1 ? 0x2580 : bits == 2 ? 0x2584 : 0x2588;
    }
    // The Linux console's fonts have no black circle.
    const char32_t marker = shape == DotShape::Braille ? 0x25CF : 'o';
    for (const PointMark& p : marks.list) {
        GraphCell& cell = out.cells[static_cast<size_t>((p.row + cv.top) * columns + p.column + cv.left)];
        cell.ch = marker;
        cell.fg = p.colour;
    }
    layout.finish();
    layout.forEachCell([&](int column, int row, char ch, uint8_t colour) {
        GraphCell& cell = out.cells[static_cast<size_t>(row * columns + column)];
        cell.ch = static_cast<unsigned char>(ch);
        cell.fg = colour;
    });
    // A grid dot beside a number would read as part of it.
    layout.forEachNumberAcross([&](int row, int first, int last) {
        for (int column : {first - 1, last + 1}) {
            const int c = column - cv.left, r = row - cv.top;
            if (c < 0 || c >= cv.columns || r < 0 || r >= cv.rows) continue;
            const size_t i = static_cast<size_t>(r * cv.columns + c);
            bool gridOnly = cv.bits[GridLayer][i] != 0;
            for (int l = GridLayer + 1; l < LayerCount; ++l) gridOnly = gridOnly && !cv.bits[l][i];
            GraphCell& cell = out.cells[static_cast<size_t>(row * columns + column)];
            if (gridOnly && cell.ch >= 0x2800) cell = GraphCell{};
        }
    });
}
