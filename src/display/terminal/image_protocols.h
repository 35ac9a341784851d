#pragma once
// The ways a terminal shows the graph as an image: one row each. A new
// protocol is a row here and its encoder in image_encoding.
#include <string>
#include "display/terminal/terminal_caps.h"
#include "pc/framebuffer.h"

struct ImageProtocol {
    TerminalGraphics kind;
    // Appends the frame as an image over placement p, from the cursor.
    void (*encode)(const Framebuffer& frame, const ImagePlacement& p, std::string& out);
    // Appends image rows firstRow .. firstRow + rowCount - 1 of placement p
    // alone, from the cursor, drawn over what is shown there (null: the
    // protocol only sends whole images).
    void (*encodeRows)(const Framebuffer& frame, const ImagePlacement& p, int firstRow, int rowCount, std::string& out);
    // What takes the protocol's images off the screen, where text drawn over
    // them does not (null: text covers them).
    const char* erase;
    // The terminal shows nothing of an image beyond its limit (sixel in xterm).
    bool limited;
};

// The row of a protocol, or null for text (no image).
const ImageProtocol* imageProtocol(TerminalGraphics kind);
