// loadBitmap against arbitrary files. On success the buffer must hold exactly the file's pixel
// rows, last stored row first.
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "resources/textures.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    BitmapImage image;
    if (!loadBitmap(writeFuzzInput(data, size), &image)) return 0;

    const BitmapInfoHeader& info = image.info;
    fuzzCheck(info.width > 0 && info.height > 0 && info.width % 32 == 0 &&
              info.height % 32 == 0 && info.width <= textureMaxSide &&
              info.height <= textureMaxSide);
    const size_t rowBytes = static_cast<size_t>(info.width) * 3;
    const size_t rows = static_cast<size_t>(info.height);
    fuzzCheck(size >= 54 + rowBytes * rows);
    for (size_t r = 0; r < rows; ++r) {
        fuzzCheck(std::memcmp(image.pixels + r * rowBytes, data + 54 + (rows - 1 - r) * rowBytes,
                              rowBytes) == 0);
    }
    std::free(image.pixels);
    return 0;
}
