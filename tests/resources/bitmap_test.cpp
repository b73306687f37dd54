// What loadBitmap accepts, rejects, and how it lays the pixel rows out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <type_traits>

#include "resources/textures.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

// 14 bytes of file header and a 40-byte info header.
constexpr int rowOffset = 54;  // pixel rows follow the two headers

// Every byte of the picture differs from its neighbours, so a misplaced row or pixel shows.
Rgb patternAt(int x, int y) {
    return {static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 8),
            static_cast<unsigned char>(x + y)};
}

// Counts the texels of a loaded picture that differ from colourAt, reporting the first few.
int texelMismatches(const BitmapImage& image, Rgb (*colourAt)(int, int), const std::string& what) {
    const int width = image.info.width;
    const int height = image.info.height;
    int mismatches = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The loaded pixels are blue, green, red, three bytes each, top row first with no row
            // padding.
            const unsigned char* bgr = image.pixels + (static_cast<size_t>(y) * width + x) * 3;
            const Rgb want = colourAt(x, y);
            if (bgr[0] != want.b || bgr[1] != want.g || bgr[2] != want.r) {
                // Every mismatch is counted but only the first three are reported, so one
                // misplaced row does not flood the output.
                if (++mismatches <= 3) {
                    ADD_FAILURE() << what << ": texel (" << x << ", " << y << ") expected "
                                  << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                  << " got " << int(bgr[2]) << "," << int(bgr[1]) << ","
                                  << int(bgr[0]);
                }
            }
        }
    }
    return mismatches;
}

TEST(Bitmap, LoadsTopRowFirstFromABottomUpFile) {
    ScratchDir dir;
    BitmapFields header;
    header.width = 64;
    header.height = 32;
    // Left at their defaults, the other fields put the rows straight after the headers, as
    // rowOffset assumes.
    const Bytes file = bitmapFile(header, patternAt);
    dir.write("data/pattern.bmp", file);

    BitmapImage image;
    ASSERT_EQ(loadBitmap("data/pattern.bmp", &image), 1);
    // The headers are packed, so their fields are copied out before comparing.
    EXPECT_EQ(static_cast<int>(image.info.width), 64);
    EXPECT_EQ(static_cast<int>(image.info.height), 32);
    // The loaded image keeps the file header byte for byte.
    EXPECT_EQ(std::memcmp(&image.file, file.data(), 14), 0) << "file header not as stored";
    EXPECT_EQ(std::memcmp(&image.info, file.data() + 14, 40), 0) << "info header not as stored";

    // 64 x 32 x 3 = 6144 bytes, 192 per row; the file's first stored row is buffer row 31.
    constexpr int rowBytes = 64 * 3;
    for (int row = 0; row < 32; ++row) {
        // A bottom-up file stores the picture's last row first: buffer row 0 is stored row 31, at
        // 54 + 31 x 192 = 6006.
        const unsigned char* stored = file.data() + rowOffset + (31 - row) * rowBytes;
        EXPECT_EQ(std::memcmp(image.pixels + row * rowBytes, stored, rowBytes), 0)
            << "buffer row " << row << " should be stored row " << 31 - row;
    }
    // Buffer row 31 starts at 31 x 192 = 5952 and holds the file's first pixel byte.
    EXPECT_EQ(image.pixels[31 * rowBytes], file[rowOffset]) << "first stored byte";
    EXPECT_EQ(image.pixels[6143], file.back()) << "last stored byte ends the buffer's row 0";
    // The pixels belong to the caller, who frees them with free.
    std::free(image.pixels);
}

BitmapFields sized(int32_t width, int32_t height) {
    BitmapFields header;
    header.width = width;
    header.height = height;
    return header;
}

// type_identity_t keeps value out of deduction, so Field comes from the member pointer alone and a
// plain 8 or 0x4142 converts to the field's type.
template <typename Field>
BitmapFields with(Field BitmapFields::*field, std::type_identity_t<Field> value) {
    BitmapFields header;
    header.*field = value;
    return header;
}

// Image editors write 108- and 124-byte info headers, and some put a colour table before the
// rows; the file header's offset says where the rows begin.
TEST(Bitmap, SamePictureWhateverTheInfoHeaderSizeAndPixelOffset) {
    const struct {
        uint32_t infoHeaderSize, gapBytes;
    } layouts[] = {{40, 0}, {108, 0}, {124, 0}, {40, 16}, {124, 4}};
    // gapBytes puts that many bytes between the info header and the rows, moving the offset the
    // loader must follow.
    for (const auto& [infoHeaderSize, gapBytes] : layouts) {
        const std::string what = std::to_string(infoHeaderSize) + "-byte info header, " +
                                 std::to_string(gapBytes) + " bytes before the rows";
        ScratchDir dir;
        BitmapFields header = sized(64, 32);
        header.infoHeaderSize = infoHeaderSize;
        header.gapBytes = gapBytes;
        const Bytes file = bitmapFile(header, patternAt);
        dir.write("data/pattern.bmp", file);

        BitmapImage image;
        ASSERT_EQ(loadBitmap("data/pattern.bmp", &image), 1) << what << ": " << bitmapLoadError();
        // A success leaves the error text empty.
        EXPECT_STREQ(bitmapLoadError(), "") << what;
        EXPECT_EQ(std::memcmp(&image.file, file.data(), 14), 0) << what << ": file header";
        // Only the first 40 bytes are compared, the part every info header size shares.
        EXPECT_EQ(std::memcmp(&image.info, file.data() + 14, 40), 0) << what << ": info header";
        EXPECT_EQ(texelMismatches(image, patternAt, what), 0) << what;
        std::free(image.pixels);
    }
}

// One rejected file: its fields, how much of it is cut, and the exact message bitmapLoadError must
// give.
struct BitmapCase {
    const char* name;
    BitmapFields header;
    size_t cutBytes;             // dropped from the end of the file
    const char* reason;          // what bitmapLoadError says
    int32_t claimedSides = 0;    // when set, written over both sides once the file is made
    uint32_t claimedOffset = 0;  // when set, written over the pixel data offset
};

// A 32 x 32 picture has 3072 bytes of rows: its file is 3126 bytes long with a 40-byte info
// header, 3210 with a 124-byte one.
TEST(Bitmap, RejectsFilesOutsideTheSubsetAndSaysWhy) {
    // A 124-byte info header puts the rows at 14 + 124 = 138 and makes the 32 x 32 file 3210 bytes
    // long.
    const BitmapFields v5 = with(&BitmapFields::infoHeaderSize, 124u);
    // The messages carry derived numbers: cutting 1 byte from 3126 puts the end at 3125; cutting
    // 3092 leaves 34 bytes, short of the headers; offset 139 plus 3072 bytes of rows needs 3211 of
    // 3210; 8224 is 32 past the largest side, 8192. The largest offset is printed whole, and sides
    // of 2^30 in a file with no rows are refused for their width, not for the missing rows.
    const BitmapCase cases[] = {
        {"width 48", sized(48, 32), 0, "width 48, expected a multiple of 32 from 32 to 8192"},
        {"width 100", sized(100, 32), 0, "width 100, expected a multiple of 32 from 32 to 8192"},
        {"height 48", sized(32, 48), 0, "height 48, expected a multiple of 32 from 32 to 8192"},
        {"height 100", sized(32, 100), 0,
         "height 100, expected a multiple of 32 from 32 to 8192"},
        {"8 bits per pixel", with(&BitmapFields::bitsPerPixel, 8), 0,
         "8 bits per pixel, expected 24"},
        {"32 bits per pixel", with(&BitmapFields::bitsPerPixel, 32), 0,
         "32 bits per pixel, expected 24"},
        {"run-length compressed", with(&BitmapFields::compression, 1u), 0,
         "compression method 1, expected 0 (uncompressed)"},
        {"channel masks", with(&BitmapFields::compression, 3u), 0,
         "compression method 3, expected 0 (uncompressed)"},
        {"planes 2", with(&BitmapFields::planes, 2), 0, "2 planes, expected 1"},
        {"no BM signature", with(&BitmapFields::signature, 0x4142), 0,
         "not a bitmap (it does not start with \"BM\")"},
        {"12-byte info header", with(&BitmapFields::infoHeaderSize, 12u), 0,
         "info header of 12 bytes, expected 40, 108 or 124"},
        {"header cut short", sized(32, 32), 32 * 32 * 3 + 20,
         "shorter than the 54 bytes of a bitmap's headers"},
        {"pixels cut short", sized(32, 32), 1,
         "3072 bytes of pixel rows from offset 54 run past the end of the file at byte 3125"},
        {"no pixels at all", sized(32, 32), 32 * 32 * 3,
         "3072 bytes of pixel rows from offset 54 run past the end of the file at byte 54"},
        {"pixels cut short after a 124-byte header", v5, 1,
         "3072 bytes of pixel rows from offset 138 run past the end of the file at byte 3209"},
        {"offset inside the file header", v5, 0,
         "pixel data offset 10 lies inside the headers, which end at byte 138", 0, 10},
        {"offset at the end of a 40-byte info header", v5, 0,
         "pixel data offset 54 lies inside the headers, which end at byte 138", 0, 54},
        {"offset one byte inside the headers", sized(32, 32), 0,
         "pixel data offset 53 lies inside the headers, which end at byte 54", 0, 53},
        {"offset one byte past the end", v5, 0,
         "pixel data offset 3211 lies past the end of the file at byte 3210", 0, 3211},
        {"largest offset", v5, 0,
         "pixel data offset 4294967295 lies past the end of the file at byte 3210", 0,
         UINT32_MAX},
        {"rows from one byte later", v5, 0,
         "3072 bytes of pixel rows from offset 139 run past the end of the file at byte 3210", 0,
         139},
        {"width 0", sized(0, 32), 0, "width 0, expected a multiple of 32 from 32 to 8192"},
        {"height 0", sized(32, 0), 0, "height 0, expected a multiple of 32 from 32 to 8192"},
        {"width -32", sized(-32, 32), 0, "width -32, expected a multiple of 32 from 32 to 8192"},
        {"height -32", sized(32, -32), 0,
         "height -32, expected a multiple of 32 from 32 to 8192"},
        {"a side 32 past the largest", sized(textureMaxSide + 32, 32), 0,
         "width 8224, expected a multiple of 32 from 32 to 8192"},
        {"absurd sides, header only", sized(32, 32), 32 * 32 * 3,
         "width 1073741824, expected a multiple of 32 from 32 to 8192", 1 << 30},
        {"lowest signed side", sized(INT32_MIN, 32), 0,
         "width -2147483648, expected a multiple of 32 from 32 to 8192"},
    };
    for (const BitmapCase& c : cases) {
        ScratchDir dir;
        // The colour is never checked; only the refusal matters.
        Bytes file = bitmapFile(c.header, [](int, int) { return Rgb{1, 2, 3}; });
        // A cutBytes of 0 keeps the whole file.
        file.resize(file.size() - c.cutBytes);
        if (c.claimedSides) {
            // Width and height sit at bytes 18 and 22, 4 and 8 bytes into the info header; they
            // are patched after the file is made, so its length stays that of a 32 x 32 picture.
            for (const size_t offset : {18, 22}) patchLe(file, offset, c.claimedSides);
        }
        // The pixel data offset sits at byte 10 of the file header; 0 leaves it as written.
        if (c.claimedOffset) patchLe(file, 10, c.claimedOffset);
        dir.write("data/bad.bmp", file);
        BitmapImage image;
        EXPECT_EQ(loadBitmap("data/bad.bmp", &image), 0) << c.name;
        EXPECT_STREQ(bitmapLoadError(), c.reason) << c.name;
    }
}

// A binary PPM: the plainest picture ImageMagick reads, so the test's source owes nothing to
// the bitmap code under test.
Bytes ppmFile(int width, int height, Rgb (*colourAt)(int, int)) {
    // The header is P6, width, height and 255, followed by red, green and blue bytes from the top
    // row down.
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) +
                               "\n255\n";
    Bytes out(header.begin(), header.end());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colourAt(x, y);
            out.insert(out.end(), {c.r, c.g, c.b});
        }
    }
    return out;
}

uint32_t infoHeaderSizeOf(const char* path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char size[4] = {};
    in.seekg(14);
    in.read(reinterpret_cast<char*>(size), 4);
    // Little-endian, read from byte 14 where the info header's own size is kept; the top byte is
    // widened before its shift, since an unsigned char promotes to int and 0x80 << 24 would
    // overflow it.
    return size[0] | size[1] << 8 | size[2] << 16 | static_cast<uint32_t>(size[3]) << 24;
}

// Pictures as ImageMagick writes them when someone replaces a logo: a PNG converted with the
// plain command and its common variants.
TEST(Bitmap, LoadsWhatImageMagickWritesTexelForTexel) {
    ScratchDir dir;
    dir.write("picture.ppm", ppmFile(64, 32, patternAt));
    // Any non-zero status from convert stops the test here.
    ASSERT_EQ(std::system("convert picture.ppm picture.png"), 0) << "ImageMagick's convert";

    const struct {
        const char* command;
        uint32_t infoHeaderSize;  // what this ImageMagick writes; the test proves the case runs
    } writes[] = {
        {"convert picture.png data/out.bmp", 124},
        {"convert picture.png -set colorspace RGB data/out.bmp", 108},  // no sRGB tag
        {"convert picture.png BMP3:data/out.bmp", 40},
    };
    for (const auto& [command, infoHeaderSize] : writes) {
        ASSERT_EQ(std::system(command), 0) << command;
        EXPECT_EQ(infoHeaderSizeOf("data/out.bmp"), infoHeaderSize) << command;
        BitmapImage image;
        ASSERT_EQ(loadBitmap("data/out.bmp", &image), 1) << command << ": " << bitmapLoadError();
        EXPECT_EQ(texelMismatches(image, patternAt, command), 0) << command;
        std::free(image.pixels);
    }

    // With an alpha channel ImageMagick writes 32 bits per pixel and channel masks.
    ASSERT_EQ(std::system("convert picture.png -alpha set data/out.bmp"), 0);
    BitmapImage image;
    // ImageMagick also writes compression 3 here, yet the message names the bit depth, so the
    // depth is what gets refused.
    EXPECT_EQ(loadBitmap("data/out.bmp", &image), 0);
    EXPECT_STREQ(bitmapLoadError(), "32 bits per pixel, expected 24");
}

TEST(Bitmap, AcceptsSidesThatAreMultiplesOf32) {
    // Any side from 32 up to textureMaxSide in steps of 32 is allowed, and width and height need
    // not match.
    const int sides[][2] = {{32, 32}, {96, 32}, {32, 96}, {512, 64}, {64, 512},
                            {textureMaxSide, 32}};
    for (const auto& [width, height] : sides) {
        ScratchDir dir;
        dir.write("data/ok.bmp", solidBitmap(width, height, {10, 20, 30}));
        BitmapImage image;
        ASSERT_EQ(loadBitmap("data/ok.bmp", &image), 1) << width << " x " << height;
        // The last pixel's first byte: for 32 x 32 that is 3069.
        const size_t last = static_cast<size_t>(width) * height * 3 - 3;
        // Bytes are blue first: the colour {10, 20, 30} puts its 30 first and its 10 two bytes
        // later.
        EXPECT_EQ(image.pixels[last], 30) << "blue of the last pixel, " << width << " x " << height;
        EXPECT_EQ(image.pixels[last + 2], 10) << "red of the last pixel, " << width << " x "
                                              << height;
        std::free(image.pixels);
    }
}

// The message is the C library's text for a missing file, not one of the loader's own.
TEST(Bitmap, MissingFileFailsWithTheSystemsReason) {
    ScratchDir dir;
    BitmapImage image;
    EXPECT_EQ(loadBitmap("data/none.bmp", &image), 0);
    EXPECT_STREQ(bitmapLoadError(), "No such file or directory");
}

}  // namespace
