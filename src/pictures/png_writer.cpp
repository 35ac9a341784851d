#include "pictures/png_writer.h"
#include <png.h>
#include <cstdio>
#include <vector>
#include "pc/text_screen.h"

namespace {
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void flushNothing(png_structp) {}
}  // namespace

bool encodeFramebufferPng(const Framebuffer& frame, std::string& bytes) {
    return encodeScaledFramebufferPng(frame, FrameWidth, FrameHeight, bytes);
}

namespace {
// The rows come from `frame` through the column table; `row` holds one.
bool encodeRows(const Framebuffer& frame, int width, int height, const int* column, png_bytep row,
                std::string& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports failure by longjmp; nothing with a destructor is made here.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, appendBytes, flushNothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_color palette[16];
        for (int i = 0; i < 16; ++i) {
            palette[i].red = static_cast<png_byte>(PcPalette[i] >> 16);
            palette[i].green = static_cast<png_byte>(PcPalette[i] >> 8);
            palette[i].blue = static_cast<png_byte>(PcPalette[i]);
        }
        png_set_PLTE(png, info, palette, 16);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const uint8_t* source = frame.pixels[(2L * y + 1) * FrameHeight / (2L * height)];
            for (int x = 0; x < width; ++x) row[x] = source[column[x]];
            png_write_row(png, row);
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}
}  // namespace

bool encodeScaledFramebufferPng(const Framebuffer& frame, int width, int height, std::string& bytes) {
    bytes.clear();
    if (width < 1 || height < 1) return false;
    // Each picture pixel takes the colour of the screen pixel under its centre.
    std::vector<int> column(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) column[x] = static_cast<int>((2L * x + 1) * FrameWidth / (2L * width));
    std::vector<png_byte> row(static_cast<size_t>(width));
    return encodeRows(frame, width, height, column.data(), row.data(), bytes);
}

bool writeFramebufferPng(const Framebuffer& frame, const std::string& path) {
    std::string bytes;
    if (!encodeFramebufferPng(frame, bytes)) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
