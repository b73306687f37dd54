// The Windows host's MP3 frame parser against arbitrary bytes, walked as its decoder walks the
// music: past an ID3v2 tag to the first frame, through its Info frame and LAME tag, then frame
// after frame to the end. Every frame found must lie within the data, begin with the header
// the parser reports for it, be as long as that header says, and be followed by the end, a
// trailing tag or a header of the same stream; and, being the first frame after where the
// search began, also the one found from any later point up to it: from halfway, and from itself.
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "platform/win32/mp3_frames.h"

namespace {

bool sameHeader(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
    return a.mpegVersion == b.mpegVersion && a.layer == b.layer &&
           a.crcProtected == b.crcProtected && a.bitRate == b.bitRate &&
           a.sampleRate == b.sampleRate && a.padded == b.padded && a.channels == b.channels &&
           a.samplesPerFrame == b.samplesPerFrame && a.frameBytes == b.frameBytes;
}

bool startsWith(const unsigned char* bytes, size_t size, const char* text) {
    const size_t length = std::strlen(text);
    return size >= length && std::memcmp(bytes, text, length) == 0;
}

// A header read from bytes agrees with its four bytes and with the standard's frame length:
// samples / 8 x bit rate / sample rate, rounded down, plus the padding slot.
void checkHeader(const unsigned char* bytes, const Mp3FrameHeader& h) {
    fuzzCheck(bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0);
    fuzzCheck(h.layer == 3 && ((bytes[1] >> 1) & 3) == 1);
    fuzzCheck(h.crcProtected == !(bytes[1] & 1) && h.padded == ((bytes[2] >> 1) & 1));
    fuzzCheck(h.channels == (bytes[3] >> 6 == 3 ? 1 : 2));
    fuzzCheck(h.mpegVersion == 10 || h.mpegVersion == 20 || h.mpegVersion == 25);
    fuzzCheck(h.samplesPerFrame == (h.mpegVersion == 10 ? 1152u : 576u));
    fuzzCheck(h.bitRate >= 8000 && h.bitRate <= 320000 && h.sampleRate >= 8000 &&
              h.sampleRate <= 48000);
    const uint64_t slots = uint64_t{h.samplesPerFrame} * h.bitRate / (8 * uint64_t{h.sampleRate});
    fuzzCheck(h.frameBytes == slots + static_cast<uint64_t>(h.padded));
}

// The Info frame reader sees exactly the frame, in a buffer of its own, so that a read past
// the frame's end is caught even where more data follows it in the file.
void checkStreamInfo(const unsigned char* frame, const Mp3FrameHeader& h) {
    const std::vector<unsigned char> alone(frame, frame + h.frameBytes);
    const Mp3StreamInfo info = readMp3StreamInfo(alone.data(), h);
    if (!info.infoFrame) {
        fuzzCheck(!info.lameTag && info.encoderDelay == 0 && info.encoderPadding == 0);
        return;
    }
    // Xing and LAME figures are 12 bits each.
    fuzzCheck(info.encoderDelay < 4096 && info.encoderPadding < 4096);
    fuzzCheck(info.lameTag || (info.encoderDelay == 0 && info.encoderPadding == 0));
}

// The frame that findMp3Frame found at `at`, searching from `from`.
void checkFrame(const unsigned char* data, size_t size, size_t from, size_t at,
                const Mp3FrameHeader& h) {
    fuzzCheck(at >= from && at < size && h.frameBytes <= size - at);
    Mp3FrameHeader again;
    fuzzCheck(readMp3FrameHeader(data + at, size - at, &again) && sameHeader(again, h));
    checkHeader(data + at, h);

    const size_t end = at + h.frameBytes;
    Mp3FrameHeader next;
    const bool followed =
        end == size || startsWith(data + end, size - end, "TAG") ||
        startsWith(data + end, size - end, "APETAGEX") ||
        (readMp3FrameHeader(data + end, size - end, &next) &&
         next.mpegVersion == h.mpegVersion && next.layer == h.layer &&
         next.sampleRate == h.sampleRate && next.channels == h.channels);
    fuzzCheck(followed);

    // It is the first frame at or after from, so the first at or after any point up to it.
    Mp3FrameHeader same;
    fuzzCheck(findMp3Frame(data, size, at, &same) == at && sameHeader(same, h));
    fuzzCheck(findMp3Frame(data, size, from + (at - from) / 2, &same) == at);
    checkStreamInfo(data + at, h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    Mp3FrameHeader header;
    if (readMp3FrameHeader(data, size, &header)) checkHeader(data, header);

    const size_t tag = id3v2TagBytes(data, size);
    fuzzCheck(tag == 0 || (tag >= 10 && startsWith(data, size, "ID3")));

    size_t from = tag;
    for (;;) {
        const size_t at = findMp3Frame(data, size, from, &header);
        if (at == size) {
            // Nothing from here on, so nothing from any later point either.
            if (from < size) fuzzCheck(findMp3Frame(data, size, from + (size - from) / 2,
                                                    &header) == size);
            return 0;
        }
        checkFrame(data, size, from, at, header);
        from = at + header.frameBytes;
    }
}
