// Complete frames against reference pictures. Set TQ_UPDATE_GOLDEN=1 to
// rewrite the pictures after a deliberate change, and look at them.
#include <gtest/gtest.h>
#include <png.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "graph/graph_frame.h"
#include "graph/graph_view.h"
#include "platform/graphics_device.h"
#include "platform/png_writer.h"
#include "platform/text_screen.h"

namespace {
std::string goldenPath(const std::string& name) {
    return std::string(TQ_SOURCE_DIR) + "/tests/graph/golden/" + name + ".png";
}

bool readRgb(const std::string& path, std::vector<png_byte>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    if (image.width != FrameWidth || image.height != FrameHeight) {
        png_image_free(&image);
        return false;
    }
    rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

// Draws one frame of the given data with the view adjusted by `tune`, and
// compares it with its picture pixel by pixel.
void expectGolden(const std::string& name, const std::vector<std::pair<long double, long double>>& pairs,
                  char key, const std::function<void(GraphView&)>& tune) {
    long double X[251] = {}, Y[251] = {};
    int16_t n = 0;
    for (auto [x, y] : pairs) ++n, X[n] = x, Y[n] = y;
    long double minX, maxAbsX, maxAbsY;
    measureData(X, Y, n, minX, maxAbsX, maxAbsY);
    GraphView v;
    enterGraphMode(2);
    initGraphView(2, minX, maxAbsX, maxAbsY, v);
    tune(v);
    drawGraphFrame(X, Y, n, key, 10, v);
    const Framebuffer& frame = deviceFramebuffer();
    if (std::getenv("TQ_UPDATE_GOLDEN")) {
        ASSERT_TRUE(writeFramebufferPng(frame, goldenPath(name)));
    }
    std::vector<png_byte> rgb;
    ASSERT_TRUE(readRgb(goldenPath(name), rgb)) << name;
    int differing = 0;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            uint32_t c = PcPalette[frame.pixels[y][x] & 15];
            const png_byte* p = &rgb[3 * (y * FrameWidth + x)];
            differing += p[0] != ((c >> 16) & 255) || p[1] != ((c >> 8) & 255) || p[2] != (c & 255);
        }
    EXPECT_EQ(differing, 0) << name;
}
}  // namespace

TEST(GraphGolden, LinearFitDefaultView) {
    expectGolden("linear", {{1, 5.2L}, {2, 7.9L}, {3, 11.1L}, {4, 13.8L}, {-2, -4.1L}, {-3, -7.2L}}, '1',
                 [](GraphView&) {});
}

TEST(GraphGolden, PoleWithZoomWindowThinLines) {
    expectGolden("pole", {{1, 0.5L}, {2, 1 / 3.0L}, {3, 0.25L}, {4, 0.2L}}, 'G', [](GraphView& v) {
        v.zoomWindow = true;
        v.thickLines = false;
        v.halveGridX = true;
    });
}

TEST(GraphGolden, PolynomialFullScaleWithMargin) {
    expectGolden("polynomial", {{-2, 3}, {-1, -1}, {0, 1}, {1, 2}, {2, -2}}, '6', [](GraphView& v) {
        v.fullScale = true;
        v.screenMargin = 20;
        v.showGrid = false;
    });
}
