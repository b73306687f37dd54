// MPEG audio frame headers (ISO/IEC 11172-3 and 13818-3) and the Xing/LAME first frame.
#include "platform/win32/mp3_frames.h"

#include <cstring>

namespace {

// Layer III bit rates in kbit/s by the header's index, 0 (free format) and 15 (bad) refused.
constexpr uint32_t mpeg1Layer3Rates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                           112, 128, 160, 192, 224, 256, 320, 0};
constexpr uint32_t mpeg2Layer3Rates[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                           64, 80, 96, 112, 128, 144, 160, 0};
// Sample rates in Hz by the header's index, 3 reserved.
constexpr uint32_t mpeg1SampleRates[3] = {44100, 48000, 32000};

// The side information that follows the header (and its CRC) in a Layer III frame.
size_t sideInfoBytes(const Mp3FrameHeader& header) {
    if (header.mpegVersion == 10) return header.channels == 1 ? 17 : 32;
    return header.channels == 1 ? 9 : 17;
}

uint32_t bigEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

int sameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
    return a.mpegVersion == b.mpegVersion && a.layer == b.layer &&
           a.sampleRate == b.sampleRate && a.channels == b.channels;
}

// A tag that may end the file after its last frame: ID3v1 ("TAG") or APE ("APETAGEX").
int trailingTag(const unsigned char* bytes, size_t size) {
    return (size >= 3 && std::memcmp(bytes, "TAG", 3) == 0) ||
           (size >= 8 && std::memcmp(bytes, "APETAGEX", 8) == 0);
}

}  // namespace

int readMp3FrameHeader(const unsigned char* bytes, size_t size, Mp3FrameHeader* header) {
    if (size < 4) return 0;
    const uint32_t word = bigEndian32(bytes);
    if ((word & 0xFFE00000u) != 0xFFE00000u) return 0;  // 11 sync bits
    const uint32_t versionBits = (word >> 19) & 3;
    const uint32_t layerBits = (word >> 17) & 3;
    const uint32_t rateIndex = (word >> 12) & 15;
    const uint32_t sampleIndex = (word >> 10) & 3;
    if (versionBits == 1 || layerBits != 1 || sampleIndex == 3) return 0;  // Layer III only

    Mp3FrameHeader h{};
    h.mpegVersion = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    h.layer = 3;
    h.crcProtected = ((word >> 16) & 1) == 0;
    const uint32_t kbits =
        h.mpegVersion == 10 ? mpeg1Layer3Rates[rateIndex] : mpeg2Layer3Rates[rateIndex];
    if (kbits == 0) return 0;
    h.bitRate = kbits * 1000;
    const uint32_t divisor = h.mpegVersion == 10 ? 1 : h.mpegVersion == 20 ? 2 : 4;
    h.sampleRate = mpeg1SampleRates[sampleIndex] / divisor;
    h.padded = (word >> 9) & 1;
    h.channels = ((word >> 6) & 3) == 3 ? 1 : 2;
    h.samplesPerFrame = h.mpegVersion == 10 ? 1152 : 576;
    // Bytes per frame: samples / 8 bits per byte x bit rate / sample rate, plus the slot.
    h.frameBytes = h.samplesPerFrame / 8 * h.bitRate / h.sampleRate + h.padded;
    *header = h;
    return 1;
}

size_t id3v2TagBytes(const unsigned char* bytes, size_t size) {
    if (size < 10 || std::memcmp(bytes, "ID3", 3) != 0) return 0;
    // The size is "synchsafe": four bytes of seven bits each.
    for (int i = 6; i < 10; ++i)
        if (bytes[i] & 0x80) return 0;
    const size_t body = static_cast<size_t>(bytes[6]) << 21 | static_cast<size_t>(bytes[7]) << 14 |
                        static_cast<size_t>(bytes[8]) << 7 | bytes[9];
    const size_t footer = (bytes[5] & 0x10) ? 10 : 0;
    return 10 + body + footer;
}

size_t findMp3Frame(const unsigned char* bytes, size_t size, size_t from, Mp3FrameHeader* header) {
    for (size_t at = from; at + 4 <= size; ++at) {
        Mp3FrameHeader here;
        if (!readMp3FrameHeader(bytes + at, size - at, &here)) continue;
        const size_t next = at + here.frameBytes;
        if (next > size) continue;
        Mp3FrameHeader following;
        const int confirmed =
            next == size || trailingTag(bytes + next, size - next) ||
            (readMp3FrameHeader(bytes + next, size - next, &following) &&
             sameStream(here, following));
        if (!confirmed) continue;
        *header = here;
        return at;
    }
    return size;
}

Mp3StreamInfo readMp3StreamInfo(const unsigned char* frame, const Mp3FrameHeader& header) {
    Mp3StreamInfo info{};
    const size_t size = header.frameBytes;
    size_t at = 4 + (header.crcProtected ? 2 : 0) + sideInfoBytes(header);
    if (at + 8 > size) return info;
    if (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0)
        return info;
    info.infoFrame = 1;
    // The Xing fields that its flags announce: frame count, byte count, table of contents,
    // quality; LAME's tag follows them.
    const uint32_t flags = bigEndian32(frame + at + 4);
    at += 8;
    if (flags & 1) at += 4;
    if (flags & 2) at += 4;
    if (flags & 4) at += 100;
    if (flags & 8) at += 4;
    // LAME's tag: a 9-byte encoder name, then 12 bytes, then the delay and the padding as two
    // 12-bit numbers in 3 bytes.
    if (at + 24 > size || std::memcmp(frame + at, "LAME", 4) != 0) return info;
    const unsigned char* figures = frame + at + 21;
    info.lameTag = 1;
    info.encoderDelay = static_cast<uint32_t>(figures[0]) << 4 | figures[1] >> 4;
    info.encoderPadding = static_cast<uint32_t>(figures[1] & 0x0F) << 8 | figures[2];
    return info;
}
