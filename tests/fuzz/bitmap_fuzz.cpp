// loadBitmap against arbitrary files. On success the buffer must hold exactly the file's pixel
// rows, read from the offset its header gives, last stored row first; every failure says why.
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "resources/textures.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    BitmapImage image;
    if (!loadBitmap(writeFuzzInput(data, size), &image)) {
        fuzzCheck(bitmapLoadError()[0] != '\0');
        return 0;
    }
    fuzzCheck(bitmapLoadError()[0] == '\0');
    fuzzCheck(std::memcmp(&image.file, data, 14) == 0);
    fuzzCheck(std::memcmp(&image.info, data + 14, 40) == 0);

    const BitmapInfoHeader& info = image.info;
    fuzzCheck(info.width > 0 && info.height > 0 && info.width % 32 == 0 &&
              info.height % 32 == 0 && info.width <= textureMaxSide &&
              info.height <= textureMaxSide);
    fuzzCheck(info.headerSize == 40 || info.headerSize == 108 || info.headerSize == 124);
    const size_t offset = image.file.pixelOffset;
    const size_t rowBytes = static_cast<size_t>(info.width) * 3;
    const size_t rows = static_cast<size_t>(info.height);
    fuzzCheck(offset >= 14 + info.headerSize && offset <= size);
    fuzzCheck(size - offset >= rowBytes * rows);
    for (size_t r = 0; r < rows; ++r) {
        fuzzCheck(std::memcmp(image.pixels + r * rowBytes,
                              data + offset + (rows - 1 - r) * rowBytes, rowBytes) == 0);
    }
    std::free(image.pixels);
    return 0;
}
