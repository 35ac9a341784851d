#include "platform/graphics_device.h"
#include "platform/console.h"
#include "platform/raster.h"
#include <initializer_list>

// Every public call is logged (when recording) and then forwarded to the
// rasteriser; the device itself keeps only the state the calls change.
namespace {
Framebuffer TheFrame;
RasterState State;
int16_t PosX = 0, PosY = 0;
int LastError = 0;
bool Recording = false;
std::vector<GraphicsCall> Log;
bool WithheldFont[3] = {};
bool WithheldDriver[Pc3270Driver + 1] = {};

// Costs nothing but a test while recording is off.
void note(const char* op, std::initializer_list<long> args = {}, std::string_view text = {}) {
    if (Recording) Log.push_back({op, std::vector<long>(args), std::string(text)});
}

int fail(int code) {
    LastError = code;
    return code;
}

void setDefaults() {
    State = RasterState{};
    PosX = PosY = 0;
}
}  // namespace

int registerDriver(int driver) {
    note("registerDriver", {driver});
    if (driver < Att400Driver || driver > Pc3270Driver || WithheldDriver[driver]) {
        return fail(DriverNotFoundError);
    }
    return 0;
}

int registerFont(int font) {
    note("registerFont", {font});
    if ((font != SmallFont && font != TriplexFont) || WithheldFont[font]) return fail(FontNotFoundError);
    return 0;
}

void withholdFont(int font, bool withheld) {
    if (font == SmallFont || font == TriplexFont) WithheldFont[font] = withheld;
}

void withholdDriver(int driver, bool withheld) {
    if (driver >= Att400Driver && driver <= Pc3270Driver) WithheldDriver[driver] = withheld;
}

int lastError() { return LastError; }

std::string errorText(int code) {
    switch (code) {
    case 0: return "No error";
    case DriverNotFoundError: return "Display driver not held in the program";
    case FontNotFoundError: return "Font not held in the program";
    case ViewportError: return "Viewport outside the screen";
    default: return "Graphics error " + std::to_string(code);
    }
}

void detectAdapter(int& driver, int& mode) {
    driver = EgaVgaDriver;
    mode = VgaHighMode;
    note("detectAdapter", {driver, mode});
}

void initGraphics(int driver, int mode) {
    note("initGraphics", {driver, mode});
    LastError = 0;
    bool was = Recording;
    Recording = false;   // one call in the log, not two
    enterGraphMode(mode);
    Recording = was;
}

void enterGraphMode(int mode) {
    note("enterGraphMode", {mode});
    setDefaults();
    rasterClear(TheFrame);
    TheFrame.dirty = true;
    setGraphicsVisible(true);
}

void leaveGraphMode() {
    note("leaveGraphMode");
    setGraphicsVisible(false);
}

int getMaxX() { return FrameWidth - 1; }
int getMaxY() { return FrameHeight - 1; }

void clearDevice() {
    note("clearDevice");
    rasterClear(TheFrame);
    TheFrame.dirty = true;
    PosX = PosY = 0;
}

void setViewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
    note("setViewport", {x1, y1, x2, y2, clip ? 1 : 0});
    if (x1 < 0 || x1 > x2 || x2 > getMaxX() || y1 < 0 || y1 > y2 || y2 > getMaxY()) {
        fail(ViewportError);
        return;
    }
    State.viewLeft = x1;
    State.viewTop = y1;
    State.viewRight = x2;
    State.viewBottom = y2;
    State.clip = clip;
    PosX = PosY = 0;
}

void setColor(int colour) {
    note("setColor", {colour});
    State.colour = static_cast<uint8_t>(colour & 15);
}

void setLineStyle(int style, int pattern, int thickness) {
    note("setLineStyle", {style, pattern, thickness});
    State.dashed = style == DashedLine;
    State.thickness = thickness >= 3 ? 3 : 1;
}

void moveTo(int16_t x, int16_t y) {
    note("moveTo", {x, y});
    PosX = x;
    PosY = y;
}

void lineTo(int16_t x, int16_t y) {
    note("lineTo", {x, y});
    rasterLine(TheFrame, State, PosX, PosY, x, y);
    TheFrame.dirty = true;
    PosX = x;
    PosY = y;
}

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    note("line", {x1, y1, x2, y2});
    rasterLine(TheFrame, State, x1, y1, x2, y2);
    TheFrame.dirty = true;
}

void circle(int16_t x, int16_t y, int16_t radius) {
    note("circle", {x, y, radius});
    rasterCircle(TheFrame, State, x, y, radius);
    TheFrame.dirty = true;
}

void setTextStyle(int font, int direction, int size) {
    note("setTextStyle", {font, direction, size});
    State.font = font == TriplexFont ? TriplexFont : SmallFont;
    State.vertical = direction == VerticalDirection;
    State.size = size < 1 ? 1 : size > 10 ? 10 : size;
}

void setTextJustify(int horizontal, int vertical) {
    note("setTextJustify", {horizontal, vertical});
    State.justifyH = horizontal >= 0 && horizontal <= 2 ? horizontal : 0;
    State.justifyV = vertical >= 0 && vertical <= 2 ? vertical : 2;
}

void drawText(int16_t x, int16_t y, std::string_view text) {
    note("drawText", {x, y}, text);
    rasterText(TheFrame, State, x, y, text);
    TheFrame.dirty = true;
}

Framebuffer& deviceFramebuffer() { return TheFrame; }

void startRecording() {
    Log.clear();
    Recording = true;
}

std::vector<GraphicsCall> stopRecording() {
    Recording = false;
    return std::move(Log);
}

void replayCalls(const std::vector<GraphicsCall>& calls) {
    auto a = [](const GraphicsCall& c, size_t i) { return i < c.args.size() ? c.args[i] : 0L; };
    auto s = [&](const GraphicsCall& c, size_t i) { return static_cast<int16_t>(a(c, i)); };
    for (const GraphicsCall& c : calls) {
        const std::string& op = c.op;
        if (op == "registerDriver") registerDriver(static_cast<int>(a(c, 0)));
        else if (op == "registerFont") registerFont(static_cast<int>(a(c, 0)));
        else if (op == "detectAdapter") { int d, m; detectAdapter(d, m); }
        else if (op == "initGraphics") initGraphics(static_cast<int>(a(c, 0)), static_cast<int>(a(c, 1)));
        else if (op == "enterGraphMode") enterGraphMode(static_cast<int>(a(c, 0)));
        else if (op == "leaveGraphMode") leaveGraphMode();
        else if (op == "clearDevice") clearDevice();
        else if (op == "setViewport") setViewport(s(c, 0), s(c, 1), s(c, 2), s(c, 3), a(c, 4) != 0);
        else if (op == "setColor") setColor(static_cast<int>(a(c, 0)));
        else if (op == "setLineStyle")
            setLineStyle(static_cast<int>(a(c, 0)), static_cast<int>(a(c, 1)), static_cast<int>(a(c, 2)));
        else if (op == "moveTo") moveTo(s(c, 0), s(c, 1));
        else if (op == "lineTo") lineTo(s(c, 0), s(c, 1));
        else if (op == "line") line(s(c, 0), s(c, 1), s(c, 2), s(c, 3));
        else if (op == "circle") circle(s(c, 0), s(c, 1), s(c, 2));
        else if (op == "setTextStyle")
            setTextStyle(static_cast<int>(a(c, 0)), static_cast<int>(a(c, 1)), static_cast<int>(a(c, 2)));
        else if (op == "setTextJustify") setTextJustify(static_cast<int>(a(c, 0)), static_cast<int>(a(c, 1)));
        else if (op == "drawText") drawText(s(c, 0), s(c, 1), c.text);
    }
}
