/*
 * Encodes a StereoPcm to constant-bit-rate MP3 with LAME in fixed blocks of frames, flushes the
 * encoder, then overwrites the stream's first frame with the finished info tag; on every failure
 * it closes the encoder and returns 0.
 */
#include "tools/datagen/music/mp3_encode.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>

int encodeMp3(const StereoPcm& pcm, int kilobitsPerSecond, std::vector<unsigned char>& mp3) {
    lame_t lame = lame_init();
    if (!lame) return 0;
    lame_set_in_samplerate(lame, pcm.sampleRate);
    lame_set_out_samplerate(lame, pcm.sampleRate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kilobitsPerSecond);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return 0;
    }

    // The output is cleared only once the encoder is set up, so an early failure leaves mp3 as it
    // was, while a later failure leaves it partly written.
    mp3.clear();
    const int block = 8192;
    // This is LAME's worst-case output bound for a block of samples: 1.25 times the sample count
    // plus 7200 bytes, which also leaves the flush enough room.
    std::vector<unsigned char> out(block * 5 / 4 + 7200);
    const int frames = static_cast<int>(pcm.left.size());
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        const int written = lame_encode_buffer_ieee_float(lame, pcm.left.data() + at,
                                                          pcm.right.data() + at, n, out.data(),
                                                          static_cast<int>(out.size()));
        if (written < 0) {
            lame_close(lame);
            return 0;
        }
        mp3.insert(mp3.end(), out.begin(), out.begin() + written);
    }
    const int flushed = lame_encode_flush(lame, out.data(), static_cast<int>(out.size()));
    if (flushed < 0) {
        lame_close(lame);
        return 0;
    }
    mp3.insert(mp3.end(), out.begin(), out.begin() + flushed);

    // The info tag is only complete after the flush; it replaces the placeholder frame at the
    // start of the stream.
    const size_t tagSize = lame_get_lametag_frame(lame, out.data(), out.size());
    // The size check keeps the copy inside the stream.
    if (tagSize > 0 && tagSize <= mp3.size()) std::memcpy(mp3.data(), out.data(), tagSize);
    lame_close(lame);
    return 1;
}
