#include "resources/textures.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/data_root.h"

uint32_t textureSlots[textureSlotCount];

namespace {

constexpr uint16_t bitmapSignature = 0x4D42;  // "BM" read little-endian

int headerAccepted(const BitmapImage& image) {
    const BitmapInfoHeader& info = image.info;
    return image.file.signature == bitmapSignature && (info.width & 31) == 0 &&
           (info.height & 31) == 0 && info.planes == 1 && info.bitsPerPixel == 24 &&
           info.compression == 0 && info.width > 0 && info.height > 0 &&
           info.width <= textureMaxSide && info.height <= textureMaxSide;
}

}  // namespace

int loadBitmap(const char* path, BitmapImage* image) {
    std::FILE* file = openDataFile(path);
    if (!file) return 0;

    unsigned char header[54];
    if (std::fread(header, sizeof header, 1, file) != 1) {
        std::fclose(file);
        return 0;
    }
    std::memcpy(&image->file, header, sizeof image->file);
    std::memcpy(&image->info, header + sizeof image->file, sizeof image->info);
    if (!headerAccepted(*image)) {
        std::fclose(file);
        return 0;
    }

    // Both sides are at most 8192, so the sizes fit comfortably in size_t.
    const size_t rowBytes = static_cast<size_t>(image->info.width) * 3;
    const size_t height = static_cast<size_t>(image->info.height);
    image->pixels = static_cast<unsigned char*>(std::malloc(rowBytes * height));
    if (!image->pixels) {
        std::fclose(file);
        return 0;
    }

    // The file stores the bottom row first; the buffer holds the top row first.
    for (size_t r = height; r-- > 0;) {
        if (std::fread(image->pixels + r * rowBytes, rowBytes, 1, file) != 1) {
            std::free(image->pixels);
            image->pixels = nullptr;
            std::fclose(file);
            return 0;
        }
    }
    std::fclose(file);
    return 1;
}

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
