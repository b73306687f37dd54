#pragma once
// Anti-aliased glyphs from Debian's DejaVu faces through FreeType (hinted, 8-bit coverage).
#include <string>
#include <vector>

struct TypeFace;

// Opens a face of /usr/share/fonts/truetype/dejavu/ ("DejaVuSans.ttf") at a size in pixels per
// em. Null after printing why, when the file or FreeType is missing.
TypeFace* openTypeFace(const std::string& fileName, int pixelsPerEm);
void closeTypeFace(TypeFace* face);

// A coverage mask, 0 to 1, top row first.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), alpha(static_cast<size_t>(w) * h) {}
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height
                   ? 0.0f
                   : alpha[static_cast<size_t>(y) * width + x];
    }
    float& at(int x, int y) { return alpha[static_cast<size_t>(y) * width + x]; }
};

// One rendered glyph. left and top place the mask's top-left corner relative to the pen on
// the baseline (top counts upwards); advance is the pen step in whole pixels.
struct Glyph {
    int left = 0;
    int top = 0;
    int advance = 0;
    Mask mask;
};

// 1 on success; 0 (after printing) when the face has no glyph for code.
int renderGlyph(TypeFace* face, unsigned code, Glyph& glyph);

// The face's ascent and descent in whole pixels (both positive), from its metrics.
int faceAscent(const TypeFace* face);
int faceDescent(const TypeFace* face);

// A line of text laid out with the face's advances and kerning into a mask as wide as the
// pen's travel (plus overhangs) and ascent + descent tall; baseline is the row of the
// baseline. Empty mask on failure.
Mask renderLine(TypeFace* face, const std::string& text, int& baseline);
