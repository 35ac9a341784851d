#include "display/terminal/terminal_caps.h"
#include <algorithm>
#include <cstring>
#include "pc/framebuffer.h"

namespace {
bool equals(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }
bool contains(const char* a, const char* b) { return a && std::strstr(a, b) != nullptr; }
}  // namespace

bool terminalTypeUsable(const char* term) {
    return term && *term && !equals(term, "dumb") && !equals(term, "unknown");
}

bool trueColorFromEnv(const char* colorterm, const char* term, const char* termProgram) {
    if (equals(colorterm, "truecolor") || equals(colorterm, "24bit")) return true;
    if (contains(term, "direct") || equals(term, "xterm-kitty") || equals(term, "xterm-ghostty") ||
        equals(term, "wezterm"))
        return true;
    return equals(termProgram, "iTerm.app") || equals(termProgram, "WezTerm") || equals(termProgram, "ghostty");
}

TerminalGraphics chooseGraphics(TerminalGraphics forced, const GraphicsHints& h) {
    if (forced != TerminalGraphics::Auto) return forced;
    if (!h.inTmux && (h.kittyAnswered || equals(h.term, "xterm-kitty") || equals(h.term, "xterm-ghostty") ||
                      equals(h.termProgram, "ghostty")))
        return TerminalGraphics::Kitty;
    if (h.sixelAttribute || equals(h.termProgram, "WezTerm") || equals(h.termProgram, "mintty"))
        return TerminalGraphics::Sixel;
    return TerminalGraphics::Text;
}

ImagePlacement fitImage(int columns, int rows, int pixelWidth, int pixelHeight, int limitWidth, int limitHeight) {
    ImagePlacement p;
    if (columns < 1 || rows < 2) return p;
    // Unknown pixels: cells twice as high as wide, as most fonts are.
    int cellW = pixelWidth >= columns ? pixelWidth / columns : 8;
    int cellH = pixelHeight >= rows ? pixelHeight / rows : 16;
    long availW = static_cast<long>(columns) * cellW;
    long availH = static_cast<long>(rows - 1) * cellH;
    long w = availW, h = w * FrameHeight / FrameWidth;
    if (h > availH) {
        h = availH;
        w = h * FrameWidth / FrameHeight;
    }
    // A terminal may report any pixel size; an image beyond six times the
    // frame shows nothing more and would cost gigabytes to encode.
    if (w > MaxImageWidth) {
        w = MaxImageWidth;
        h = w * FrameHeight / FrameWidth;
    }
    if (limitWidth > 0 && w > limitWidth) {
        w = limitWidth;
        h = w * FrameHeight / FrameWidth;
    }
    if (limitHeight > 0 && h > limitHeight) {
        h = limitHeight;
        w = h * FrameWidth / FrameHeight;
    }
    if (w >= FrameWidth) {
        const long scale = w / FrameWidth;
        w = scale * FrameWidth;
        h = scale * FrameHeight;
    }
    p.pixelWidth = static_cast<int>(w);
    p.pixelHeight = static_cast<int>(h);
    p.columns = static_cast<int>((w + cellW - 1) / cellW);
    p.rows = static_cast<int>((h + cellH - 1) / cellH);
    p.left = std::max((columns - p.columns) / 2, 0);
    p.top = std::max(std::min((rows - p.rows) / 2, rows - 1 - p.rows), 0);
    return p;
}
