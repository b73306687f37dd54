#pragma once
// Pictures as the generator paints them: linear floats, nominally 0 to 1 per channel, top row
// first. Written out as 24-bit bitmaps by writeBitmapFile.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

struct Colour {
    float r, g, b;
};

inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour operator-(Colour a, Colour b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Colour operator*(Colour a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Colour operator*(Colour a, Colour b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

// A channel as a byte of a file: clamped to 0..1 and rounded.
inline unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// a at t = 0, b at t = 1.
inline Colour mix(Colour a, Colour b, float t) { return a + (b - a) * t; }

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;  // width x height, row y = 0 is the top

    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    Colour& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Colour& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A 24-bit uncompressed bitmap: 54-byte header, rows bottom-up, blue-green-red, channels
// clamped to 0..1 and rounded to bytes. Sides must be multiples of 32. 1 on success, 0 after
// printing why not.
int writeBitmapFile(const std::string& path, const Picture& picture);
