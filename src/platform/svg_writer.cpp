#include "platform/svg_writer.h"

#include <cstdio>
#include <fstream>
#include "platform/raster.h"
#include "platform/text_screen.h"

namespace {

struct SvgState {
    RasterState raster;
    long x = 0, y = 0;              // current position, viewport relative
    std::string body;               // elements since the last clear
    std::string defs;               // clip paths of every viewport
    int viewports = 0;
    bool groupOpen = false;
    std::string path;               // the polyline being built by lineTo
    long pathX = 0, pathY = 0;      // where it ends
    std::string pathStyle;
};

std::string colourOf(int colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", PcPalette[colour & 15] & 0xFFFFFF);
    return text;
}

std::string strokeStyle(const RasterState& s) {
    std::string style = "fill=\"none\" stroke=\"" + colourOf(s.colour) + "\" stroke-width=\"" +
                        std::to_string(s.thickness) + "\"";
    if (s.dashed) style += " stroke-dasharray=\"10 6\"";
    return style;
}

// Pixel centres, so a line one pixel wide covers the pixels the device sets.
std::string point(long x, long y) { return std::to_string(x) + ".5 " + std::to_string(y) + ".5"; }

void flushPath(SvgState& st) {
    if (st.path.empty()) return;
    st.body += "<path d=\"" + st.path + "\" " + st.pathStyle + "/>\n";
    st.path.clear();
}

void openGroup(SvgState& st) {
    flushPath(st);
    if (st.groupOpen) st.body += "</g>\n";
    const RasterState& r = st.raster;
    const int id = ++st.viewports;
    st.defs += "<clipPath id=\"v" + std::to_string(id) + "\"><rect x=\"0\" y=\"0\" width=\"" +
               std::to_string(r.viewRight - r.viewLeft + 1) + "\" height=\"" +
               std::to_string(r.viewBottom - r.viewTop + 1) + "\"/></clipPath>\n";
    st.body += "<g transform=\"translate(" + std::to_string(r.viewLeft) + " " + std::to_string(r.viewTop) + ")\"";
    if (r.clip) st.body += " clip-path=\"url(#v" + std::to_string(id) + ")\"";
    st.body += ">\n";
    st.groupOpen = true;
}

void segment(SvgState& st, long x1, long y1, long x2, long y2) {
    const std::string style = strokeStyle(st.raster);
    if (st.path.empty() || style != st.pathStyle || x1 != st.pathX || y1 != st.pathY) {
        flushPath(st);
        st.pathStyle = style;
        st.path = "M" + point(x1, y1);
    }
    st.path += " L" + point(x2, y2);
    st.pathX = x2;
    st.pathY = y2;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) out += '?';
        else out += c;
    }
    return out;
}

void text(SvgState& st, long x, long y, const std::string& s) {
    flushPath(st);
    if (s.empty()) return;
    const RasterState& r = st.raster;
    const TextMetrics m = textMetrics(r, s);
    // Where the stroked text's top left lies, along and across the text direction.
    const long along = r.justifyH == 1 ? -(m.width / 2) : r.justifyH == 2 ? -m.width : 0;
    const long top = r.justifyV == 1 ? -((m.capHeight - 1) / 2) : r.justifyV == 0 ? -(m.capHeight - 1 + m.descent) : 0;
    const double fontSize = m.capHeight / 0.72;
    char head[256];
    std::snprintf(head, sizeof head,
                  "<text transform=\"translate(%ld %ld)%s\" x=\"%ld\" y=\"%ld\" font-family=\"%s\" "
                  "font-size=\"%.1f\" textLength=\"%d\" lengthAdjust=\"spacingAndGlyphs\" fill=\"%s\">",
                  x, y, r.vertical ? " rotate(-90)" : "", along, top + m.capHeight, r.font == TriplexFont ? "serif" : "sans-serif",
                  fontSize, m.width > 0 ? m.width : 1, colourOf(r.colour).c_str());
    st.body += head + escaped(s) + "</text>\n";
}

long arg(const GraphicsCall& c, size_t i) { return i < c.args.size() ? c.args[i] : 0; }

void apply(SvgState& st, const GraphicsCall& c, int width, int height) {
    RasterState& r = st.raster;
    const std::string& op = c.op;
    if (op == "initGraphics" || op == "enterGraphMode") {
        r = RasterState{};
        r.viewRight = width - 1;
        r.viewBottom = height - 1;
        st.x = st.y = 0;
        st.body.clear();
        st.groupOpen = false;
        st.path.clear();
        openGroup(st);
    } else if (op == "clearDevice") {
        st.body.clear();
        st.path.clear();
        st.groupOpen = false;
        st.x = st.y = 0;
        openGroup(st);
    } else if (op == "setViewport") {
        long x1 = arg(c, 0), y1 = arg(c, 1), x2 = arg(c, 2), y2 = arg(c, 3);
        if (x1 < 0 || x1 > x2 || x2 >= width || y1 < 0 || y1 > y2 || y2 >= height) return;   // kept, as the device does
        r.viewLeft = static_cast<int>(x1);
        r.viewTop = static_cast<int>(y1);
        r.viewRight = static_cast<int>(x2);
        r.viewBottom = static_cast<int>(y2);
        r.clip = arg(c, 4) != 0;
        st.x = st.y = 0;
        openGroup(st);
    } else if (op == "setColor") {
        r.colour = static_cast<uint8_t>(arg(c, 0) & 15);
    } else if (op == "setLineStyle") {
        r.dashed = arg(c, 0) == DashedLine;
        r.thickness = arg(c, 2) >= 3 ? 3 : 1;
    } else if (op == "moveTo") {
        st.x = arg(c, 0);
        st.y = arg(c, 1);
    } else if (op == "lineTo") {
        segment(st, st.x, st.y, arg(c, 0), arg(c, 1));
        st.x = arg(c, 0);
        st.y = arg(c, 1);
    } else if (op == "line") {
        segment(st, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3));
    } else if (op == "circle") {
        flushPath(st);
        st.body += "<circle cx=\"" + std::to_string(arg(c, 0)) + ".5\" cy=\"" + std::to_string(arg(c, 1)) +
                   ".5\" r=\"" + std::to_string(arg(c, 2)) + "\" fill=\"none\" stroke=\"" + colourOf(r.colour) +
                   "\" stroke-width=\"" + std::to_string(r.thickness) + "\"/>\n";
    } else if (op == "setTextStyle") {
        r.font = arg(c, 0) == TriplexFont ? TriplexFont : SmallFont;
        r.vertical = arg(c, 1) == VerticalDirection;
        long size = arg(c, 2);
        r.size = static_cast<int>(size < 1 ? 1 : size > 10 ? 10 : size);
    } else if (op == "setTextJustify") {
        long h = arg(c, 0), v = arg(c, 1);
        r.justifyH = h >= 0 && h <= 2 ? static_cast<int>(h) : 0;
        r.justifyV = v >= 0 && v <= 2 ? static_cast<int>(v) : 2;
    } else if (op == "drawText") {
        text(st, arg(c, 0), arg(c, 1), c.text);
    }
}

}  // namespace

std::string svgFromCalls(const std::vector<GraphicsCall>& calls, int width, int height) {
    SvgState st;
    st.raster.viewRight = width - 1;
    st.raster.viewBottom = height - 1;
    openGroup(st);
    for (const GraphicsCall& c : calls) apply(st, c, width, height);
    flushPath(st);
    if (st.groupOpen) st.body += "</g>\n";
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\" stroke-linecap=\"square\">\n<defs>\n" + st.defs +
           "</defs>\n<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + colourOf(0) + "\"/>\n" + st.body +
           "</svg>\n";
}

bool writeSvgFile(const std::vector<GraphicsCall>& calls, int width, int height, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << svgFromCalls(calls, width, height);
    out.close();
    return static_cast<bool>(out);
}
