#pragma once
// Texture slots: small integers that name the show's textures, and the reader for its one
// picture format, uncompressed 24-bit bitmaps whose sides are multiples of 32.
#include <cstdint>

constexpr int textureSlotCount = 64;

// The texture name the last load of each slot generated. Deleting a texture leaves the stale
// name in place until the slot is loaded again.
extern uint32_t textureSlots[textureSlotCount];

// The file header and the first 40 bytes of the info header, little-endian, as stored. Info
// headers of 108 and 124 bytes (what image editors write) extend the 40-byte one with colour
// space fields the show has no use for, so these 54 bytes mean the same in all three.
#pragma pack(push, 1)
struct BitmapFileHeader {
    uint16_t signature;  // "BM"
    uint32_t fileSize;
    uint16_t reserved1;
    uint16_t reserved2;
    uint32_t pixelOffset;  // where the pixel rows start, counted from the file's first byte
};
struct BitmapInfoHeader {
    uint32_t headerSize;  // 40, 108 or 124
    int32_t width;   // pixels, a multiple of 32
    int32_t height;  // pixels, a multiple of 32; rows are stored bottom row first
    uint16_t planes;
    uint16_t bitsPerPixel;
    uint32_t compression;
    uint32_t imageSize;
    int32_t horizontalResolution;
    int32_t verticalResolution;
    uint32_t coloursUsed;
    uint32_t importantColours;
};
#pragma pack(pop)
static_assert(sizeof(BitmapFileHeader) + sizeof(BitmapInfoHeader) == 54);

// A loaded picture: width x height x 3 bytes, blue-green-red, top row first, rows packed.
// The caller owns pixels (release with free) once loadBitmap has succeeded.
struct BitmapImage {
    BitmapFileHeader file;
    BitmapInfoHeader info;
    unsigned char* pixels;
};

// The largest side of a picture or font atlas accepted. Larger files are rejected before
// anything is allocated, so a hostile header cannot ask for gigabytes, and every texture the
// show makes stays within what OpenGL drivers take.
constexpr int textureMaxSide = 8192;

// 1 on success. 0 when the file is missing, fails a header test, has its pixel rows anywhere
// but between the end of its headers and its own end, or has a side of zero, below zero or above
// textureMaxSide; nothing is then left allocated, and bitmapLoadError says why.
int loadBitmap(const char* path, BitmapImage* image);

// Why the last loadBitmap (or loadTexture) call failed, in words for whoever replaces the
// picture: "32 bits per pixel, expected 24". Empty after a success; valid until the next call.
const char* bitmapLoadError();

// Loads the bitmap at path into slot as a mipmapped texture sampled with linear filters,
// bound on return. 1 on success; on failure 0, and the slot is untouched.
int loadTexture(const char* path, int slot);

// An alpha-only texture of one level from width x height bytes, first row at t = 0; the
// caller keeps pixels.
void createAlphaTexture(int slot, int width, int height, const unsigned char* pixels);

uint32_t textureName(int slot);
void deleteTexture(int slot);
