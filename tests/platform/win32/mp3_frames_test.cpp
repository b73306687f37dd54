// The MP3 frame-header parser of the Windows host, which feeds the ACM's codec whole frames;
// pure code, tested here on Linux with frames made by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32/mp3_frames.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A Layer III header: MPEG-1 (version bits 3) or MPEG-2 (2), no CRC, the given bit-rate and
// sample-rate indices, padding bit and channel mode (3 = mono).
Bytes header(int versionBits, int rateIndex, int sampleIndex, int padded, int mode) {
    return {0xFF,
            static_cast<unsigned char>(0xE0 | versionBits << 3 | 1 << 1 | 1),
            static_cast<unsigned char>(rateIndex << 4 | sampleIndex << 2 | padded << 1),
            static_cast<unsigned char>(mode << 6)};
}

// A whole frame: the header, then zeros (silence's side information and no main data).
Bytes frame(int versionBits, int rateIndex, int sampleIndex, int padded, int mode) {
    Bytes bytes = header(versionBits, rateIndex, sampleIndex, padded, mode);
    Mp3FrameHeader h{};
    EXPECT_EQ(readMp3FrameHeader(bytes.data(), bytes.size(), &h), 1);
    bytes.resize(h.frameBytes, 0);
    return bytes;
}

// MPEG-1, 192 kbit/s, 44.1 kHz, joint stereo: LAME's frames for the show's music.
Bytes musicFrame(int padded = 0) { return frame(3, 11, 0, padded, 1); }

void append(Bytes* to, const Bytes& bytes) { to->insert(to->end(), bytes.begin(), bytes.end()); }

}  // namespace

TEST(Mp3FrameHeader, ReadsAnMpeg1Layer3Header) {
    const Bytes bytes = header(3, 11, 0, 0, 1);
    Mp3FrameHeader h{};
    ASSERT_EQ(readMp3FrameHeader(bytes.data(), bytes.size(), &h), 1);
    EXPECT_EQ(h.mpegVersion, 10);
    EXPECT_EQ(h.layer, 3);
    EXPECT_EQ(h.crcProtected, 0);
    EXPECT_EQ(h.bitRate, 192000u);
    EXPECT_EQ(h.sampleRate, 44100u);
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.samplesPerFrame, 1152u);
    EXPECT_EQ(h.frameBytes, 626u) << "144 x 192000 / 44100, rounded down";
}

TEST(Mp3FrameHeader, APaddedFrameIsOneByteLonger) {
    const Bytes bytes = header(3, 11, 0, 1, 1);
    Mp3FrameHeader h{};
    ASSERT_EQ(readMp3FrameHeader(bytes.data(), bytes.size(), &h), 1);
    EXPECT_EQ(h.frameBytes, 627u);
}

TEST(Mp3FrameHeader, ReadsMpeg2AndMonoFrames) {
    const Bytes bytes = header(2, 8, 0, 0, 3);  // 64 kbit/s, 22.05 kHz, mono
    Mp3FrameHeader h{};
    ASSERT_EQ(readMp3FrameHeader(bytes.data(), bytes.size(), &h), 1);
    EXPECT_EQ(h.mpegVersion, 20);
    EXPECT_EQ(h.sampleRate, 22050u);
    EXPECT_EQ(h.bitRate, 64000u);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.samplesPerFrame, 576u);
    EXPECT_EQ(h.frameBytes, 208u) << "72 x 64000 / 22050, rounded down";
}

TEST(Mp3FrameHeader, RefusesWhatIsNotALayer3FrameOfTheTables) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"no sync", {0xFF, 0x7B, 0xB0, 0x40}},
        {"reserved version", {0xFF, 0xEB, 0xB0, 0x40}},
        {"layer II", {0xFF, 0xFD, 0xB0, 0x40}},
        {"reserved layer", {0xFF, 0xF9, 0xB0, 0x40}},
        {"free format", header(3, 0, 0, 0, 1)},
        {"bad bit rate", header(3, 15, 0, 0, 1)},
        {"reserved sample rate", header(3, 11, 3, 0, 1)},
        {"three bytes", {0xFF, 0xFB, 0xB0}},
    };
    for (const Case& c : cases) {
        Mp3FrameHeader h{};
        EXPECT_EQ(readMp3FrameHeader(c.bytes.data(), c.bytes.size(), &h), 0) << c.what;
    }
}

TEST(Mp3FrameHeader, MeasuresAnId3v2Tag) {
    Bytes tag = {'I', 'D', '3', 4, 0, 0, 0, 0, 2, 1};  // synchsafe size 2 x 128 + 1
    EXPECT_EQ(id3v2TagBytes(tag.data(), tag.size()), 10u + 257u);
    tag[5] = 0x10;  // a footer follows
    EXPECT_EQ(id3v2TagBytes(tag.data(), tag.size()), 10u + 257u + 10u);
    const Bytes none = musicFrame();
    EXPECT_EQ(id3v2TagBytes(none.data(), none.size()), 0u);
    Bytes unsafe = {'I', 'D', '3', 4, 0, 0, 0, 0x80, 0, 0};
    EXPECT_EQ(id3v2TagBytes(unsafe.data(), unsafe.size()), 0u) << "not a synchsafe size";
}

TEST(Mp3FrameSearch, FindsFramesOneAfterAnother) {
    Bytes file;
    append(&file, musicFrame(0));
    append(&file, musicFrame(1));
    append(&file, musicFrame(0));
    Mp3FrameHeader h{};
    size_t at = findMp3Frame(file.data(), file.size(), 0, &h);
    EXPECT_EQ(at, 0u);
    at = findMp3Frame(file.data(), file.size(), at + h.frameBytes, &h);
    EXPECT_EQ(at, 626u);
    EXPECT_EQ(h.frameBytes, 627u);
    at = findMp3Frame(file.data(), file.size(), at + h.frameBytes, &h);
    EXPECT_EQ(at, 626u + 627u) << "the last frame ends the data";
    EXPECT_EQ(findMp3Frame(file.data(), file.size(), at + h.frameBytes, &h), file.size());
}

TEST(Mp3FrameSearch, SkipsGarbageAndFalseSyncsBeforeTheFirstFrame) {
    // A false sync: a header-shaped word whose "frame" is not followed by another header.
    Bytes file = {0x00, 0x12};
    append(&file, header(3, 9, 0, 0, 1));
    file.resize(file.size() + 40, 0x55);
    const size_t first = file.size();
    append(&file, musicFrame());
    append(&file, musicFrame());
    Mp3FrameHeader h{};
    EXPECT_EQ(findMp3Frame(file.data(), file.size(), 0, &h), first);
}

TEST(Mp3FrameSearch, AcceptsATrailingId3v1Tag) {
    Bytes file = musicFrame();
    const Bytes tag = {'T', 'A', 'G', 0, 0, 0};
    append(&file, tag);
    Mp3FrameHeader h{};
    EXPECT_EQ(findMp3Frame(file.data(), file.size(), 0, &h), 0u);
}

TEST(Mp3FrameSearch, RefusesAFrameCutShort) {
    Bytes file = musicFrame();
    file.resize(300);
    Mp3FrameHeader h{};
    EXPECT_EQ(findMp3Frame(file.data(), file.size(), 0, &h), file.size());
}

TEST(Mp3StreamInfo, ReadsLamesDelayAndPaddingFromTheInfoFrame) {
    // LAME's first frame: "Info" after the 32 bytes of stereo MPEG-1 side information, the
    // Xing flags (frames, bytes, table of contents, quality), then LAME's tag.
    Bytes first = musicFrame();
    size_t at = 4 + 32;
    std::memcpy(&first[at], "Info", 4);
    first[at + 7] = 0x0F;
    at += 8 + 4 + 4 + 100 + 4;
    std::memcpy(&first[at], "LAME3.100", 9);
    first[at + 21] = 0x24;  // delay 0x240 = 576, padding 0x318 = 792
    first[at + 22] = 0x03;
    first[at + 23] = 0x18;
    Mp3FrameHeader h{};
    ASSERT_EQ(readMp3FrameHeader(first.data(), first.size(), &h), 1);
    const Mp3StreamInfo info = readMp3StreamInfo(first.data(), h);
    EXPECT_EQ(info.infoFrame, 1);
    EXPECT_EQ(info.lameTag, 1);
    EXPECT_EQ(info.encoderDelay, 576u);
    EXPECT_EQ(info.encoderPadding, 792u);
}

TEST(Mp3StreamInfo, AXingFrameWithoutLamesTagGivesNoFigures) {
    Bytes first = musicFrame();
    std::memcpy(&first[4 + 32], "Xing", 4);
    Mp3FrameHeader h{};
    ASSERT_EQ(readMp3FrameHeader(first.data(), first.size(), &h), 1);
    const Mp3StreamInfo info = readMp3StreamInfo(first.data(), h);
    EXPECT_EQ(info.infoFrame, 1);
    EXPECT_EQ(info.lameTag, 0);
    EXPECT_EQ(info.encoderDelay, 0u);
}

TEST(Mp3StreamInfo, AnAudioFrameIsNoInfoFrame) {
    const Bytes first = musicFrame();
    Mp3FrameHeader h{};
    ASSERT_EQ(readMp3FrameHeader(first.data(), first.size(), &h), 1);
    EXPECT_EQ(readMp3StreamInfo(first.data(), h).infoFrame, 0);
}
