#include "platform/graphics_device.h"
#include "platform/console.h"

// Placeholder until the rasteriser is built: calls only switch the display.
namespace {
Framebuffer TheFrame;
}
int registerDriver(int) { return 0; }
int registerFont(int) { return 0; }
int lastError() { return 0; }
std::string errorText(int) { return "No error"; }
void detectAdapter(int& driver, int& mode) { driver = 9; mode = 2; }
void initGraphics(int, int mode) { enterGraphMode(mode); }
void enterGraphMode(int) { setGraphicsVisible(true); }
void leaveGraphMode() { setGraphicsVisible(false); }
int getMaxX() { return FrameWidth - 1; }
int getMaxY() { return FrameHeight - 1; }
void clearDevice() {}
void setViewport(int16_t, int16_t, int16_t, int16_t, bool) {}
void setColor(int) {}
void setLineStyle(int, int, int) {}
void moveTo(int16_t, int16_t) {}
void lineTo(int16_t, int16_t) {}
void line(int16_t, int16_t, int16_t, int16_t) {}
void circle(int16_t, int16_t, int16_t) {}
void setTextStyle(int, int, int) {}
void setTextJustify(int, int) {}
void drawText(int16_t, int16_t, std::string_view) {}
Framebuffer& deviceFramebuffer() { return TheFrame; }
void startRecording() {}
std::vector<GraphicsCall> stopRecording() { return {}; }
