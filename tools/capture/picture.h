#pragma once
// The captured picture: how large the show is drawn and how that becomes the output. Drawn at
// scale x supersample times 640 x 480 and averaged down by supersample, or drawn at 640 x 480 and
// enlarged by whole pixels. Pixels are RGBA bytes, top row first.
#include <string>
#include <vector>

#include "tools/capture/arguments.h"

// The factor the offscreen picture is drawn at.
int capturedDrawScale(const CaptureArgs& args);

// The output picture's size in pixels.
int capturedWidth(const CaptureArgs& args);
int capturedHeight(const CaptureArgs& args);

// 1 when the picture options go together; 0 with the reason in error otherwise. Enlarging by
// whole pixels keeps the 640 x 480 look, which drawing larger would undo.
int checkPictureArgs(const CaptureArgs& args, std::string& error);

// Averages each factor x factor block of a width x height picture into one pixel of out
// (width / factor by height / factor), rounding to nearest: an area filter, exact for the
// whole-number factors a supersampled picture has.
void averageDown(const unsigned char* rgba, int width, int height, int factor,
                 unsigned char* out);

// Repeats each pixel of a width x height picture factor x factor times into out.
void enlargeByPixels(const unsigned char* rgba, int width, int height, int factor,
                     unsigned char* out);

// The drawn picture made into the output, averaged down or enlarged as args ask: drawn itself
// when it already is the output, else scratch resized and filled. drawn holds
// capturedDrawScale(args) times 640 x 480 pixels.
const unsigned char* capturedPicture(const CaptureArgs& args, const unsigned char* drawn,
                                     std::vector<unsigned char>& scratch);
