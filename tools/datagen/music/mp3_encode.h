#pragma once
// MP3 encoding with LAME.
#include <vector>

#include "tools/datagen/music/synth_render.h"

// Constant-bit-rate MP3 (joint stereo, LAME quality 2) of the samples, which should lie in
// [-1, 1]. The first frame is LAME's info tag, which tells decoders the encoder delay and
// padding, so the decoded length equals the input's. Returns 1, or 0 when LAME refuses.
int encodeMp3(const StereoPcm& pcm, int kilobitsPerSecond, std::vector<unsigned char>& mp3);
