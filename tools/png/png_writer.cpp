/*
 * Writes an RGBA picture as an RGB PNG through libpng, copying each row's first three bytes per
 * pixel into a reused buffer before handing it over. A libpng error jumps back to the setjmp test
 * and skips the writing, so ok stays 0; cleanup then runs on both paths.
 */
#include "tools/png/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

int writePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Three bytes per pixel, since the image header below declares RGB without alpha.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    volatile int ok = 0;  // read after a long jump
    // libpng reports an error by jumping back into this test with a non-zero value.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const unsigned char* in = rgba + static_cast<size_t>(y) * width * 4;
            for (int x = 0; x < width; ++x) {
                row[x * 3 + 0] = in[x * 4 + 0];
                row[x * 3 + 1] = in[x * 4 + 1];
                row[x * 3 + 2] = in[x * 4 + 2];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = 1;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) ok = 0;
    // A failed or partly written file is deleted, so failure leaves no file at path.
    if (!ok) std::remove(path.c_str());
    return ok;
}
