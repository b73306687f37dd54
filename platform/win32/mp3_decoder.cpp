// The ACM's MPEG Layer-3 codec fed whole frames. A conversion takes a batch of frames and gives
// back what PCM it has; the codec may keep source bytes back (they stay at the front of the
// source buffer for the next batch) and gives the rest at the end.
#include "platform/win32/mp3_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Frames per conversion: about 100 ms of music at 44.1 kHz.
constexpr size_t framesPerBatch = 4;
// The largest Layer III frame: 1152 / 8 x 320 kbit/s / 32 kHz, plus its padding slot.
constexpr size_t largestFrameBytes = 1441;
constexpr size_t sourceCapacity = (framesPerBatch + 2) * largestFrameBytes;

int readWholeFile(const char* path, std::vector<unsigned char>* bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    unsigned char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes->insert(bytes->end(), block, block + got);
    const int failed = std::ferror(file);
    std::fclose(file);
    return !failed;
}

// The codec's source format: MPEG Layer-3 as the first audio frame describes it.
MPEGLAYER3WAVEFORMAT layer3Format(const Mp3FrameHeader& frame) {
    MPEGLAYER3WAVEFORMAT format{};
    format.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    format.wfx.nChannels = static_cast<WORD>(frame.channels);
    format.wfx.nSamplesPerSec = frame.sampleRate;
    format.wfx.nAvgBytesPerSec = frame.bitRate / 8;
    format.wfx.nBlockAlign = 1;
    format.wfx.wBitsPerSample = 0;
    format.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    format.wID = MPEGLAYER3_ID_MPEG;
    format.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    format.nBlockSize = static_cast<WORD>(frame.frameBytes - frame.padded);
    format.nFramesPerBlock = 1;
    format.nCodecDelay = 0;
    return format;
}

WAVEFORMATEX pcmFormat(int channels) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = decodedRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = decodedRate * format.nBlockAlign;
    format.cbSize = 0;
    return format;
}

// Moves whole frames from the file into the source buffer behind what the codec kept back.
void feedFrames(Mp3Decoder* d) {
    const unsigned char* bytes = d->file.data();
    const size_t size = d->file.size();
    for (size_t n = 0; n < framesPerBatch && !d->fed; ++n) {
        Mp3FrameHeader frame;
        const size_t at = findMp3Frame(bytes, size, d->nextFrame, &frame);
        if (at == size) {
            d->fed = 1;
            break;
        }
        if (d->sourceBytes + frame.frameBytes > sourceCapacity) break;
        std::memcpy(d->source.data() + d->sourceBytes, bytes + at, frame.frameBytes);
        d->sourceBytes += frame.frameBytes;
        d->nextFrame = at + frame.frameBytes;
    }
}

// One conversion into the decoded buffer. 0 when the codec failed.
int convertBatch(Mp3Decoder* d) {
    feedFrames(d);
    DWORD flags = 0;
    if (!d->started) flags |= ACM_STREAMCONVERTF_START;
    // The last conversion, with whatever is left, asks the codec for everything it holds.
    flags |= d->fed ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN;
    d->header.cbSrcLength = static_cast<DWORD>(d->sourceBytes);
    d->header.cbSrcLengthUsed = 0;
    d->header.cbDstLengthUsed = 0;
    if (acmStreamConvert(d->stream, &d->header, flags) != 0) return 0;
    d->started = 1;
    const size_t used = std::min<size_t>(d->header.cbSrcLengthUsed, d->sourceBytes);
    std::memmove(d->source.data(), d->source.data() + used, d->sourceBytes - used);
    d->sourceBytes -= used;
    d->decodedAt = 0;
    d->decodedBytes = d->header.cbDstLengthUsed;
    // Once everything was fed, a conversion that gives nothing back was the last.
    if (d->fed && d->decodedBytes == 0) d->ended = 1;
    // A codec that takes nothing and gives nothing from a full buffer would never move on.
    if (!d->fed && used == 0 && d->decodedBytes == 0 &&
        d->sourceBytes + largestFrameBytes > sourceCapacity)
        return 0;
    return 1;
}

// Whether any codec the Audio Compression Manager knows takes MPEG Layer-3: Windows' N editions
// come without one.
int hasMp3Codec() {
    ACMFORMATTAGDETAILSA details{};
    details.cbStruct = sizeof details;
    details.dwFormatTag = WAVE_FORMAT_MPEGLAYER3;
    return acmFormatTagDetailsA(nullptr, &details, ACM_FORMATTAGDETAILSF_FORMATTAG) == 0;
}

}  // namespace

int openMp3Decoder(Mp3Decoder* d, const char* path, const char** failure) {
    *d = Mp3Decoder{};
    if (!readWholeFile(path, &d->file)) {
        *failure = "the file cannot be read";
        return 0;
    }
    const unsigned char* bytes = d->file.data();
    const size_t size = d->file.size();
    size_t at = findMp3Frame(bytes, size, id3v2TagBytes(bytes, size), &d->format);
    if (at == size) {
        *failure = "no MPEG Layer III frames in the file";
        return 0;
    }
    const Mp3StreamInfo info = readMp3StreamInfo(bytes + at, d->format);
    if (info.infoFrame) {
        // The Xing or Info frame holds no music: it goes to no decoder.
        at = findMp3Frame(bytes, size, at + d->format.frameBytes, &d->format);
        if (at == size) {
            *failure = "no MPEG Layer III frames in the file";
            return 0;
        }
    }
    d->framesLeft = UINT64_MAX;
    if (info.lameTag) {
        d->framesToDrop = info.encoderDelay + mp3DecoderDelay;
        uint64_t encoded = 0;
        Mp3FrameHeader frame;
        for (size_t next = at; (next = findMp3Frame(bytes, size, next, &frame)) < size;
             next += frame.frameBytes)
            encoded += frame.samplesPerFrame;
        const uint64_t added = uint64_t{info.encoderDelay} + info.encoderPadding;
        d->framesLeft = encoded > added ? encoded - added : 0;
    }
    if (d->format.sampleRate != decodedRate) {
        *failure = "the music is not sampled at 44.1 kHz";
        return 0;
    }
    d->nextFrame = at;

    MPEGLAYER3WAVEFORMAT source = layer3Format(d->format);
    WAVEFORMATEX target = pcmFormat(d->format.channels);
    if (acmStreamOpen(&d->stream, nullptr, &source.wfx, &target, nullptr, 0, 0, 0) != 0) {
        *failure = hasMp3Codec()
                       ? "the MPEG Layer-3 codec (acmStreamOpen) refuses the music's format"
                       : "Windows has no MPEG Layer-3 codec (on its N editions, the Media "
                         "Feature Pack brings it)";
        return 0;
    }
    DWORD decodedCapacity = 0;
    if (acmStreamSize(d->stream, static_cast<DWORD>(sourceCapacity), &decodedCapacity,
                      ACM_STREAMSIZEF_SOURCE) != 0 ||
        decodedCapacity == 0) {
        // What a batch can give back at most, with room for what the codec held.
        decodedCapacity = static_cast<DWORD>((framesPerBatch + 4) * 1152 * target.nBlockAlign);
    }
    d->source.resize(sourceCapacity);
    d->decoded.resize(decodedCapacity);
    d->header.cbStruct = sizeof d->header;
    d->header.pbSrc = d->source.data();
    d->header.cbSrcLength = static_cast<DWORD>(sourceCapacity);
    d->header.pbDst = d->decoded.data();
    d->header.cbDstLength = decodedCapacity;
    if (acmStreamPrepareHeader(d->stream, &d->header, 0) != 0) {
        acmStreamClose(d->stream, 0);
        d->stream = nullptr;
        *failure = "the MPEG Layer-3 codec cannot take a buffer (acmStreamPrepareHeader)";
        return 0;
    }
    return 1;
}

void closeMp3Decoder(Mp3Decoder* d) {
    if (!d->stream) return;
    d->header.cbSrcLength = static_cast<DWORD>(d->source.size());
    d->header.cbDstLength = static_cast<DWORD>(d->decoded.size());
    acmStreamUnprepareHeader(d->stream, &d->header, 0);
    acmStreamClose(d->stream, 0);
    d->stream = nullptr;
}

uint32_t readMp3Decoder(Mp3Decoder* d, int16_t* pcm, uint32_t frames) {
    const uint32_t sourceFrameBytes = static_cast<uint32_t>(d->format.channels) * 2;
    uint32_t written = 0;
    while (written < frames) {
        if (d->decodedAt == d->decodedBytes) {
            if (d->ended || !convertBatch(d)) break;
            continue;
        }
        const auto* samples = reinterpret_cast<const int16_t*>(d->decoded.data() + d->decodedAt);
        const uint32_t available =
            static_cast<uint32_t>((d->decodedBytes - d->decodedAt) / sourceFrameBytes);
        if (available == 0) {
            d->decodedAt = d->decodedBytes;
            continue;
        }
        if (d->framesToDrop) {
            const uint32_t dropped = std::min(d->framesToDrop, available);
            d->framesToDrop -= dropped;
            d->decodedAt += dropped * sourceFrameBytes;
            continue;
        }
        const uint32_t taken = static_cast<uint32_t>(
            std::min<uint64_t>(std::min(available, frames - written), d->framesLeft));
        if (taken == 0) break;
        for (uint32_t i = 0; i < taken; ++i) {
            // A mono file plays on both channels.
            const int16_t left = samples[i * d->format.channels];
            const int16_t right = samples[i * d->format.channels + d->format.channels - 1];
            pcm[(written + i) * 2] = left;
            pcm[(written + i) * 2 + 1] = right;
        }
        written += taken;
        d->framesLeft -= taken;
        d->decodedAt += taken * sourceFrameBytes;
    }
    return written;
}
