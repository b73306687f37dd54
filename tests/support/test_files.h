#pragma once
// Small data files that tests write for themselves, in the show's own formats.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "resources/vec3.h"

using Bytes = std::vector<unsigned char>;

struct Rgb {
    unsigned char r, g, b;
};

inline void putLe(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

inline void putFloat(Bytes& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    putLe(out, bits, 4);
}

// A 24-bit uncompressed bitmap; colourAt(x, y) gives the picture with y = 0 at the top.
// The header fields can be overridden to make broken files. An info header of 108 or 124 bytes
// carries colour space fields as image editors write them (channel masks, sRGB), and gapBytes
// of filler (a colour table, say) may sit between the headers and the rows; the file header's
// offset points at the rows either way.
struct BitmapFields {
    int32_t width = 32;
    int32_t height = 32;
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    uint16_t signature = 0x4D42;
    uint32_t infoHeaderSize = 40;
    uint32_t gapBytes = 0;
};

// Writes value little-endian over the four bytes at offset, as a damaged file would hold it.
inline void patchLe(Bytes& file, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

inline Bytes bitmapFile(const BitmapFields& fields, const std::function<Rgb(int, int)>& colourAt) {
    Bytes out;
    const int rowBytes = fields.width > 0 ? fields.width * 3 : 0;
    const int rows = fields.height > 0 ? fields.height : 0;
    // The fields below are written in the 40-byte layout even when a shorter size is claimed.
    const uint32_t pixelOffset = 14 + std::max(fields.infoHeaderSize, 40u) + fields.gapBytes;
    putLe(out, fields.signature, 2);
    putLe(out, pixelOffset + rowBytes * rows, 4);
    putLe(out, 0, 4);
    putLe(out, pixelOffset, 4);
    putLe(out, fields.infoHeaderSize, 4);
    putLe(out, static_cast<uint32_t>(fields.width), 4);
    putLe(out, static_cast<uint32_t>(fields.height), 4);
    putLe(out, fields.planes, 2);
    putLe(out, fields.bitsPerPixel, 2);
    putLe(out, fields.compression, 4);
    putLe(out, rowBytes * rows, 4);
    for (int i = 0; i < 4; ++i) putLe(out, 0, 4);
    if (fields.infoHeaderSize >= 108) {
        for (const uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu, 0u}) putLe(out, mask, 4);
        putLe(out, 0x73524742, 4);  // "sRGB"
        out.resize(out.size() + 48);  // endpoints and gamma, unused with sRGB
    }
    if (fields.infoHeaderSize >= 124) {
        putLe(out, 4, 4);  // rendering intent: pictures
        out.resize(out.size() + 12);  // no colour profile, reserved
    }
    out.resize(pixelOffset, 0xA5);  // any gap shows as a stripe if read as pixels
    for (int y = rows - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < fields.width; ++x) {
            const Rgb c = colourAt(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
    }
    return out;
}

inline Bytes solidBitmap(int width, int height, Rgb colour) {
    BitmapFields fields;
    fields.width = width;
    fields.height = height;
    return bitmapFile(fields, [colour](int, int) { return colour; });
}

// A font file whose glyph i is a solid block of width widths[i] (and 0 elsewhere in its cell),
// so that ink lands exactly where the glyph is drawn.
inline Bytes fontFile(uint16_t atlasWidth, uint16_t atlasHeight, uint16_t cellWidth,
                      uint16_t cellHeight, const std::vector<unsigned char>& widths) {
    Bytes out;
    putLe(out, atlasWidth, 2);
    putLe(out, atlasHeight, 2);
    putLe(out, cellWidth, 2);
    putLe(out, cellHeight, 2);
    const int columns = atlasWidth / cellWidth;
    for (int y = 0; y < atlasHeight; ++y) {
        for (int x = 0; x < atlasWidth; ++x) {
            const size_t glyph = static_cast<size_t>((y / cellHeight) * columns + x / cellWidth);
            const bool inked = glyph < widths.size() && x % cellWidth < widths[glyph];
            out.push_back(inked ? 255 : 0);
        }
    }
    out.insert(out.end(), widths.begin(), widths.end());
    return out;
}

// The show's usual shape: 16 x 16 cells in a 256 x 128 atlas, every glyph 8 pixels wide.
inline Bytes standardFontFile() { return fontFile(256, 128, 16, 16, Bytes(128, 8)); }

// One face of a model file as the file lays it out: corner k pairs s[k] with t[k].
struct ModelFace {
    uint16_t vertexIndex[3];
    float s[3];
    float t[3];
};

// Faces are written field by field at their offsets (indices at 0, s at 6, t at 18 of each
// 30 bytes), never copied from the loader's own struct, so that a field-order fault there shows.
inline Bytes modelFile(const std::vector<Vec3>& vertices, const std::vector<ModelFace>& faces) {
    Bytes out;
    putLe(out, static_cast<uint32_t>(vertices.size()), 2);
    putLe(out, static_cast<uint32_t>(faces.size()), 2);
    for (const Vec3& v : vertices) {
        putFloat(out, v.x);
        putFloat(out, v.y);
        putFloat(out, v.z);
    }
    for (const ModelFace& f : faces) {
        for (const uint16_t index : f.vertexIndex) putLe(out, index, 2);
        for (const float s : f.s) putFloat(out, s);
        for (const float t : f.t) putFloat(out, t);
    }
    return out;
}
