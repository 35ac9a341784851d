// The terminal encoders: sixel decoded back by ImageMagick and compared pixel
// for pixel, kitty's PNG unpacked.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "display/terminal/image_encoding.h"
#include "pc/graphics_device.h"
#include "pc/text_screen.h"

namespace {
// A graph-like frame that uses every colour: axes, a thick curve, dashed
// lines, circles and labels.
Framebuffer graphFrame() {
    enterGraphMode(VgaHighMode);
    setColor(6);
    for (int x = 0; x < 640; x += 64) line(static_cast<int16_t>(x), 0, static_cast<int16_t>(x), 479);
    for (int y = 0; y < 480; y += 48) line(0, static_cast<int16_t>(y), 639, static_cast<int16_t>(y));
    setColor(15);
    line(320, 0, 320, 479);
    line(0, 240, 639, 240);
    setLineStyle(SolidLine, 0, 3);
    for (int c = 1; c < 16; ++c) {
        setColor(c);
        moveTo(0, static_cast<int16_t>(20 * c));
        for (int x = 0; x < 640; x += 8) lineTo(static_cast<int16_t>(x), static_cast<int16_t>(20 * c + (x * x / 700) % 60));
    }
    setLineStyle(SolidLine, 0, 1);
    setColor(12);   // bands that are mostly not black
    for (int16_t y = 328; y < 343; ++y) line(0, y, 639, y);
    setLineStyle(DashedLine, 0, 1);
    setColor(14);
    line(160, 120, 480, 360);
    setColor(15);
    for (int i = 0; i < 20; ++i) circle(static_cast<int16_t>(30 + 30 * i), 400, 5);
    setTextStyle(SmallFont, HorizontalDirection, 4);
    drawText(10, 460, "Y = A + B * X   r = 0.99871");
    setTextStyle(TriplexFont, VerticalDirection, 4);
    drawText(600, 300, "Label");
    Framebuffer f = deviceFramebuffer();
    leaveGraphMode();
    return f;
}

bool haveConvert() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/tq-encoding-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// Decodes a sixel stream with ImageMagick into RGB pixels.
bool decodeSixel(const std::string& sixel, int& width, int& height, std::vector<uint8_t>& rgb) {
    TempDir dir;
    const std::string six = dir.path + "/out.six", png = dir.path + "/out.png";
    std::ofstream(six, std::ios::binary) << sixel;
    if (std::system(("convert '" + six + "' '" + png + "' 2>/dev/null").c_str()) != 0) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

// The palette entry nearest to a decoded colour, or -1 when none is close.
int paletteIndex(const uint8_t* p) {
    for (int c = 0; c < 16; ++c) {
        const int dr = p[0] - static_cast<int>((PcPalette[c] >> 16) & 255);
        const int dg = p[1] - static_cast<int>((PcPalette[c] >> 8) & 255);
        const int db = p[2] - static_cast<int>(PcPalette[c] & 255);
        if (std::abs(dr) <= 4 && std::abs(dg) <= 4 && std::abs(db) <= 4) return c;
    }
    return -1;
}

TEST(GraphicsEncoding, SixelDecodesToTheFramePixelForPixelAtEverySize) {
    if (!haveConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed: sixel not decoded";
    const Framebuffer frame = graphFrame();
    struct Size {
        int width, height;
    };
    for (const Size& s : {Size{640, 480}, Size{1280, 960}, Size{800, 500}, Size{500, 371}}) {
        SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height);
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(decodeSixel(encodeSixel(frame, s.width, s.height), w, h, rgb));
        ASSERT_EQ(w, s.width);
        ASSERT_EQ(h, s.height);
        const std::vector<uint8_t> expected = scaleFrame(frame, s.width, s.height);
        int wrong = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            if (paletteIndex(&rgb[3 * i]) != expected[i] && ++wrong < 5)
                ADD_FAILURE() << "pixel " << i % s.width << "," << i / s.width;
        EXPECT_EQ(wrong, 0);
    }
}

// Noise has no runs: the worst case for the encoder's output space.
TEST(GraphicsEncoding, SixelOfNoiseDecodesExactly) {
    if (!haveConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed: sixel not decoded";
    Framebuffer frame;
    uint32_t seed = 12345;
    for (auto& row : frame.pixels)
        for (auto& p : row) {
            seed = seed * 1103515245u + 12345u;
            p = static_cast<uint8_t>((seed >> 16) & 15);
        }
    const std::string sixel = encodeSixel(frame, 1280, 960);
    EXPECT_GT(sixel.size(), 1u << 20);   // beyond the space first set aside
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(decodeSixel(sixel, w, h, rgb));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 960);
    const std::vector<uint8_t> expected = scaleFrame(frame, 1280, 960);
    size_t wrong = 0;
    for (size_t i = 0; i < expected.size(); ++i) wrong += paletteIndex(&rgb[3 * i]) != expected[i];
    EXPECT_EQ(wrong, 0u);
}

// An enlarged frame is encoded from the frame itself, with run lengths
// multiplied and rows repeated: byte for byte what encoding the enlarged
// pixels gives, at whole and fractional scales, for runs and for noise.
TEST(GraphicsEncoding, SixelOfAnEnlargedFrameEqualsSixelOfTheEnlargedPixels) {
    Framebuffer noise;
    uint32_t seed = 99;
    for (auto& row : noise.pixels)
        for (auto& p : row) {
            seed = seed * 1103515245u + 12345u;
            p = static_cast<uint8_t>((seed >> 16) % 3 ? 0 : (seed >> 20) & 15);
        }
    const Framebuffer frames[] = {graphFrame(), noise};
    struct Size {
        int width, height;
    };
    for (const Framebuffer& frame : frames)
        for (const Size& s : {Size{640, 480}, Size{641, 481}, Size{800, 600}, Size{1280, 960}, Size{1365, 1023},
                              Size{1920, 1440}, Size{1920, 483}, Size{3840, 2880}}) {
            SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height);
            const std::vector<uint8_t> pixels = scaleFrame(frame, s.width, s.height);
            EXPECT_TRUE(encodeSixel(frame, s.width, s.height) == encodeSixelPixels(pixels.data(), s.width, s.height));
        }
}

// A band of rows sent alone is the sixel of those rows of the whole image:
// shrunk, as large, enlarged, a band that ends inside a sixel band and one
// that ends at the image's bottom.
TEST(GraphicsEncoding, SixelOfSomeRowsIsTheSixelOfThoseRowsOfTheImage) {
    const Framebuffer frame = graphFrame();
    struct Case {
        int width, height, first, count;
    };
    for (const Case& c : {Case{512, 384, 16, 16}, Case{512, 384, 368, 16}, Case{640, 480, 100, 20},
                          Case{1000, 750, 40, 20}, Case{1000, 750, 740, 10}, Case{1920, 1440, 1, 7}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " from " << c.first);
        const std::vector<uint8_t> pixels = scaleFrame(frame, c.width, c.height);
        EXPECT_TRUE(encodeSixelRows(frame, c.width, c.height, c.first, c.count) ==
                    encodeSixelPixels(pixels.data() + static_cast<size_t>(c.first * c.width), c.width, c.count));
    }
}

// A changed frame row marks every image row drawn from it, and no other:
// the one it shrinks into, the two it is enlarged to.
TEST(GraphicsEncoding, ChangedFrameRowsMarkTheImageRowsDrawnFromThem) {
    bool frameRows[FrameHeight] = {};
    frameRows[100] = frameRows[479] = true;
    struct Case {
        int height;
        std::vector<int> marked;
    };
    for (const Case& c : {Case{480, {100, 479}}, Case{384, {80, 383}}, Case{960, {200, 201, 958, 959}}}) {
        std::vector<bool> changed;
        changedImageRows(frameRows, c.height, changed);
        ASSERT_EQ(changed.size(), static_cast<size_t>(c.height));
        std::vector<int> marked;
        for (int y = 0; y < c.height; ++y)
            if (changed[static_cast<size_t>(y)]) marked.push_back(y);
        EXPECT_EQ(marked, c.marked) << c.height;
    }
}

TEST(GraphicsEncoding, ScalingRepeatsPixelsWhenEnlargingAndKeepsThinLinesWhenShrinking) {
    Framebuffer f;
    for (int x = 0; x < 640; ++x) f.pixels[101][x] = 12;   // one-pixel line
    for (int y = 0; y < 480; ++y) f.pixels[y][333] = 9;
    const std::vector<uint8_t> same = scaleFrame(f, 640, 480);
    EXPECT_EQ(std::vector<uint8_t>(&f.pixels[0][0], &f.pixels[0][0] + 640 * 480), same);
    const std::vector<uint8_t> big = scaleFrame(f, 1280, 960);
    EXPECT_EQ(big[202 * 1280 + 5], 12);
    EXPECT_EQ(big[203 * 1280 + 5], 12);
    EXPECT_EQ(big[204 * 1280 + 5], 0);
    for (auto [w, h] : {std::pair{320, 240}, {213, 160}, {100, 75}}) {
        const std::vector<uint8_t> small = scaleFrame(f, w, h);
        int rowsWithLine = 0, colsWithLine = 0;
        for (int y = 0; y < h; ++y) rowsWithLine += small[static_cast<size_t>(y * w + 1)] == 12;
        for (int x = 0; x < w; ++x) colsWithLine += small[static_cast<size_t>(w + x)] == 9;
        EXPECT_EQ(rowsWithLine, 1) << w;
        EXPECT_EQ(colsWithLine, 1) << w;
    }
}

// The shrinking rule stated plainly: output pixel (x, y) covers the frame
// pixels from i * 640 / w to (i + 1) * 640 / w - 1 along each axis (at least
// the one at the middle), and shows the one at the middle, or where that is
// background the first drawn one in reading order. The encoder reuses the
// row above where the frame rows agree; it must give the same pixels on
// frames whose rows repeat (graphs), vary (noise) and both.
TEST(GraphicsEncoding, ShrinkingGivesThePlainRulesPixels) {
    auto plain = [](const Framebuffer& f, int w, int h) {
        auto span = [](int i, int source, int target, int& first, int& last) {
            const int mid = (2 * i + 1) * source / (2 * target);
            first = std::min(i * source / target, mid);
            last = std::max(std::max((i + 1) * source / target - 1, i * source / target), mid);
            return mid;
        };
        std::vector<uint8_t> out;
        for (int y = 0; y < h; ++y) {
            int y0, y1;
            const int my = span(y, FrameHeight, h, y0, y1);
            for (int x = 0; x < w; ++x) {
                int x0, x1;
                const int mx = span(x, FrameWidth, w, x0, x1);
                uint8_t v = f.pixels[my][mx];
                for (int sy = y0; v == 0 && sy <= y1; ++sy)
                    for (int sx = x0; v == 0 && sx <= x1; ++sx) v = f.pixels[sy][sx];
                out.push_back(v);
            }
        }
        return out;
    };
    Framebuffer noise, striped = graphFrame();
    uint32_t seed = 7;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.pixels[y][x] = static_cast<uint8_t>((seed >> 16) % 4 ? 0 : (seed >> 20) & 15);
            if (y % 7 == 3 && (seed >> 24) % 5 == 0) striped.pixels[y][x] = static_cast<uint8_t>(x % 16);
        }
    const Framebuffer frames[] = {graphFrame(), noise, striped};
    for (const Framebuffer& frame : frames)
        for (auto [w, h] : {std::pair{512, 384}, {480, 360}, {500, 371}, {639, 479}, {640, 300}, {320, 240}, {213, 160}}) {
            SCOPED_TRACE(::testing::Message() << w << "x" << h);
            EXPECT_TRUE(scaleFrame(frame, w, h) == plain(frame, w, h));
        }
}

std::string decodeBase64(const std::string& in) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0) continue;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 255);
        }
    }
    return out;
}

// Kitty gets the frame as a PNG under the asked id, for the terminal to scale
// into the asked cells; the PNG holds every pixel in its exact PC colour.
// Encoding again (the buffers kept between frames) gives the same bytes.
TEST(GraphicsEncoding, KittyChunksCarryTheFrameAsAPngUnderItsId) {
    const Framebuffer frame = graphFrame();
    Framebuffer blank;
    const std::string out = encodeKitty(frame, 7, 80, 24);
    EXPECT_NE(encodeKitty(blank, 7, 80, 24), out);
    EXPECT_EQ(encodeKitty(frame, 7, 80, 24), out);
    std::string payload;
    size_t at = 0;
    int chunks = 0;
    bool last = false;
    while (at < out.size()) {
        ASSERT_FALSE(last) << "data after the final chunk";
        ASSERT_EQ(out.compare(at, 3, "\x1b_G"), 0);
        const size_t semi = out.find(';', at), end = out.find("\x1b\\", at);
        ASSERT_NE(semi, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        const std::string keys = out.substr(at + 3, semi - at - 3);
        if (chunks == 0) {
            for (const char* k : {"a=T", "f=100", "i=7", "c=80", "r=24", "q=2", "C=1"})
                EXPECT_NE(("," + keys + ",").find(std::string(",") + k + ","), std::string::npos) << k;
        }
        last = keys.find("m=0") != std::string::npos;
        EXPECT_TRUE(last || keys.find("m=1") != std::string::npos);
        EXPECT_LE(end - semi - 1, 4096u);
        payload += out.substr(semi + 1, end - semi - 1);
        at = end + 2;
        ++chunks;
    }
    EXPECT_TRUE(last);
    EXPECT_GT(chunks, 0);
    const std::string png = decodeBase64(payload);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 480u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* p = &rgb[static_cast<size_t>(3 * (y * 640 + x))];
            const uint32_t colour = PcPalette[frame.pixels[y][x]];
            ASSERT_EQ((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2], colour) << x << "," << y;
        }
}
}  // namespace
