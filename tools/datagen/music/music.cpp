// writeMusic: the piece of piece.cpp, sequenced, rendered through the General MIDI soundfont,
// mastered to the streaming loudness norm and encoded as MP3.
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/datagen/generators.h"
#include "tools/datagen/music/ffmpeg_measure.h"
#include "tools/datagen/music/mastering.h"
#include "tools/datagen/music/mp3_encode.h"
#include "tools/datagen/music/sequence.h"
#include "tools/datagen/music/synth_render.h"

namespace {

const char* const soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int sampleRate = 44100;
constexpr int kilobitsPerSecond = 192;
constexpr double targetLufs = -14.0;
constexpr double loudnessTolerance = 0.3;  // LU; the ebur128 summary has one decimal
constexpr double truePeakLimitDbtp = -1.2;  // below the -1 dBTP ceiling, with room to spare
constexpr double firstCeilingDb = -1.5;     // the limiter's sample-peak ceiling to start from
constexpr double attackMs = 1.5;
constexpr double releaseMs = 120.0;
constexpr int masteringAttempts = 6;

int writeBytes(const std::filesystem::path& path, const void* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return out.good() ? 1 : 0;
}

// The loudness of samples not yet encoded, through a raw float file in a private temporary
// folder.
int measurePcm(const StereoPcm& pcm, Loudness& loudness) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellmora-music-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 0;
    const std::filesystem::path folder = pattern;
    std::vector<float> interleaved(2 * pcm.left.size());
    for (size_t i = 0; i < pcm.left.size(); ++i) {
        interleaved[2 * i] = pcm.left[i];
        interleaved[2 * i + 1] = pcm.right[i];
    }
    const std::filesystem::path raw = folder / "mix.f32";
    const int measured =
        writeBytes(raw, interleaved.data(), interleaved.size() * sizeof(float)) &&
        measureLoudness("-f f32le -ar " + std::to_string(pcm.sampleRate) + " -ac 2 -i " +
                            shellQuoted(raw.string()),
                        loudness);
    std::filesystem::remove_all(folder);
    return measured;
}

}  // namespace

int writeMusic(const std::string& dir) {
    const Score& score = pieceScore();
    std::vector<MidiEvent> events;
    if (!sequenceScore(score, sampleRate, events)) return 0;
    StereoPcm mix;
    if (!renderEvents(events, std::llround(score.lengthSeconds * sampleRate), sampleRate,
                      soundFont, mix)) {
        return 0;
    }
    fadeOut(mix, score.fadeFromSeconds, score.silentFromSeconds);
    Loudness raw{};
    if (!measurePcm(mix, raw)) return 0;

    // Level to the target and limit the peaks; the limiter lowers the loudness a little, so the
    // gain is corrected until the limited mix meets the target. Then encode and measure what a
    // player will decode: the encoder raises the peaks a little, so the ceiling comes down by
    // whatever the peaks went over.
    const std::filesystem::path mp3Path = std::filesystem::path(dir) / "music.mp3";
    double gainDb = targetLufs - raw.integratedLufs;
    double ceilingDb = firstCeilingDb;
    for (int attempt = 0; attempt < masteringAttempts; ++attempt) {
        StereoPcm master = mix;
        applyGain(master, gainDb);
        limitPeaks(master, ceilingDb, attackMs, releaseMs);
        Loudness limited{};
        if (!measurePcm(master, limited)) return 0;
        if (std::fabs(limited.integratedLufs - targetLufs) > loudnessTolerance) {
            gainDb += targetLufs - limited.integratedLufs;
            continue;
        }
        std::vector<unsigned char> mp3;
        Loudness result{};
        if (!encodeMp3(master, kilobitsPerSecond, mp3) ||
            !writeBytes(mp3Path, mp3.data(), mp3.size()) ||
            !measureLoudness("-i " + shellQuoted(mp3Path.string()), result)) {
            return 0;
        }
        std::printf("music: mix %.1f LUFS %.1f dBTP; gain %+.2f dB, ceiling %.2f dBFS -> mp3 %.1f "
                    "LUFS %.1f dBTP\n",
                    raw.integratedLufs, raw.truePeakDbtp, gainDb, ceilingDb,
                    result.integratedLufs, result.truePeakDbtp);
        if (result.truePeakDbtp <= truePeakLimitDbtp) return 1;
        ceilingDb -= result.truePeakDbtp - truePeakLimitDbtp + 0.1;
    }
    std::fprintf(stderr, "music: mastering did not reach %.0f LUFS below %.1f dBTP\n", targetLufs,
                 truePeakLimitDbtp);
    return 0;
}
