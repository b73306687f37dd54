// The music stream layer on SDL's dummy audio output, with a tone made by ffmpeg.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/music_stream.h"
#include "support/scratch_dir.h"

namespace {

// Every open that succeeds here passes -1 as the device; the failing cases show that 1000 and -2
// are refused.
constexpr int defaultDevice = -1;
// A path relative to the working directory; SetUp writes it with ffmpeg before each test, so every
// test needs ffmpeg with libmp3lame.
const char tonePath[] = "data/tone.mp3";

class MusicStreamTest : public ::testing::Test {
protected:
    // The dummy driver is chosen before any musicInit call, and a failed ffmpeg run stops the test
    // there.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string make = std::string("ffmpeg -loglevel error -y -f lavfi ") +
                                 "-i sine=frequency=440:duration=1 -c:a libmp3lame " + tonePath;
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        // Ten bytes of plain text under an .mp3 name: a file that exists but cannot be decoded.
        dir.write("data/not-music.mp3", {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c', '\n'});
    }
    // Runs after every test, even a failed one, so an output left open does not carry over; its
    // answer is ignored because the output may already be closed.
    void TearDown() override { musicFree(); }

    ScratchDir dir;
};

// musicInit and musicFree answer 1 when they change the state and 0 when it already holds;
// musicStart needs an open output.
TEST_F(MusicStreamTest, OpensTheOutputOnceAndClosesItOnce) {
    ASSERT_EQ(musicInit(defaultDevice, 44100, 0, nullptr), 1);
    EXPECT_EQ(musicInit(defaultDevice, 44100, 0, nullptr), 0) << "opened twice";
    EXPECT_EQ(musicStart(), 1);
    EXPECT_EQ(musicFree(), 1);
    EXPECT_EQ(musicFree(), 0) << "closed twice";
    EXPECT_EQ(musicStart(), 0) << "output runs after musicFree";
}

// Each case changes one thing from a working open: the driver, the device or the flags.
TEST_F(MusicStreamTest, AnOutputThatCannotOpenFails) {
    struct Case {
        const char* driver;
        int device;
        uint32_t flags;
    };
    const Case cases[] = {
        {"no-such-driver", defaultDevice, 0},
        {"dummy",          1000,          0},
        {"dummy",          -2,            0},
        {"dummy",          defaultDevice, 1},
    };
    // The driver stays set after the loop; the next test's SetUp sets it back to dummy.
    for (const Case& c : cases) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        EXPECT_EQ(musicInit(c.device, 44100, c.flags, nullptr), 0)
            << c.driver << " device " << c.device << " flags " << c.flags;
        EXPECT_EQ(musicFree(), 0) << "a failed init left the output open";
    }
}

// Only one stream lives at a time, and a freed handle is not given out again.
TEST_F(MusicStreamTest, StreamsOneWholeFileAtATime) {
    EXPECT_EQ(musicStreamCreateFile(0, tonePath, 0, 0, 0), 0u) << "a stream without output";
    ASSERT_EQ(musicInit(defaultDevice, 44100, 0, nullptr), 1);
    const MusicStream first = musicStreamCreateFile(0, tonePath, 0, 0, 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(musicStreamCreateFile(0, tonePath, 0, 0, 0), 0u) << "a second stream at once";
    EXPECT_EQ(musicStreamPlay(first, 0, 0), 1);
    EXPECT_EQ(musicStreamPlay(first, 0, 0), 1) << "going on while it plays";
    EXPECT_EQ(musicChannelStop(first), 1);
    EXPECT_EQ(musicStreamFree(first), 1);
    EXPECT_EQ(musicStreamPlay(first, 1, 0), 0) << "played a freed stream";
    EXPECT_EQ(musicChannelStop(first), 0) << "stopped a freed stream";
    EXPECT_EQ(musicStreamFree(0), 0);

    const MusicStream second = musicStreamCreateFile(0, tonePath, 0, 0, 0);
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first) << "a handle was given twice";
    // With its second and third arguments both 1, play fails even on a live handle.
    EXPECT_EQ(musicStreamPlay(second, 1, 1), 0) << "played with flags";
}

TEST_F(MusicStreamTest, FilesAndArgumentsItCannotStreamGiveNoHandle) {
    struct Case {
        int fromMemory;
        const char* path;
        uint64_t offset;
        uint64_t length;
        uint32_t flags;
    };
    const Case cases[] = {
        {0, "data/missing.mp3",   0, 0,   0},
        {0, "data/not-music.mp3", 0, 0,   0},
        {1, tonePath,             0, 0,   0},
        {0, tonePath,             4, 0,   0},
        {0, tonePath,             0, 100, 0},
        {0, tonePath,             0, 0,   1},
    };
    ASSERT_EQ(musicInit(defaultDevice, 44100, 0, nullptr), 1);
    for (const Case& c : cases) {
        EXPECT_EQ(musicStreamCreateFile(c.fromMemory, c.path, c.offset, c.length, c.flags), 0u)
            << c.path << " memory " << c.fromMemory << " offset " << c.offset << " length "
            << c.length << " flags " << c.flags;
    }
    // Creating a stream still works after every failure, so no failed attempt kept the one stream
    // slot.
    EXPECT_NE(musicStreamCreateFile(0, tonePath, 0, 0, 0), 0u) << "a failure left a stream behind";
}

}  // namespace
