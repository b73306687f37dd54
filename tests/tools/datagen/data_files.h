#pragma once
// The generated data folder and its pictures, read with the show's own bitmap loader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "resources/textures.h"

inline std::string dataPath(const std::string& name) {
    return std::string(VELLMORA_DATA_DIR) + "/" + name;
}

struct Rgbf {
    float r, g, b;
};

// A picture as loadBitmap gives it, channels 0 to 1, row 0 at the top.
struct LoadedPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgbf> pixels;

    Rgbf at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline LoadedPicture loadPicture(const std::string& name) {
    LoadedPicture picture;
    BitmapImage image;
    if (!loadBitmap(dataPath(name).c_str(), &image)) {
        ADD_FAILURE() << name << " does not load with loadBitmap";
        return picture;
    }
    picture.width = image.info.width;
    picture.height = image.info.height;
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = image.pixels + 3 * i;  // blue, green, red
        picture.pixels.push_back({p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f});
    }
    std::free(image.pixels);
    return picture;
}

inline float colourDistance(Rgbf a, Rgbf b) {
    return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3;
}
