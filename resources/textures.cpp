#include "resources/textures.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/data_root.h"

uint32_t textureSlots[textureSlotCount];

namespace {

constexpr uint16_t bitmapSignature = 0x4D42;  // "BM" read little-endian

// Why the last load failed; empty after a success.
char refusal[160];

// Records why the file is refused and fails.
[[gnu::format(printf, 1, 2)]] int refused(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(refusal, sizeof refusal, format, arguments);
    va_end(arguments);
    return 0;
}

int sideAccepted(int32_t side) { return side > 0 && side <= textureMaxSide && (side & 31) == 0; }

int headerAccepted(const BitmapImage& image) {
    const BitmapInfoHeader& info = image.info;
    if (image.file.signature != bitmapSignature) {
        return refused("not a bitmap (it does not start with \"BM\")");
    }
    const uint32_t headerSize = info.headerSize;
    if (headerSize != 40 && headerSize != 108 && headerSize != 124) {
        return refused("info header of %u bytes, expected 40, 108 or 124", unsigned{headerSize});
    }
    if (!sideAccepted(info.width)) {
        return refused("width %d, expected a multiple of 32 from 32 to %d", int{info.width},
                       textureMaxSide);
    }
    if (!sideAccepted(info.height)) {
        return refused("height %d, expected a multiple of 32 from 32 to %d", int{info.height},
                       textureMaxSide);
    }
    if (info.planes != 1) return refused("%d planes, expected 1", int{info.planes});
    if (info.bitsPerPixel != 24) {
        return refused("%d bits per pixel, expected 24", int{info.bitsPerPixel});
    }
    if (info.compression != 0) {
        return refused("compression method %u, expected 0 (uncompressed)",
                       unsigned{info.compression});
    }
    return 1;
}

// Whether pixelBytes from the header's offset lie between the end of the headers and the end
// of the file. Editors put the rows after longer info headers, sometimes after a colour table.
int pixelsInFile(std::FILE* file, const BitmapImage& image, unsigned long long pixelBytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) return refused("%s", std::strerror(errno));
    const long end = std::ftell(file);
    if (end < 0) return refused("%s", std::strerror(errno));

    const unsigned long long fileBytes = static_cast<unsigned long long>(end);
    const unsigned long long headersEnd = sizeof image.file + image.info.headerSize;
    const unsigned long long offset = image.file.pixelOffset;
    if (offset < headersEnd) {
        return refused("pixel data offset %llu lies inside the headers, which end at byte %llu",
                       offset, headersEnd);
    }
    if (offset > fileBytes) {
        return refused("pixel data offset %llu lies past the end of the file at byte %llu",
                       offset, fileBytes);
    }
    if (pixelBytes > fileBytes - offset) {
        return refused("%llu bytes of pixel rows from offset %llu run past the end of the file "
                       "at byte %llu",
                       pixelBytes, offset, fileBytes);
    }
    return 1;
}

// Reads the picture from the open file; a failure leaves nothing allocated.
int readPicture(std::FILE* file, BitmapImage* image) {
    unsigned char header[54];
    if (std::fread(header, sizeof header, 1, file) != 1) {
        return refused("shorter than the 54 bytes of a bitmap's headers");
    }
    std::memcpy(&image->file, header, sizeof image->file);
    std::memcpy(&image->info, header + sizeof image->file, sizeof image->info);
    if (!headerAccepted(*image)) return 0;

    // Both sides are at most 8192, so the sizes fit comfortably in size_t.
    const size_t rowBytes = static_cast<size_t>(image->info.width) * 3;
    const size_t height = static_cast<size_t>(image->info.height);
    if (!pixelsInFile(file, *image, rowBytes * height)) return 0;
    if (std::fseek(file, static_cast<long>(image->file.pixelOffset), SEEK_SET) != 0) {
        return refused("%s", std::strerror(errno));
    }
    image->pixels = static_cast<unsigned char*>(std::malloc(rowBytes * height));
    // At most 8192 x 8192 x 3 bytes: an unsigned long holds it on every target (Windows' is 32-bit).
    if (!image->pixels)
        return refused("no memory for %lu bytes of pixels",
                       static_cast<unsigned long>(rowBytes * height));

    // The file stores the bottom row first; the buffer holds the top row first.
    for (size_t r = height; r-- > 0;) {
        if (std::fread(image->pixels + r * rowBytes, rowBytes, 1, file) != 1) {
            std::free(image->pixels);
            image->pixels = nullptr;
            return refused("the pixel rows cannot be read");
        }
    }
    return 1;
}

}  // namespace

int loadBitmap(const char* path, BitmapImage* image) {
    refusal[0] = '\0';
    std::FILE* file = openDataFile(path);
    if (!file) return refused("%s", std::strerror(errno));
    const int loaded = readPicture(file, image);
    std::fclose(file);
    return loaded;
}

const char* bitmapLoadError() { return refusal; }

int loadTexture(const char* path, int slot) {
    BitmapImage image;
    if (!loadBitmap(path, &image)) return 0;

    glGenTextures(1, &textureSlots[slot]);
    glBindTexture(GL_TEXTURE_2D, textureSlots[slot]);
    // Blue-green-red as stored: no channel is swapped anywhere.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.info.width, image.info.height, GL_BGR_EXT,
                      GL_UNSIGNED_BYTE, image.pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    std::free(image.pixels);
    return 1;
}

void createAlphaTexture(int slot, int width, int height, const unsigned char* pixels) {
    glGenTextures(1, &textureSlots[slot]);
    glBindTexture(GL_TEXTURE_2D, textureSlots[slot]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

uint32_t textureName(int slot) { return textureSlots[slot]; }

void deleteTexture(int slot) {
    const GLuint name = textureName(slot);
    glDeleteTextures(1, &name);
}
