#pragma once
// An MP3 file decoded as it plays by the Audio Compression Manager's MPEG Layer-3 codec, part
// of every Windows since 2000 (and of Wine), into 44.1 kHz 16-bit stereo PCM. The file's
// frames are found by our own header parser and fed to the codec whole, a few at a time; the
// first frame's gapless figures take out the silence that the encoder and the decoder put
// before the music and the encoder's padding after it, so that the PCM is the music's, sample
// for sample, as other decoders (ffmpeg's) give it.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <cstdint>
#include <vector>

#include "platform/win32/mp3_frames.h"

constexpr uint32_t decodedRate = 44100;
constexpr uint32_t decodedChannels = 2;
constexpr uint32_t decodedFrameBytes = decodedChannels * 2;  // 16-bit samples

struct Mp3Decoder {
    std::vector<unsigned char> file;  // the whole MP3 file
    size_t nextFrame;                 // offset of the next frame to feed the codec
    Mp3FrameHeader format;            // the first audio frame's header
    HACMSTREAM stream;
    ACMSTREAMHEADER header;
    std::vector<unsigned char> source;   // frames for the codec; unused bytes stay at the front
    size_t sourceBytes;
    std::vector<unsigned char> decoded;  // PCM from the codec not yet read
    size_t decodedAt;
    size_t decodedBytes;
    uint32_t framesToDrop;  // leading PCM frames that are not music
    uint64_t framesLeft;    // PCM frames of music still to give; the rest is the encoder's
    int started;            // the codec has had its first block
    int fed;                // every frame has gone to the codec
    int ended;              // and the codec has given everything back
};

// Reads the file and opens the codec for it. 1 on success; 0 when the file cannot be read,
// holds no MPEG-1 Layer III frames at 44.1 kHz, or the codec refuses it, with the reason in
// failure.
int openMp3Decoder(Mp3Decoder* decoder, const char* path, const char** failure);
void closeMp3Decoder(Mp3Decoder* decoder);
// Decodes up to frames PCM frames into pcm (interleaved left, right). The frames written;
// fewer only at the end of the music.
uint32_t readMp3Decoder(Mp3Decoder* decoder, int16_t* pcm, uint32_t frames);
