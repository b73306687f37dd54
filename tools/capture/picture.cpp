/*
 * Turns the offscreen drawing into the output picture. capturedDrawScale sets the render size.
 * capturedPicture then hands back the drawn pixels unchanged, averages supersampled blocks down
 * with averageDown, or repeats pixels with enlargeByPixels into a scratch buffer the caller owns.
 * checkPictureArgs keeps the averaging and enlarging paths apart.
 */
#include "tools/capture/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/offscreen.h"

// pixels enlarges only the output, not the drawing. scale 2 with supersample 3 draws at 6 times
// pictureWidth × pictureHeight and outputs 2 times that. pixels 4 draws at 1 times and outputs 4
// times.
int capturedDrawScale(const CaptureArgs& args) { return args.scale * args.supersample; }
int capturedWidth(const CaptureArgs& args) { return pictureWidth * args.scale * args.pixels; }
int capturedHeight(const CaptureArgs& args) { return pictureHeight * args.scale * args.pixels; }

int checkPictureArgs(const CaptureArgs& args, std::string& error) {
    // Refused only when pixels is above 1 together with scale or supersample above 1. With pixels
    // 1, any scale and supersample pass.
    if (args.pixels > 1 && (args.scale > 1 || args.supersample > 1)) {
        error = "--pixels enlarges the 640 x 480 picture; it does not go with --scale or "
                "--supersample";
        return 0;
    }
    return 1;
}

void averageDown(const unsigned char* rgba, int width, int height, int factor,
                 unsigned char* out) {
    // Integer division drops a trailing partial block: a width of 641 with factor 2 gives 320
    // columns, and the last source column is never read.
    const int outWidth = width / factor, outHeight = height / factor;
    const unsigned area = static_cast<unsigned>(factor * factor);
    // Holds the four channel sums for one output row. The sums are cleared per output row and fed
    // by factor source rows. Each sum reaches at most 255 × factor².
    std::vector<unsigned> sums(static_cast<size_t>(outWidth) * 4);
    for (int oy = 0; oy < outHeight; ++oy) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = oy * factor; y < (oy + 1) * factor; ++y) {
            const unsigned char* row = rgba + static_cast<size_t>(y) * width * 4;
            for (int x = 0; x < outWidth * factor; ++x) {
                // x / factor maps a source column to its block: with factor 3, columns 0 to 2 go
                // to output column 0.
                unsigned* sum = &sums[static_cast<size_t>(x / factor) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += row[x * 4 + c];
            }
        }
        unsigned char* outRow = out + static_cast<size_t>(oy) * outWidth * 4;
        for (size_t i = 0; i < sums.size(); ++i) {
            // Adding area / 2 rounds half up. With factor 2, area 4 and a sum of 6, the result is
            // (6 + 2) / 4 = 2.
            outRow[i] = static_cast<unsigned char>((sums[i] + area / 2) / area);
        }
    }
}

void enlargeByPixels(const unsigned char* rgba, int width, int height, int factor,
                     unsigned char* out) {
    const size_t outRowBytes = static_cast<size_t>(width) * factor * 4;
    for (int y = 0; y < height; ++y) {
        // Each source row becomes factor output rows, so source row y starts at output row y ×
        // factor.
        unsigned char* outRow = out + static_cast<size_t>(y) * factor * outRowBytes;
        const unsigned char* row = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < factor; ++k) {
                std::memcpy(outRow + (x * factor + k) * 4, row + x * 4, 4);
            }
        }
        // The first widened row is copied into the other factor − 1 rows, so each source row is
        // widened only once. With factor 3, a 640-pixel row becomes 1920 pixels repeated over
        // three rows.
        for (int k = 1; k < factor; ++k) std::memcpy(outRow + k * outRowBytes, outRow, outRowBytes);
    }
}

const unsigned char* capturedPicture(const CaptureArgs& args, const unsigned char* drawn,
                                     std::vector<unsigned char>& scratch) {
    // Returns the caller's own buffer without copying, so the result is valid only while drawn is.
    if (args.supersample == 1 && args.pixels == 1) return drawn;
    // scratch keeps its size across frames, so after the first frame this resize does not
    // allocate.
    scratch.resize(static_cast<size_t>(capturedWidth(args)) * capturedHeight(args) * 4);
    const int drawnWidth = pictureWidth * capturedDrawScale(args);
    const int drawnHeight = pictureHeight * capturedDrawScale(args);
    // Once checkPictureArgs has passed, supersample above 1 implies pixels 1, so the two branches
    // never both apply.
    if (args.supersample > 1) {
        averageDown(drawn, drawnWidth, drawnHeight, args.supersample, scratch.data());
    } else {
        enlargeByPixels(drawn, drawnWidth, drawnHeight, args.pixels, scratch.data());
    }
    return scratch.data();
}
