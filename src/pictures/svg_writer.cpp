#include "pictures/svg_writer.h"

#include <cstdio>
#include "pc/raster.h"
#include "pc/text_screen.h"

namespace {

struct SvgState {
    DeviceState device;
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
    const RasterState& r = st.device.raster;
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
    const std::string style = strokeStyle(st.device.raster);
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
    const RasterState& r = st.device.raster;
    const TextBox box = textBox(r, s);
    const TextMetrics& m = box.metrics;
    const double fontSize = m.capHeight / 0.72;
    char head[256];
    std::snprintf(head, sizeof head,
                  "<text transform=\"translate(%ld %ld)%s\" x=\"%d\" y=\"%d\" font-family=\"%s\" "
                  "font-size=\"%.1f\" textLength=\"%d\" lengthAdjust=\"spacingAndGlyphs\" fill=\"%s\">",
                  x, y, r.vertical ? " rotate(-90)" : "", box.along, box.across + m.capHeight,
                  r.font == TriplexFont ? "serif" : "sans-serif", fontSize, m.width > 0 ? m.width : 1,
                  colourOf(r.colour).c_str());
    st.body += head + escaped(s) + "</text>\n";
}

void restart(SvgState& st) {
    st.body.clear();
    st.path.clear();
    st.groupOpen = false;
    openGroup(st);
}

void apply(SvgState& st, const GraphicsCall& c) {
    const Mark m = applyCall(st.device, c);
    const RasterState& r = st.device.raster;
    switch (m.kind) {
    case MarkKind::Reset:
    case MarkKind::Clear: restart(st); break;
    case MarkKind::Viewport: openGroup(st); break;
    case MarkKind::Segment: segment(st, m.x1, m.y1, m.x2, m.y2); break;
    case MarkKind::Circle:
        flushPath(st);
        st.body += "<circle cx=\"" + std::to_string(m.x1) + ".5\" cy=\"" + std::to_string(m.y1) +
                   ".5\" r=\"" + std::to_string(m.x2) + "\" fill=\"none\" stroke=\"" + colourOf(r.colour) +
                   "\" stroke-width=\"" + std::to_string(r.thickness) + "\"/>\n";
        break;
    case MarkKind::Text: text(st, m.x1, m.y1, c.text); break;
    case MarkKind::None: break;
    }
}

}  // namespace

std::string svgFromCalls(const std::vector<GraphicsCall>& calls, int width, int height, int shownWidth,
                         int shownHeight) {
    SvgState st;
    st.device = defaultDeviceState(width - 1, height - 1);
    openGroup(st);
    for (const GraphicsCall& c : calls) apply(st, c);
    flushPath(st);
    if (st.groupOpen) st.body += "</g>\n";
    const std::string w = std::to_string(width), h = std::to_string(height);
    const std::string shownW = shownWidth > 0 ? std::to_string(shownWidth) : w;
    const std::string shownH = shownHeight > 0 ? std::to_string(shownHeight) : h;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + shownW + "\" height=\"" + shownH +
           "\" viewBox=\"0 0 " + w + " " + h + "\" stroke-linecap=\"square\">\n<defs>\n" + st.defs +
           "</defs>\n<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + colourOf(0) + "\"/>\n" + st.body +
           "</svg>\n";
}
