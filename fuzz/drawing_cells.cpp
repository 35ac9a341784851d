// Any sequence of graphics calls drawn as cells: the picture has the asked
// size, every cell holds a blank, a dot pattern of the asked shape or a
// printable character in a PC colour, and the bytes that show it hold no
// control characters but the escape sequences.
#include <cstddef>
#include <cstdint>
#include <string>
#include "display/terminal/drawing_cells.h"
#include "display/terminal/terminal_render.h"
#include "fuzz_check.h"
#include "pc/graphics_calls.h"

namespace {
// Input: columns, rows, shape, then calls: an operation byte, five 16-bit
// arguments, and for a text its length byte and characters.
Drawing drawingOf(const uint8_t* data, size_t size) {
    Drawing d;
    d.start = defaultDeviceState();
    size_t at = 0;
    while (at + 11 <= size) {
        GraphicsCall c;
        c.op = static_cast<GraphicsOp>(data[at] % (static_cast<int>(GraphicsOp::DrawText) + 1));
        for (int i = 0; i < 5; ++i)
            c.args[static_cast<size_t>(i)] = static_cast<int16_t>(data[at + 1 + 2 * i] | data[at + 2 + 2 * i] << 8);
        at += 11;
        if (c.op == GraphicsOp::DrawText && at < size) {
            const size_t n = data[at++];
            c.text.assign(reinterpret_cast<const char*>(data + at), std::min(n, size - at));
            at += c.text.size();
        }
        d.calls.push_back(c);
    }
    return d;
}

bool allowed(char32_t ch, DotShape shape) {
    if (ch >= 0x20 && ch < 0x7F) return true;
    if (shape == DotShape::Braille) return (ch > 0x2800 && ch <= 0x28FF) || ch == 0x25CF;   // dots, data points
    return ch == 0x2580 || ch == 0x2584 || ch == 0x2588 || ch == 0x00B7;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int columns = 1 + data[0] % 240, rows = 1 + data[1] % 80;
    const DotShape shape = data[2] & 1 ? DotShape::HalfBlocks : DotShape::Braille;
    const Drawing d = drawingOf(data + 3, size - 3);
    CellPicture p;
    drawingToCells(d, columns, rows, p, shape);
    FUZZ_CHECK(p.columns == columns && p.rows == rows);
    FUZZ_CHECK(p.cells.size() == static_cast<size_t>(columns * rows));
    for (const GraphCell& c : p.cells) {
        FUZZ_CHECK(allowed(c.ch, shape));
        FUZZ_CHECK(c.fg < 16 && c.bg == 0 && !c.blink);
    }
    std::string out;
    renderCellPicture(nullptr, p, 0, 0, data[2] & 2, out);
    for (char ch : out) FUZZ_CHECK(static_cast<unsigned char>(ch) >= 0x20 || ch == 0x1b);
    return 0;
}
