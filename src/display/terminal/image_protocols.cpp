/*
 * Ties each image protocol to its encoders through a table of function pointers, which a caller
 * searches by the terminal's graphics kind. Every encoder appends to the caller's string and
 * writes nothing to the terminal itself.
 */
#include "display/terminal/image_protocols.h"
#include "display/terminal/escape_sequences.h"
#include "display/terminal/image_encoding.h"

namespace {
// The same id every time: a new picture replaces the last in place.
constexpr int KittyImageId = 1;

void sixel(const Framebuffer& frame, const ImagePlacement& p, std::string& out) {
    out += esc::SixelAtCursor;
    out += encodeSixel(frame, p.pixelWidth, p.pixelHeight);
}

void sixelRows(const Framebuffer& frame, const ImagePlacement& p, int firstRow, int rowCount, std::string& out) {
    out += esc::SixelAtCursor;
    out += encodeSixelRows(frame, p.pixelWidth, p.pixelHeight, firstRow, rowCount);
}

void kitty(const Framebuffer& frame, const ImagePlacement& p, std::string& out) {
    out += encodeKitty(frame, KittyImageId, p.columns, p.rows);
}

// Entries are positional: kind, encode, encodeRows, erase, limited.
constexpr ImageProtocol Protocols[] = {
    {TerminalGraphics::Sixel, sixel, sixelRows, nullptr, true},
    {TerminalGraphics::Kitty, kitty, nullptr, esc::KittyDeleteAll, false},
};
}  // namespace

// Points into the static table, so the result stays valid and is not the caller's to free.
const ImageProtocol* imageProtocol(TerminalGraphics kind) {
    for (const ImageProtocol& p : Protocols)
        if (p.kind == kind) return &p;
    return nullptr;
}
