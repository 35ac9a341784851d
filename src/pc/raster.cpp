#include "pc/raster.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>
#include "pc/hershey_font.h"

namespace {
struct Rect {
    int left, top, right, bottom;
};

// Where drawing may land: the viewport when clipping, else the whole screen.
Rect clipRect(const RasterState& s) {
    Rect r{0, 0, FrameWidth - 1, FrameHeight - 1};
    if (s.clip) {
        r.left = std::max(r.left, s.viewLeft);
        r.top = std::max(r.top, s.viewTop);
        r.right = std::min(r.right, s.viewRight);
        r.bottom = std::min(r.bottom, s.viewBottom);
    }
    return r;
}

inline void plot(Framebuffer& f, const Rect& r, int64_t x, int64_t y, uint8_t colour) {
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) f.pixels[y][x] = colour;
}

// The steps first..last of a segment along a row (xMajor) or a column,
// the same pixels as the walk below, without its per-pixel arithmetic. The
// steps given already lie in the clip rectangle along the run.
void axisRun(Framebuffer& f, const Rect& r, uint8_t colour, bool xMajor, int64_t a0, int64_t b0,
             int64_t sa, int64_t first, int64_t last, int thickness, uint16_t pattern) {
    const int64_t bLo = std::max<int64_t>(b0 - thickness / 2, xMajor ? r.top : r.left);
    const int64_t bHi = std::min<int64_t>(b0 + thickness / 2, xMajor ? r.bottom : r.right);
    if (bLo > bHi) return;
    if (pattern == 0xFFFF) {
        const int64_t from = std::min(a0 + sa * first, a0 + sa * last);
        const int64_t to = std::max(a0 + sa * first, a0 + sa * last);
        for (int64_t b = bLo; b <= bHi; ++b) {
            if (xMajor) std::memset(&f.pixels[b][from], colour, static_cast<size_t>(to - from + 1));
            else
                for (int64_t a = from; a <= to; ++a) f.pixels[a][b] = colour;
        }
        return;
    }
    for (int64_t i = first; i <= last; ++i) {
        if (!(pattern & (0x8000u >> (i & 15)))) continue;
        const int64_t a = a0 + sa * i;
        for (int64_t b = bLo; b <= bHi; ++b) {
            if (xMajor) f.pixels[b][a] = colour;
            else f.pixels[a][b] = colour;
        }
    }
}

// A Bresenham segment between absolute points, pixel i along the major axis
// at major = a0 + i, minor = b0 + round(i * m / n), each handed to put(x, y)
// unclipped along the minor axis. Only the steps whose major coordinate lies
// in the clip rectangle are walked, so a segment toward a far point costs no
// more than one across the screen. A segment along a row or a column goes to
// run(xMajor, a0, b0, sa, first, last) instead, when one is given.
template <class Put, class Run>
void walkSegment(const Rect& r, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int thickness,
                 uint16_t pattern, Put put, Run run) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
    const int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t lo = xMajor ? r.left : r.top, hi = xMajor ? r.right : r.bottom;
    int64_t first = sa > 0 ? lo - a0 : a0 - hi;
    int64_t last = sa > 0 ? hi - a0 : a0 - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min(last, n);
    if (first > last) return;
    if constexpr (!std::is_same_v<Run, std::nullptr_t>) {
        if (m == 0) {
            run(xMajor, a0, b0, sa, first, last);
            return;
        }
    }
    const int64_t twoN = 2 * std::max<int64_t>(n, 1);
    const int64_t num = 2 * first * m + n;
    int64_t q = num / twoN, rem = num % twoN;
    for (int64_t i = first; i <= last; ++i) {
        if (pattern & (0x8000u >> (i & 15))) {
            const int64_t a = a0 + sa * i, b = b0 + sb * q;
            for (int64_t o = -(thickness / 2); o <= thickness / 2; ++o) {
                if (xMajor) put(a, b + o);
                else put(b + o, a);
            }
        }
        rem += 2 * m;
        if (rem >= twoN) {
            rem -= twoN;
            ++q;
        }
    }
}

void segment(Framebuffer& f, const Rect& r, uint8_t colour, int64_t x0, int64_t y0, int64_t x1,
             int64_t y1, int thickness, uint16_t pattern) {
    walkSegment(
        r, x0, y0, x1, y1, thickness, pattern, [&](int64_t x, int64_t y) { plot(f, r, x, y, colour); },
        [&](bool xMajor, int64_t a0, int64_t b0, int64_t sa, int64_t first, int64_t last) {
            axisRun(f, r, colour, xMajor, a0, b0, sa, first, last, thickness, pattern);
        });
}

// Font metrics in font units, measured once from the glyphs themselves.
struct FontUnits {
    int capTop;     // top of the capitals
    int baseline;   // bottom of the capitals
    int descent;    // below the baseline, deepest descender
};

const HersheyFont& fontOf(int font) { return font == TriplexFont ? EmbeddedTriplexFont : EmbeddedSmallFont; }

void glyphRows(const HersheyFont& font, char c, int& top, int& bottom) {
    const HersheyGlyph& g = font.glyphs[c - HersheyFirstChar];
    for (int i = 0; i < g.count; ++i) {
        const int8_t* v = font.vertices + 2 * (g.first + i);
        if (v[0] == -128) continue;
        top = std::min<int>(top, v[1]);
        bottom = std::max<int>(bottom, v[1]);
    }
}

FontUnits measure(const HersheyFont& font) {
    FontUnits u{127, -128, 0};
    glyphRows(font, 'H', u.capTop, u.baseline);
    int top = 127, bottom = u.baseline;
    for (char c : {'g', 'j', 'p', 'q', 'y'}) glyphRows(font, c, top, bottom);
    u.descent = bottom - u.baseline;
    return u;
}

const FontUnits& unitsOf(int font) {
    static const FontUnits small = measure(EmbeddedSmallFont);
    static const FontUnits triplex = measure(EmbeddedTriplexFont);
    return font == TriplexFont ? triplex : small;
}

// Capital height in rows at size 4, and the size factors of sizes 1..10.
constexpr int SizeNum[10] = {3, 2, 3, 1, 4, 5, 2, 5, 3, 4};
constexpr int SizeDen[10] = {5, 3, 4, 1, 3, 3, 1, 2, 1, 1};

int capRows(const RasterState& s) {
    const int base = s.font == TriplexFont ? 24 : 7;
    const int k = std::clamp(s.size, 1, 10) - 1;
    return (2 * base * SizeNum[k] + SizeDen[k]) / (2 * SizeDen[k]);
}

int64_t scaled(double units, double scale) { return static_cast<int64_t>(std::floor(units * scale + 0.5)); }

// Rows below the baseline that the descenders reach: at size 4, 7 for
// triplex and 2 for small, scaled with the sizes as the capitals are. The
// glyphs' own proportions would take triplex to 8 at size 4 (32 at size 10).
int descentRows(const RasterState& s) {
    const int base = s.font == TriplexFont ? 7 : 2;
    const int k = std::clamp(s.size, 1, 10) - 1;
    return (2 * base * SizeNum[k] + SizeDen[k]) / (2 * SizeDen[k]);
}

// Pixels per font unit: the capitals cover exactly capRows rows.
double unitScale(const RasterState& s) {
    const FontUnits& u = unitsOf(s.font);
    return (capRows(s) - 1) / static_cast<double>(u.baseline - u.capTop);
}

// Rows from the capitals' top of a glyph row in font units: above the
// baseline by the capitals' scale, below it by the descenders' own.
int64_t acrossRows(const RasterState& s, const FontUnits& u, double scale, int unitsRow) {
    if (unitsRow <= u.baseline || u.descent <= 0) return scaled(unitsRow - u.capTop, scale);
    const double below = static_cast<double>(descentRows(s)) / u.descent;
    return (capRows(s) - 1) + scaled(unitsRow - u.baseline, below);
}

const HersheyGlyph* glyphOf(const HersheyFont& font, char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < HersheyFirstChar || c - HersheyFirstChar >= font.glyphCount) c = '?';
    return &font.glyphs[c - HersheyFirstChar];
}

// The pixels of one glyph's strokes, as offsets from the text's origin, and
// their bounding box.
struct GlyphPixels {
    std::vector<std::pair<int32_t, int32_t>> at;
    int64_t left = 0, top = 0, right = -1, bottom = -1;
};

// The strokes of one glyph at a pen position, relative to the text's top
// left corner: sink(x0, y0, x1, y1) for each.
template <class Sink>
void glyphStrokes(const RasterState& s, const HersheyFont& font, const HersheyGlyph* g, int64_t pen, Sink&& sink) {
    const FontUnits& units = unitsOf(s.font);
    const double scale = unitScale(s);
    bool down = false;
    int64_t px = 0, py = 0;
    for (int i = 0; i < g->count; ++i) {
        const int8_t* v = font.vertices + 2 * (g->first + i);
        if (v[0] == -128) {
            down = false;
            continue;
        }
        const int64_t along = scaled(static_cast<double>(pen + v[0] - g->left), scale);
        const int64_t across = acrossRows(s, units, scale, v[1]);
        const int64_t qx = s.vertical ? across : along;
        const int64_t qy = s.vertical ? -along : across;
        if (down) sink(px, py, qx, qy);
        px = qx;
        py = qy;
        down = true;
    }
}

GlyphPixels strokeGlyph(const RasterState& s, const HersheyFont& font, const HersheyGlyph* g, int64_t pen) {
    const Rect everywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    GlyphPixels p;
    glyphStrokes(s, font, g, pen, [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        walkSegment(everywhere, x0, y0, x1, y1, 1, 0xFFFF,
                    [&](int64_t x, int64_t y) { p.at.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(y)); },
                    nullptr);
    });
    std::sort(p.at.begin(), p.at.end());
    p.at.erase(std::unique(p.at.begin(), p.at.end()), p.at.end());
    for (size_t i = 0; i < p.at.size(); ++i) {
        auto [x, y] = p.at[i];
        if (i == 0) p.left = p.right = x, p.top = p.bottom = y;
        p.left = std::min<int64_t>(p.left, x);
        p.right = std::max<int64_t>(p.right, x);
        p.top = std::min<int64_t>(p.top, y);
        p.bottom = std::max<int64_t>(p.bottom, y);
    }
    return p;
}

// Labels repeat the same few glyphs at the same few pen positions, frame
// after frame: their pixels are kept, up to a bound on the entries.
const GlyphPixels& glyphPixels(const RasterState& s, const HersheyFont& font, const HersheyGlyph* g, int64_t pen) {
    static std::unordered_map<uint64_t, GlyphPixels> kept;
    static GlyphPixels scratch;
    constexpr size_t MaxKept = 4096;
    constexpr int64_t MaxPen = 1 << 20;
    if (pen < 0 || pen >= MaxPen) {
        scratch = strokeGlyph(s, font, g, pen);
        return scratch;
    }
    const uint64_t key = static_cast<uint64_t>(g - font.glyphs) | uint64_t(s.font == TriplexFont) << 8 |
                         uint64_t(std::clamp(s.size, 1, 10)) << 9 | uint64_t(s.vertical) << 13 |
                         static_cast<uint64_t>(pen) << 14;
    auto found = kept.find(key);
    if (found != kept.end()) return found->second;
    if (kept.size() >= MaxKept) kept.clear();
    return kept.emplace(key, strokeGlyph(s, font, g, pen)).first->second;
}
}  // namespace

void rasterClear(Framebuffer& frame) { std::memset(frame.pixels, 0, sizeof frame.pixels); }

void rasterLine(Framebuffer& frame, const RasterState& s, int32_t x0, int32_t y0, int32_t x1,
                int32_t y1) {
    segment(frame, clipRect(s), s.colour, int64_t{s.viewLeft} + x0, int64_t{s.viewTop} + y0,
            int64_t{s.viewLeft} + x1, int64_t{s.viewTop} + y1, s.thickness >= 3 ? 3 : 1,
            s.dashed ? DashPattern : 0xFFFF);
}

void rasterCircle(Framebuffer& frame, const RasterState& s, int32_t cx, int32_t cy, int32_t r) {
    if (r < 0) return;
    const Rect rect = clipRect(s);
    const int64_t ox = int64_t{s.viewLeft} + cx, oy = int64_t{s.viewTop} + cy;
    const int64_t t = s.thickness >= 3 ? 1 : 0;
    const uint8_t c = s.colour;
    // Midpoint circle; in each octant a thick circle widens along the axis
    // that the curve does not step along, like a thick line.
    int64_t x = 0, y = r, d = 1 - int64_t{r};
    while (x <= y) {
        for (int64_t o = -t; o <= t; ++o) {
            plot(frame, rect, ox + x, oy + y + o, c);
            plot(frame, rect, ox - x, oy + y + o, c);
            plot(frame, rect, ox + x, oy - y + o, c);
            plot(frame, rect, ox - x, oy - y + o, c);
            plot(frame, rect, ox + y + o, oy + x, c);
            plot(frame, rect, ox - y + o, oy + x, c);
            plot(frame, rect, ox + y + o, oy - x, c);
            plot(frame, rect, ox - y + o, oy - x, c);
        }
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

TextMetrics textMetrics(const RasterState& s, std::string_view text) {
    const HersheyFont& font = fontOf(s.font);
    const double scale = unitScale(s);
    int64_t advance = 0;
    for (char ch : text) {
        const HersheyGlyph* g = glyphOf(font, ch);
        advance += g->right - g->left;
    }
    return {capRows(s), descentRows(s),
            static_cast<int>(scaled(static_cast<double>(advance), scale))};
}

TextBox textBox(const RasterState& s, std::string_view text) {
    const TextMetrics m = textMetrics(s, text);
    const int along = s.justifyH == 1 ? -(m.width / 2) : s.justifyH == 2 ? -m.width : 0;
    const int across = s.justifyV == 1   ? -((m.capHeight - 1) / 2)
                       : s.justifyV == 0 ? -(m.capHeight - 1 + m.descent)
                                         : 0;
    return {m, along, across};
}

namespace {
// The screen pixel of the text's top left corner (for vertical text the
// corner where it starts), from which every glyph is placed.
void textOrigin(const RasterState& s, int32_t x, int32_t y, std::string_view text, int64_t& ox, int64_t& oy) {
    const TextBox box = textBox(s, text);
    const int64_t ax = int64_t{s.viewLeft} + x, ay = int64_t{s.viewTop} + y;
    ox = ax + (s.vertical ? box.across : box.along);
    oy = ay + (s.vertical ? -box.along : box.across);
}
}  // namespace

void rasterText(Framebuffer& frame, const RasterState& s, int32_t x, int32_t y,
                std::string_view text) {
    const HersheyFont& font = fontOf(s.font);
    const Rect rect = clipRect(s);
    // Every glyph is placed from the same origin; its pixels depend only on
    // the style and the pen position.
    int64_t ox = 0, oy = 0;
    textOrigin(s, x, y, text, ox, oy);
    int64_t pen = 0;   // font units along the text
    for (char ch : text) {
        const HersheyGlyph* g = glyphOf(font, ch);
        const GlyphPixels& p = glyphPixels(s, font, g, pen);
        const bool inside = ox + p.left >= rect.left && ox + p.right <= rect.right &&
                            oy + p.top >= rect.top && oy + p.bottom <= rect.bottom;
        if (inside)
            for (auto [dx, dy] : p.at) frame.pixels[oy + dy][ox + dx] = s.colour;
        else
            for (auto [dx, dy] : p.at) plot(frame, rect, ox + dx, oy + dy, s.colour);
        pen += g->right - g->left;
    }
}

void textStrokes(const RasterState& s, int32_t x, int32_t y, std::string_view text, StrokeSink sink,
                 void* context) {
    const HersheyFont& font = fontOf(s.font);
    int64_t ox = 0, oy = 0;
    textOrigin(s, x, y, text, ox, oy);
    int64_t pen = 0;
    for (char ch : text) {
        const HersheyGlyph* g = glyphOf(font, ch);
        glyphStrokes(s, font, g, pen, [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
            sink(context, ox + x0, oy + y0, ox + x1, oy + y1);
        });
        pen += g->right - g->left;
    }
}
