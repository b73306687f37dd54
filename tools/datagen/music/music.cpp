// writeMusic: the piece of piece.cpp, sequenced, rendered through the General MIDI soundfont,
// mixed (no rumble, a mono low end, each section's own equaliser), mastered to the streaming
// loudness norm and encoded as MP3.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/datagen/generators.h"
#include "tools/datagen/music/ffmpeg_measure.h"
#include "tools/datagen/music/mastering.h"
#include "tools/datagen/music/mp3_encode.h"
#include "tools/datagen/music/music.h"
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
constexpr double rumbleHz = 25.0;        // under the kick and the lowest note (C2, 65 Hz)
constexpr double monoBelowHz = 250.0;    // the bass, kick and the cello's low strings sit under it
constexpr double crossfadeSeconds = 0.1;  // between one section's equaliser and the next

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

// The limiter's gain reduction over each section, from the gain it applied to every frame.
std::vector<SectionGain> sectionGains(const Score& score, const std::vector<float>& gain,
                                      int rate) {
    std::vector<SectionGain> sections;
    for (size_t s = 0; s < score.sections.size(); ++s) {
        const double to = s + 1 < score.sections.size() ? score.sections[s + 1].startSeconds
                                                        : score.fadeFromSeconds;
        const size_t first = std::llround(score.sections[s].startSeconds * rate);
        const size_t end = std::min(gain.size(), size_t(std::llround(to * rate)));
        double sum = 0, most = 0;
        for (size_t i = first; i < end; ++i) {
            const double reduction = gain[i] < 1.0f ? -20.0 * std::log10(gain[i]) : 0.0;
            sum += reduction;
            most = std::fmax(most, reduction);
        }
        sections.push_back({score.sections[s].name, end > first ? sum / double(end - first) : 0.0,
                            most});
    }
    return sections;
}

}  // namespace

int writeMusic(const std::string& dir) {
    std::vector<SectionGain> limiting;
    if (!writeMusic(dir, limiting)) return 0;
    for (const SectionGain& section : limiting) {
        std::printf("music: limiter over the %-7s %.2f dB on average, %.2f dB at most\n",
                    section.name, section.meanReductionDb, section.mostReductionDb);
    }
    return 1;
}

int writeMusic(const std::string& dir, std::vector<SectionGain>& limiting) {
    const Score& score = pieceScore();
    std::vector<MidiEvent> events;
    if (!sequenceScore(score, sampleRate, events)) return 0;
    double channelWidth[synthChannels];
    std::fill_n(channelWidth, synthChannels, 1.0);
    for (const Instrument& instrument : score.instruments) {
        if (instrument.channel < 0 || instrument.channel >= synthChannels) {
            std::fprintf(stderr, "music: %s plays on channel %d, past the synth's %d\n",
                         instrument.name, instrument.channel, synthChannels);
            return 0;
        }
        channelWidth[instrument.channel] = instrument.width;
    }
    StereoPcm mix;
    if (!renderEvents(events, std::llround(score.lengthSeconds * sampleRate), sampleRate,
                      soundFont, channelWidth, mix)) {
        return 0;
    }
    highPass(mix, rumbleHz);
    monoBelow(mix, monoBelowHz);
    equalizeSections(mix, score, crossfadeSeconds);
    fadeOut(mix, score.fadeFromSeconds, score.silentFromSeconds);
    Loudness raw{};
    if (!measurePcm(mix, raw)) return 0;

    // Level to the target and limit the peaks; the limiter lowers the loudness a little, so the
    // gain is corrected until the limited mix meets the target. Then encode and measure what a
    // player will decode: the encoder raises the peaks a little, so the ceiling comes down by
    // whatever the peaks went over.
    const std::filesystem::path mp3Path = dataFileIn(dir, musicMp3);
    double gainDb = targetLufs - raw.integratedLufs;
    double ceilingDb = firstCeilingDb;
    for (int attempt = 0; attempt < masteringAttempts; ++attempt) {
        StereoPcm master = mix;
        applyGain(master, gainDb);
        std::vector<float> gain;
        limitPeaks(master, ceilingDb, attackMs, releaseMs, gain);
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
        if (result.truePeakDbtp <= truePeakLimitDbtp) {
            limiting = sectionGains(score, gain, sampleRate);
            return 1;
        }
        ceilingDb -= result.truePeakDbtp - truePeakLimitDbtp + 0.1;
    }
    std::fprintf(stderr, "music: mastering did not reach %.0f LUFS below %.1f dBTP\n", targetLufs,
                 truePeakLimitDbtp);
    return 0;
}
