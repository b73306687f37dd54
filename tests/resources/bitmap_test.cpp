// What loadBitmap accepts, rejects, and how it lays the pixel rows out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "resources/textures.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

constexpr int rowOffset = 54;  // pixel rows follow the two headers

// Every byte of the picture differs from its neighbours, so a misplaced row or pixel shows.
Rgb patternAt(int x, int y) {
    return {static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 8),
            static_cast<unsigned char>(x + y)};
}

TEST(Bitmap, LoadsTopRowFirstFromABottomUpFile) {
    ScratchDir dir;
    BitmapFields header;
    header.width = 64;
    header.height = 32;
    const Bytes file = bitmapFile(header, patternAt);
    dir.write("data/pattern.bmp", file);

    BitmapImage image;
    ASSERT_EQ(loadBitmap("data/pattern.bmp", &image), 1);
    // The headers are packed, so their fields are copied out before comparing.
    EXPECT_EQ(static_cast<int>(image.info.width), 64);
    EXPECT_EQ(static_cast<int>(image.info.height), 32);
    EXPECT_EQ(std::memcmp(&image.file, file.data(), 14), 0) << "file header not as stored";
    EXPECT_EQ(std::memcmp(&image.info, file.data() + 14, 40), 0) << "info header not as stored";

    // 64 x 32 x 3 = 6144 bytes, 192 per row; the file's first stored row is buffer row 31.
    constexpr int rowBytes = 64 * 3;
    for (int row = 0; row < 32; ++row) {
        const unsigned char* stored = file.data() + rowOffset + (31 - row) * rowBytes;
        EXPECT_EQ(std::memcmp(image.pixels + row * rowBytes, stored, rowBytes), 0)
            << "buffer row " << row << " should be stored row " << 31 - row;
    }
    EXPECT_EQ(image.pixels[31 * rowBytes], file[rowOffset]) << "first stored byte";
    EXPECT_EQ(image.pixels[6143], file.back()) << "last stored byte ends the buffer's row 0";
    std::free(image.pixels);
}

struct BitmapCase {
    const char* name;
    BitmapFields header;
    size_t cutBytes;            // dropped from the end of the file
    int32_t claimedSides = 0;   // when set, written over both sides once the file is made
};

BitmapFields sized(int32_t width, int32_t height) {
    BitmapFields header;
    header.width = width;
    header.height = height;
    return header;
}

BitmapFields with(uint16_t BitmapFields::*field, uint16_t value) {
    BitmapFields header;
    header.*field = value;
    return header;
}

TEST(Bitmap, RejectsFilesOutsideTheSubset) {
    BitmapFields rle;
    rle.compression = 1;
    const BitmapCase cases[] = {
        {"width 48", sized(48, 32), 0},
        {"width 100", sized(100, 32), 0},
        {"height 48", sized(32, 48), 0},
        {"height 100", sized(32, 100), 0},
        {"8 bits per pixel", with(&BitmapFields::bitsPerPixel, 8), 0},
        {"32 bits per pixel", with(&BitmapFields::bitsPerPixel, 32), 0},
        {"run-length compressed", rle, 0},
        {"planes 2", with(&BitmapFields::planes, 2), 0},
        {"no BM signature", with(&BitmapFields::signature, 0x4142), 0},
        {"header cut short", sized(32, 32), 32 * 32 * 3 + 20},
        {"pixels cut short", sized(32, 32), 1},
        {"no pixels at all", sized(32, 32), 32 * 32 * 3},
        {"width 0", sized(0, 32), 0},
        {"height 0", sized(32, 0), 0},
        {"width -32", sized(-32, 32), 0},
        {"height -32", sized(32, -32), 0},
        {"a side 32 past the largest", sized(textureMaxSide + 32, 32), 0},
        {"absurd sides, header only", sized(32, 32), 32 * 32 * 3, 1 << 30},
        {"lowest signed side", sized(INT32_MIN, 32), 0},
    };
    for (const BitmapCase& c : cases) {
        ScratchDir dir;
        Bytes file = bitmapFile(c.header, [](int, int) { return Rgb{1, 2, 3}; });
        file.resize(file.size() - c.cutBytes);
        if (c.claimedSides) {
            for (const size_t offset : {18, 22}) {
                for (int i = 0; i < 4; ++i) file[offset + i] = (c.claimedSides >> (8 * i)) & 255;
            }
        }
        dir.write("data/bad.bmp", file);
        BitmapImage image;
        EXPECT_EQ(loadBitmap("data/bad.bmp", &image), 0) << c.name;
    }
}

TEST(Bitmap, AcceptsSidesThatAreMultiplesOf32) {
    const int sides[][2] = {{32, 32}, {96, 32}, {32, 96}, {512, 64}, {64, 512},
                            {textureMaxSide, 32}};
    for (const auto& [width, height] : sides) {
        ScratchDir dir;
        dir.write("data/ok.bmp", solidBitmap(width, height, {10, 20, 30}));
        BitmapImage image;
        ASSERT_EQ(loadBitmap("data/ok.bmp", &image), 1) << width << " x " << height;
        const size_t last = static_cast<size_t>(width) * height * 3 - 3;
        EXPECT_EQ(image.pixels[last], 30) << "blue of the last pixel, " << width << " x " << height;
        EXPECT_EQ(image.pixels[last + 2], 10) << "red of the last pixel, " << width << " x "
                                              << height;
        std::free(image.pixels);
    }
}

TEST(Bitmap, MissingFileFails) {
    ScratchDir dir;
    BitmapImage image;
    EXPECT_EQ(loadBitmap("data/none.bmp", &image), 0);
}

}  // namespace
