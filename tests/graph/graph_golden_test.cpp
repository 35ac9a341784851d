// Complete frames against reference pictures; golden.h says how to rewrite
// them after a deliberate change.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <png.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "golden.h"
#include "graph/graph_frame.h"
#include "graph/graph_view.h"
#include "pc/graphics_device.h"
#include "pictures/png_writer.h"
#include "pc/text_screen.h"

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
    drawGraphFrame({X, Y, n, key, 10}, v);
    const Framebuffer& frame = deviceFramebuffer();
    if (rewriteGoldens()) {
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

namespace {
uint64_t frameHash(const Framebuffer& f) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) h = (h ^ f.pixels[y][x]) * 1099511628211ull;
    return h;
}

struct DenseCase {
    const char* name;
    char key;
    void (*tune)(GraphView&);
    uint64_t hash;
};

// Grids made so dense that a line and a label fall at every pixel: the view
// a user reaches with E, F, zoom out and many presses of "," and "<".
const DenseCase DenseCases[] = {
    {"columns", '1', [](GraphView& v) {
         v.stepRefinement = 64;
         v.fullScale = true;
         v.zoom = 0.5L;
         v.gridExponentShiftX = -41;
     }, 5136521525413646910ull},
    {"columnsAndRows", '1', [](GraphView& v) {
         v.stepRefinement = 64;
         v.zoom = 0.5L;
         v.gridExponentShiftX = v.gridExponentShiftY = -41;
         v.halveGridY = true;
     }, 6744477206146789720ull},
    {"thinWithZoomWindowAndMargin", '1', [](GraphView& v) {
         v.thickLines = false;
         v.zoomWindow = true;
         v.screenMargin = 30;
         v.zoom = 0.25L;
         v.gridExponentShiftX = v.gridExponentShiftY = -12;
     }, 11206681696597423098ull},
};
}  // namespace

// Dense grids are a fingerprint each rather than a picture: what they guard
// is that every one of their many lines and labels lands where it did.
TEST(GraphGolden, DenseGridFramesKeepTheirFingerprints) {
    const long double X[] = {0, 1, 2, 3, 4}, Y[] = {0, 2.5L, 4.5L, 6.5L, 8.5L};
    for (const DenseCase& c : DenseCases) {
        long double minX, maxAbsX, maxAbsY;
        measureData(X, Y, 4, minX, maxAbsX, maxAbsY);
        GraphView v;
        enterGraphMode(2);
        initGraphView(2, minX, maxAbsX, maxAbsY, v);
        c.tune(v);
        drawGraphFrame({X, Y, 4, c.key, 10}, v);
        EXPECT_EQ(frameHash(deviceFramebuffer()), c.hash) << c.name;
    }
}

TEST(GraphGolden, TheRewriteSwitchFailsInCi) {
    static bool rewrite;   // static: the failure check runs its statement apart
    setenv("TQ_UPDATE_GOLDEN", "1", 1);
    setenv("CI", "1", 1);
    EXPECT_NONFATAL_FAILURE(rewrite = rewriteGoldens(), "never rewritten");
    EXPECT_FALSE(rewrite);
    unsetenv("CI");
    EXPECT_TRUE(rewriteGoldens());
    unsetenv("TQ_UPDATE_GOLDEN");
    EXPECT_FALSE(rewriteGoldens());
}
