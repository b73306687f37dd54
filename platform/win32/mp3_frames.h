#pragma once
// MPEG audio frames in an MP3 file, found by their headers, so that a decoder can be fed whole
// frames; and the gapless-playback figures that LAME writes into the file's first frame. Pure
// code over bytes in memory.
#include <cstddef>
#include <cstdint>

// One frame's header: the four bytes that start every frame.
struct Mp3FrameHeader {
    int mpegVersion;           // 10 for MPEG-1, 20 for MPEG-2, 25 for MPEG-2.5
    int layer;                 // 1, 2 or 3
    int crcProtected;          // 1 when a 16-bit CRC follows the header
    uint32_t bitRate;          // bits per second
    uint32_t sampleRate;       // Hz
    int padded;                // 1 when the frame carries one padding slot
    int channels;              // 1 (mono) or 2
    uint32_t samplesPerFrame;  // per channel: 1152 for MPEG-1 Layer III, 576 for MPEG-2 and 2.5
    uint32_t frameBytes;       // the whole frame, header included
};

// What the first frame may say about the stream: a Xing or Info frame carries no audio, and
// LAME's tag in it gives the silence its encoder put before and after the music.
struct Mp3StreamInfo {
    int infoFrame;            // 1 when the first frame is a Xing or Info frame
    int lameTag;              // 1 when that frame carries LAME's tag with the figures below
    uint32_t encoderDelay;    // samples of the encoder's own before the music
    uint32_t encoderPadding;  // samples after the music, to fill the last frame
};

// The samples every standard MPEG Layer III decoder (its synthesis filter bank) puts before
// the first encoded sample; LAME's figures leave it out.
constexpr uint32_t mp3DecoderDelay = 529;

// Reads the header in the first four of size bytes. 1 for a Layer III header of a bit rate and
// sample rate from the standard's tables (free format is not supported), 0 otherwise.
int readMp3FrameHeader(const unsigned char* bytes, size_t size, Mp3FrameHeader* header);

// The length of an ID3v2 tag at the start of the bytes, footer included; 0 when there is none.
size_t id3v2TagBytes(const unsigned char* bytes, size_t size);

// The first frame at or after offset from: a valid header whose frame fits in the data and is
// followed by another header of the same version, layer, sample rate and channel count, or by
// the end of the data (or a trailing tag). Its offset, with *header filled; size when there
// is none.
size_t findMp3Frame(const unsigned char* bytes, size_t size, size_t from, Mp3FrameHeader* header);

// Reads a frame's Xing or Info frame and LAME tag, when it has them. frame points at the
// frame's header and holds header.frameBytes bytes.
Mp3StreamInfo readMp3StreamInfo(const unsigned char* frame, const Mp3FrameHeader& header);
