// The generated data/music.mp3 through the music stream layer, as the show plays it: decoded by
// SDL2_mixer onto SDL's disk output, which writes every mixed sample to a file, here as fast as
// they are mixed rather than in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/music_stream.h"
#include "support/scratch_dir.h"

namespace {

constexpr int defaultDevice = -1;
constexpr int rate = 44100;
constexpr int bytesPerFrame = 4;  // two signed 16-bit samples
const std::string musicPath = std::string(VELLMORA_DATA_DIR) + "/music.mp3";

// Where the output's first sound begins, in bytes: the whole frame that holds its first sample
// other than zero, or the end of what is written. The mixer plays silence from the moment the
// device opens, and the disk output writes it as fast as it mixes, so on a busy machine seconds of
// it can come before the music.
uintmax_t firstSound(const std::filesystem::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    uintmax_t at = 0;
    char byte = 0;
    while (in.get(byte) && byte == 0) ++at;
    return at - at % bytesPerFrame;
}

uintmax_t written(const std::filesystem::path& raw) {
    std::error_code notYet;
    const uintmax_t size = std::filesystem::file_size(raw, notYet);
    return notYet ? 0 : size;
}

// The level of the left channel in each whole second of the output from byte from on, in dB
// below full scale.
std::vector<double> levelsPerSecond(const std::filesystem::path& raw, uintmax_t from) {
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    const size_t second = static_cast<size_t>(rate) * bytesPerFrame;
    std::vector<double> levels;
    for (size_t start = from; start + second <= bytes.size(); start += second) {
        double sum = 0;
        for (size_t i = start; i < start + second; i += bytesPerFrame) {
            const auto low = static_cast<unsigned char>(bytes[i]);
            const auto sample = static_cast<int16_t>(low | (bytes[i + 1] << 8));
            sum += static_cast<double>(sample) * sample;
        }
        const double rms = std::sqrt(sum / rate) / 32768.0;
        levels.push_back(rms > 0 ? 20 * std::log10(rms) : -200.0);
    }
    return levels;
}

TEST(GeneratedMusic, PlaysOnceToItsEndThroughTheMusicStream) {
    ScratchDir scratch;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "sound.raw", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_EQ(musicInit(defaultDevice, rate, 0, nullptr), 1);
    const MusicStream stream = musicStreamCreateFile(0, musicPath.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u) << musicPath;
    ASSERT_EQ(musicStreamPlay(stream, 0, 0), 1);

    // The music's 170 s and some of what comes after it, from its first sound.
    constexpr int outputSeconds = 178;
    constexpr uintmax_t outputBytes = static_cast<uintmax_t>(outputSeconds) * rate * bytesPerFrame;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const auto waitFor = [&](uintmax_t bytes) {
        while (written("sound.raw") < bytes && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    waitFor(outputBytes);
    const uintmax_t start = firstSound("sound.raw");
    waitFor(start + outputBytes);
    EXPECT_EQ(musicChannelStop(stream), 1);
    EXPECT_EQ(musicFree(), 1);

    const std::vector<double> levels = levelsPerSecond("sound.raw", start);
    ASSERT_GE(levels.size(), static_cast<size_t>(outputSeconds)) << "the output stalled";
    // Heard all the way through the show, died away by 168 s, and not begun again.
    constexpr double audibleDb = -50, silentDb = -80;
    int audible = 0, last = -1;
    for (int s = 0; s < outputSeconds; ++s) {
        if (levels[s] > audibleDb) ++audible, last = s;
    }
    EXPECT_GE(audible, 150) << "seconds heard of the first " << outputSeconds;
    EXPECT_GE(last, 159) << "the music was last heard at " << last << " s";
    for (int s = 169; s < outputSeconds; ++s) {
        EXPECT_LT(levels[s], silentDb) << "at " << s << " s, after the music's end";
    }
}

}  // namespace
