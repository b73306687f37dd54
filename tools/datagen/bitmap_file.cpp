/*
 * Writes a Picture as an uncompressed 24-bit BMP: a 14-byte file header and a 40-byte info header
 * (54 bytes in all), then the pixel rows from the bottom up in blue, green, red order, built in
 * memory and written in one go by writeFileBytes.
 */
#include <cstdio>

#include "tools/datagen/file_bytes.h"
#include "tools/datagen/picture.h"

int writeBitmapFile(const std::string& path, const Picture& picture) {
    // A width that is a multiple of 32 makes each row's width * 3 bytes a multiple of 4, so the
    // rows need no BMP padding and imageBytes is the exact pixel size.
    if (picture.width <= 0 || picture.height <= 0 || picture.width % 32 || picture.height % 32) {
        std::fprintf(stderr, "%s: sides %d x %d are not positive multiples of 32\n", path.c_str(),
                     picture.width, picture.height);
        return 0;
    }
    const uint32_t imageBytes = static_cast<uint32_t>(picture.width) * picture.height * 3;
    Bytes out;
    out.reserve(54 + imageBytes);
    putLe(out, 0x4D42, 2);  // "BM"
    // The whole file's size: 64 x 32 gives 6144 + 54 = 6198.
    putLe(out, 54 + imageBytes, 4);
    putLe(out, 0, 4);
    // The pixels start straight after the two headers; the next field is the info header's own
    // size.
    putLe(out, 54, 4);
    putLe(out, 40, 4);
    putLe(out, static_cast<uint32_t>(picture.width), 4);
    putLe(out, static_cast<uint32_t>(picture.height), 4);
    putLe(out, 1, 2);   // planes
    putLe(out, 24, 2);  // bits per pixel
    putLe(out, 0, 4);   // no compression
    putLe(out, imageBytes, 4);
    putLe(out, 2835, 4);  // 72 dots per inch, both ways
    putLe(out, 2835, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    // A positive height means bottom-up rows, so the picture's last row goes first.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Colour& c = picture.at(x, y);
            out.push_back(toByte(c.b));
            out.push_back(toByte(c.g));
            out.push_back(toByte(c.r));
        }
    }
    return writeFileBytes(path, out);
}
