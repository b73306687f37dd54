/*
 * Wraps FreeType to open a DejaVu face at a pixel size, rasterise single characters into float
 * coverage masks and lay a string out into one kerned mask. Each TypeFace owns its own library, so
 * openTypeFace and closeTypeFace must be paired. Glyphs use the size set when the face was opened.
 */
#include "tools/datagen/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

struct TypeFace {
    FT_Library library;
    FT_Face face;
};

namespace {

const char* const faceFolder = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

TypeFace* openTypeFace(const std::string& fileName, int pixelsPerEm) {
    const std::string path = faceFolder + fileName;
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "FreeType could not be initialised\n");
        return nullptr;
    }
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face)) {
        std::fprintf(stderr, "%s: could not be opened (Debian package fonts-dejavu-core)\n",
                     path.c_str());
        // Frees the library so that a failed open leaves nothing allocated.
        FT_Done_FreeType(library);
        return nullptr;
    }
    // A width of 0 tells FreeType to use the height for both dimensions.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm));
    return new TypeFace{library, face};
}

// Accepts nullptr, and frees the face before the library it came from.
void closeTypeFace(TypeFace* face) {
    if (!face) return;
    FT_Done_Face(face->face);
    FT_Done_FreeType(face->library);
    delete face;
}

int renderGlyph(TypeFace* face, unsigned code, Glyph& glyph) {
    const FT_UInt index = FT_Get_Char_Index(face->face, code);
    // Glyph index 0 is the missing glyph, and it counts as a failure.
    if (index == 0 || FT_Load_Glyph(face->face, index, FT_LOAD_DEFAULT) ||
        FT_Render_Glyph(face->face->glyph, FT_RENDER_MODE_NORMAL)) {
        std::fprintf(stderr, "no glyph for character %u\n", code);
        return 0;
    }
    const FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The advance is in 26.6 fixed point, so adding 32 then shifting right by 6 rounds it to whole
    // pixels: 600 (9.375 px) gives 9.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.mask = Mask(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    for (int y = 0; y < glyph.mask.height; ++y) {
        for (int x = 0; x < glyph.mask.width; ++x) {
            // Rows step by pitch, which can be larger than the width.
            glyph.mask.at(x, y) = bitmap.buffer[y * bitmap.pitch + x] / 255.0f;
        }
    }
    return 1;
}

int faceAscent(const TypeFace* face) {
    return static_cast<int>((face->face->size->metrics.ascender + 63) >> 6);
}

int faceDescent(const TypeFace* face) {
    // The descender is negative, so it is negated and then rounded up like the ascent.
    return static_cast<int>((-face->face->size->metrics.descender + 63) >> 6);
}

Mask renderLine(TypeFace* face, const std::string& text, int& baseline) {
    struct Placed {
        Glyph glyph;
        int penX;
    };
    std::vector<Placed> placed;
    int penX = 0;
    int minX = 0;
    int maxX = 0;
    FT_UInt previous = 0;
    for (const char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face->face, static_cast<unsigned char>(c));
        if (previous && index) {
            FT_Vector kern;
            FT_Get_Kerning(face->face, previous, index, FT_KERNING_DEFAULT, &kern);
            penX += static_cast<int>((kern.x + 32) >> 6);
        }
        previous = index;
        Placed p{{}, penX};
        // A single character without a glyph abandons the whole line and returns an empty mask.
        if (!renderGlyph(face, static_cast<unsigned char>(c), p.glyph)) return Mask();
        // minX drops below 0 when a glyph overhangs its pen position to the left. Drawing shifts
        // by -minX so nothing is cut off.
        minX = std::min(minX, penX + p.glyph.left);
        maxX = std::max(maxX, penX + p.glyph.left + p.glyph.mask.width);
        penX += p.glyph.advance;
        placed.push_back(std::move(p));
    }
    // The width also covers the final advance, which keeps trailing spaces.
    maxX = std::max(maxX, penX);
    baseline = faceAscent(face);
    Mask line(maxX - minX, baseline + faceDescent(face));
    for (const Placed& p : placed) {
        const int ox = p.penX + p.glyph.left - minX;
        const int oy = baseline - p.glyph.top;
        for (int y = 0; y < p.glyph.mask.height; ++y) {
            for (int x = 0; x < p.glyph.mask.width; ++x) {
                const int tx = ox + x, ty = oy + y;
                // Ink above the ascent or below the descent is clipped. Where glyphs overlap their
                // coverage adds up, capped at 1.
                if (ty < 0 || ty >= line.height) continue;
                line.at(tx, ty) = std::min(1.0f, line.at(tx, ty) + p.glyph.mask.at(x, y));
            }
        }
    }
    return line;
}
